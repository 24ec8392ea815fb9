#include "engine/net/NullHttpClient.h"

namespace engine {

std::uint64_t NullHttpClient::Get(const std::string&, const HttpRequestOptions&, Callback onDone) {
    pending.push_back(std::move(onDone));
    return nextId++;
}

void NullHttpClient::Poll() {
    // Polled every frame; an empty deque still allocates, so an idle poll leaves before making one.
    if (pending.empty()) {
        return;
    }
    std::deque<Callback> now;
    now.swap(pending);
    for (auto& cb : now) {
        HttpResponse r;
        r.Ok = false;
        r.Error = "network unavailable";
        if (cb) {
            cb(r);
        }
    }
}

} // namespace engine
