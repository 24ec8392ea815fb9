#include "RedisBatcher.h"

#include "BackendUnavailable.h"

#include <algorithm>
#include <hiredis/hiredis.h>

RedisBatcher::RedisBatcher(Factory factory, int laneCount) : factory(std::move(factory)) {
    for (int i = 0; i < std::max(1, laneCount); ++i) {
        lanes.push_back(std::make_unique<Lane>());
    }
}

std::vector<RedisConnection::Reply> RedisBatcher::Run(const std::vector<Command>& commands) {
    if (commands.empty()) {
        return {};
    }
    Pending pending;
    pending.Commands = &commands;
    auto& lane = *lanes[next.fetch_add(1, std::memory_order_relaxed) % lanes.size()];
    bool leading = false;
    {
        std::lock_guard lock(lane.Mutex);
        lane.Queue.push_back(&pending);
        if (!lane.Busy) {
            lane.Busy = true;
            leading = true;
        }
    }
    if (!leading) {
        pending.Done.acquire();
        leading = pending.Lead;
    }
    if (leading) {
        Lead(lane);
    }
    if (pending.Error) {
        std::rethrow_exception(pending.Error);
    }
    return std::move(pending.Replies);
}

void RedisBatcher::Lead(Lane& lane) {
    std::vector<Pending*> group;
    {
        std::lock_guard lock(lane.Mutex);
        group.swap(lane.Queue);
    }
    // The leader's own request is in the group: it returns once the group is answered.
    Send(lane, group);
    Pending* successor = nullptr;
    {
        std::lock_guard lock(lane.Mutex);
        if (lane.Queue.empty()) {
            lane.Busy = false;
        } else {
            successor = lane.Queue.front();
            successor->Lead = true;
        }
    }
    for (auto* pending : group) {
        pending->Done.release();
    }
    if (successor != nullptr) {
        successor->Done.release();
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
                    pending.Error =
                        std::make_exception_ptr(BackendUnavailable("redis: " + std::string(reply->str, reply->len)));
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
