#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

// The real HTTP client: libcurl's multi interface, driven from the frame loop. Poll() never blocks; it moves the
// transfers along and then runs the callbacks of those that finished, in the order they finished. Only http and
// https URLs are fetched, redirects are not followed, and TLS peers are verified.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::uint64_t Get(const std::string& url, const HttpRequestOptions& options, Callback onDone) override;
    void Poll() override;
    std::size_t PendingCount() const override { return transfers.size() + finished.size(); }

private:
    struct Transfer;
    struct Finished {
        Callback OnDone;
        HttpResponse Response;
    };
    struct MultiDeleter {
        void operator()(void* multi) const;
    };

    void Finish(Transfer& transfer, int result);

    std::unique_ptr<void, MultiDeleter> multi;
    // Keyed by the easy handle, which is what curl reports back when a transfer is done.
    std::map<void*, std::unique_ptr<Transfer>> transfers;
    std::deque<Finished> finished;
    std::uint64_t nextId = 1;
};

} // namespace engine
