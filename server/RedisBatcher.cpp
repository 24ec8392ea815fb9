#include "RedisBatcher.h"

#include "BackendUnavailable.h"

#include <algorithm>
#include <hiredis/hiredis.h>

RedisBatcher::RedisBatcher(Factory factory, int laneCount) : factory(std::move(factory)) {
    for (int i = 0; i < std::max(1, laneCount); ++i) {
        lanes.push_back(std::make_unique<Lane>());
    }
    for (auto& lane : lanes) {
        lane->Thread = std::thread([this, &lane = *lane] { Serve(lane); });
    }
}

RedisBatcher::~RedisBatcher() {
    stopping = true;
    for (auto& lane : lanes) {
        {
            std::lock_guard lock(lane->Mutex);
        }
        lane->Wake.notify_all();
    }
    for (auto& lane : lanes) {
        lane->Thread.join();
    }
}

std::vector<RedisConnection::Reply> RedisBatcher::Run(const std::vector<Command>& commands) {
    if (commands.empty()) {
        return {};
    }
    Pending pending;
    pending.Commands = &commands;
    auto& lane = *lanes[next.fetch_add(1, std::memory_order_relaxed) % lanes.size()];
    {
        std::lock_guard lock(lane.Mutex);
        lane.Queue.push_back(&pending);
    }
    lane.Wake.notify_one();
    pending.Done.acquire();
    if (pending.Error) {
        std::rethrow_exception(pending.Error);
    }
    return std::move(pending.Replies);
}

void RedisBatcher::Serve(Lane& lane) {
    std::vector<Pending*> group;
    while (true) {
        {
            std::unique_lock lock(lane.Mutex);
            lane.Wake.wait(lock, [&] { return stopping || !lane.Queue.empty(); });
            if (lane.Queue.empty()) {
                return;
            }
            group.swap(lane.Queue);
        }
        Send(lane, group);
        for (auto* pending : group) {
            pending->Done.release();
        }
        group.clear();
    }
}

void RedisBatcher::Send(Lane& lane, std::vector<Pending*>& group) {
    std::size_t answered = 0;
    try {
        if (!lane.Connection) {
            lane.Connection = factory();
        }
        for (const auto* pending : group) {
            for (const auto& command : *pending->Commands) {
                lane.Connection->Append(command);
            }
        }
        // Every reply is read, error replies too, so that the next group starts on a clean connection.
        for (; answered < group.size(); ++answered) {
            auto& pending = *group[answered];
            pending.Replies.reserve(pending.Commands->size());
            for (std::size_t i = 0; i < pending.Commands->size(); ++i) {
                auto reply = lane.Connection->ReceiveAny();
                if (reply->type == REDIS_REPLY_ERROR && !pending.Error) {
                    pending.Error = std::make_exception_ptr(
                        BackendUnavailable("redis: " + std::string(reply->str, reply->len)));
                }
                pending.Replies.push_back(std::move(reply));
            }
        }
    } catch (...) {
        // The connection is in an unknown state: drop it, and fail whatever it has not answered.
        lane.Connection.reset();
        const auto error = std::current_exception();
        for (; answered < group.size(); ++answered) {
            group[answered]->Error = error;
        }
    }
}
