#include "RedisBatcher.h"

#include "BackendUnavailable.h"
#include "BeastHttpEngine.h"
#include "RedisWire.h"

#include <algorithm>
#include <hiredis/hiredis.h>
#include <semaphore>
#include <stdexcept>

namespace {

// Set on the connections' threads, where waiting for the batcher would wait for itself.
thread_local const RedisBatcher* servingBatcher = nullptr;

} // namespace

RedisBatcher::RedisBatcher(Factory factory, int laneCount, std::shared_ptr<const RedisLoopLink::Target> loopTarget)
    : factory(std::move(factory)), loopTarget(std::move(loopTarget)) {
    for (int i = 0; i < std::max(1, laneCount); ++i) {
        lanes.push_back(std::make_unique<Lane>());
    }
    for (auto& lane : lanes) {
        lane->Thread = std::thread([this, &lane = *lane] { Serve(lane); });
    }
}

RedisBatcher::~RedisBatcher() {
    for (auto& lane : lanes) {
        {
            std::lock_guard lock(lane->Mutex);
            lane->Stopping = true;
        }
        lane->Wake.notify_one();
    }
    for (auto& lane : lanes) {
        lane->Thread.join();
    }
}

RedisBatcher::Replies RedisBatcher::Run(const std::vector<Command>& commands) {
    if (commands.empty()) {
        return {};
    }
    if (IsOwnThread()) {
        throw std::logic_error("redis: a reply handler waited for the batcher");
    }
    std::binary_semaphore answered{0};
    std::exception_ptr error;
    Replies replies;
    // Never the loop's own connection: the loop that would read the reply is the one waiting here.
    Enqueue(
        commands,
        [&](std::exception_ptr failure, Replies received) {
            error = failure;
            replies = std::move(received);
            answered.release();
        },
        -1);
    answered.acquire();
    if (error) {
        std::rethrow_exception(error);
    }
    return replies;
}

bool RedisBatcher::IsOwnThread() const {
    return servingBatcher == this;
}

RedisLoopLink* RedisBatcher::CurrentLink() {
    if (!loopTarget) {
        return nullptr;
    }
    auto* loop = BeastHttpEngine::CurrentLoop();
    return loop != nullptr ? &RedisLoopLink::Of(*loop, this, loopTarget) : nullptr;
}

std::shared_ptr<void>* RedisBatcher::LoopSlot() {
    auto* link = CurrentLink();
    return link != nullptr ? &link->Slot() : nullptr;
}

void RedisBatcher::RunAsync(const std::vector<Command>& commands, Done done, int laneIndex) {
    if (laneIndex < 0 && !commands.empty()) {
        if (auto* link = CurrentLink()) {
            std::string wire;
            for (const auto& command : commands) {
                AppendRedisCommand(wire, command);
            }
            link->Run(wire, commands.size(), std::move(done));
            return;
        }
    }
    Enqueue(commands, std::move(done), laneIndex);
}

void RedisBatcher::Enqueue(const std::vector<Command>& commands, Done done, int laneIndex) {
    if (commands.empty()) {
        done(nullptr, {});
        return;
    }
    Pending pending;
    for (const auto& command : commands) {
        AppendRedisCommand(pending.Wire, command);
    }
    pending.Count = commands.size();
    pending.Callback = std::move(done);
    const auto chosen =
        laneIndex >= 0 ? static_cast<unsigned>(laneIndex) : next.fetch_add(1, std::memory_order_relaxed);
    auto& lane = *lanes[chosen % lanes.size()];
    bool wake = false;
    {
        std::unique_lock lock(lane.Mutex);
        if (lane.Stopping) {
            // A reply handler asking for more while the batcher shuts down: nothing would send it.
            lock.unlock();
            pending.Callback(std::make_exception_ptr(BackendUnavailable("redis: shutting down")), {});
            return;
        }
        lane.Queue.push_back(std::move(pending));
        wake = lane.Sleeping;
        lane.Sleeping = false;
    }
    if (wake) {
        lane.Wake.notify_one();
    }
}

void RedisBatcher::Serve(Lane& lane) {
    servingBatcher = this;
    std::vector<Pending> group;
    for (;;) {
        group.clear();
        {
            std::unique_lock lock(lane.Mutex);
            while (lane.Queue.empty() && !lane.Stopping) {
                lane.Sleeping = true;
                lane.Wake.wait(lock);
            }
            lane.Sleeping = false;
            if (lane.Queue.empty()) {
                return;
            }
            // The emptied vector keeps its capacity for the next group.
            group.swap(lane.Queue);
        }
        Send(lane, group);
    }
}

void RedisBatcher::Send(Lane& lane, std::vector<Pending>& group) {
    auto deliver = [](Pending& pending, std::exception_ptr error, Replies replies) {
        try {
            pending.Callback(error, std::move(replies));
        } catch (...) {
            // A handler's own failure must not take the connection's thread with it.
        }
    };
    std::size_t answered = 0;
    try {
        if (lane.Connection && lane.Connection->IsClosedByPeer()) {
            lane.Connection.reset();
        }
        if (!lane.Connection) {
            lane.Connection = factory();
        }
        for (const auto& pending : group) {
            lane.Connection->AppendWire(pending.Wire);
        }
        // Every reply is read, error replies too, so that the next group starts on a clean connection. Each
        // request is answered as soon as its own replies are in.
        for (; answered < group.size(); ++answered) {
            auto& pending = group[answered];
            Replies replies;
            replies.reserve(pending.Count);
            std::exception_ptr error;
            for (std::size_t i = 0; i < pending.Count; ++i) {
                auto reply = lane.Connection->ReceiveAny();
                if (reply->type == REDIS_REPLY_ERROR && !error) {
                    error =
                        std::make_exception_ptr(BackendUnavailable("redis: " + std::string(reply->str, reply->len)));
                }
                replies.push_back(std::move(reply));
            }
            deliver(pending, error, error ? Replies{} : std::move(replies));
        }
    } catch (...) {
        // The connection is in an unknown state: drop it, and fail whatever it has not answered.
        lane.Connection.reset();
        const auto error = std::current_exception();
        for (; answered < group.size(); ++answered) {
            deliver(group[answered], error, {});
        }
    }
}
