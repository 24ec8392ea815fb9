#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Writes one line per request and the service's own messages, to a file or to stderr. Safe from many threads.
class RequestLog {
public:
    // Logs to stderr.
    RequestLog();
    // Appends to the file; throws std::runtime_error when it cannot be opened.
    explicit RequestLog(const std::string& path);
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Request(std::string_view remote, std::string_view method, std::string_view target, int status,
                 std::string_view duration);
    void Message(std::string_view text);

    // The request target with the value of every "key" parameter replaced, and bytes that could forge log lines
    // escaped.
    static std::string RedactedTarget(std::string_view target);

private:
    void WriteLine(const std::string& line);

    struct Closer {
        void operator()(std::FILE* file) const;
    };
    std::unique_ptr<std::FILE, Closer> owned;
    std::FILE* out;
    std::mutex mutex;
};
