#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

struct HttpResponse {
    bool Ok = false;       // the transfer completed (any status)
    long Status = 0;       // HTTP status, 0 when the transfer failed
    std::string Error;     // transport error text when !Ok
    std::map<std::string, std::string> Headers; // names lower-cased
    std::string Body;
};

struct HttpRequestOptions {
    double ConnectTimeoutSeconds = 10.0;
    double TotalTimeoutSeconds = 30.0;
    std::size_t MaxBodyBytes = 4 * 1024 * 1024;
};

// GET-only HTTP client, polled once a frame on the main thread. Callbacks run inside Poll().
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    virtual std::uint64_t Get(const std::string& url, const HttpRequestOptions& options, Callback onDone) = 0;
    virtual void Poll() = 0;
    virtual std::size_t PendingCount() const = 0;
};

} // namespace engine
