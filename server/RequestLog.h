#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Writes one line per request and the service's own messages, to a file or to stderr. Safe from many threads.
//
// Callers only hand over a finished line; one thread of the log's own writes them out in batches, so no
// request waits on the disk or on another request's write. Reopen() (on SIGHUP) lets logrotate move the file.
class RequestLog {
public:
    // Logs to stderr.
    RequestLog();
    // Appends to the file; throws std::runtime_error when it cannot be opened.
    explicit RequestLog(const std::string& path);
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;
    // Writes out every line handed over so far.
    ~RequestLog();

    using Query = std::vector<std::pair<std::string, std::string>>;
    // `path` and `query` as the HTTP parser decoded them.
    void Request(std::string_view remote, std::string_view method, std::string_view path, const Query& query,
                 int status, std::string_view duration);
    void Message(std::string_view text);

    // Never write this text, wherever a client puts it: the write key. Call before the first request line.
    void Conceal(std::string secret);
    // Closes the file and opens the same path again, from the writer thread; stderr stays as it is.
    void Reopen();
    // Waits until every line handed over so far is written.
    void Flush();

    // The decoded target as logged: encoded again byte by byte (all but unreserved bytes, and "/" in the path,
    // as %XX), the value of every "key" parameter replaced, and `secret` (when not empty) blotted out.
    static std::string LoggedTarget(std::string_view path, const Query& query, std::string_view secret = {});

    // Lines waiting beyond this many bytes are dropped and counted, so a log disk that stalls cannot grow the
    // service without end.
    static constexpr std::size_t MaxPendingBytes = 64 << 20;

private:
    void Submit(std::string line);
    void Run();

    struct Closer {
        void operator()(std::FILE* file) const;
    };
    std::string path;
    std::unique_ptr<std::FILE, Closer> owned;
    std::FILE* out;
    std::string secret;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    std::string pending;
    std::size_t dropped = 0;
    std::uint64_t submitted = 0;
    std::uint64_t flushed = 0;
    bool reopen = false;
    // Lines in `pending` before this offset were handed over before Reopen() and belong to the old file.
    std::size_t reopenAt = 0;
    bool stopping = false;
    // The writer waits for lines and must be woken for the next one.
    bool writerIdle = false;
    int flushWaiters = 0;
    static constexpr std::chrono::milliseconds BatchPause{2};
    std::thread writer;
};
