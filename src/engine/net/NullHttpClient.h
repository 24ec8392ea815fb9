#pragma once

#include <deque>

#include "engine/net/HttpClient.h"

namespace engine {

// An HTTP client without a network: every request fails at the next poll, as a transport error.
class NullHttpClient : public HttpClient {
public:
    std::uint64_t Get(const std::string& url, const HttpRequestOptions& options, Callback onDone) override;
    void Poll() override;
    std::size_t PendingCount() const override { return pending.size(); }

private:
    std::deque<Callback> pending;
    std::uint64_t nextId = 1;
};

} // namespace engine
