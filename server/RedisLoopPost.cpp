#include "RedisLoopPost.h"

#include "BeastHttpEngine.h"

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>

namespace {

namespace asio = boost::asio;

// Holds a loop's handle and closes it when the loop shuts down.
class PostService : public asio::execution_context::service {
public:
    using key_type = PostService;
    static inline asio::execution_context::id id;

    explicit PostService(asio::execution_context& context)
        : asio::execution_context::service(context),
          Handle(std::make_shared<RedisLoopPost>(static_cast<asio::io_context&>(context))) {}

    std::shared_ptr<RedisLoopPost> Handle;

private:
    void shutdown() override { Handle->Close(); }
};

} // namespace

std::shared_ptr<RedisLoopPost> RedisLoopPost::Current() {
    auto* loop = BeastHttpEngine::CurrentLoop();
    if (loop == nullptr) {
        return nullptr;
    }
    // Looking the service up takes the loop's registry lock; a thread runs one loop for its whole life.
    thread_local asio::io_context* cachedLoop = nullptr;
    thread_local std::shared_ptr<RedisLoopPost> cached;
    if (cachedLoop != loop) {
        cached = asio::use_service<PostService>(*loop).Handle;
        cachedLoop = loop;
    }
    return cached;
}

bool RedisLoopPost::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    if (loop == nullptr) {
        return false;
    }
    asio::post(*loop, std::move(work));
    return true;
}

void RedisLoopPost::Close() {
    std::lock_guard lock(mutex);
    loop = nullptr;
}
