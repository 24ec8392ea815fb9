#include "ConnectionWatch.h"

#include <algorithm>
#include <sys/socket.h>

ConnectionWatch::ConnectionWatch(std::chrono::milliseconds requestTime, std::chrono::milliseconds idleAllowance)
    : requestTime(requestTime), idleAllowance(idleAllowance), reaper([this] { Run(); }) {}

ConnectionWatch::~ConnectionWatch() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    reaper.join();
}

ConnectionWatch::Entry* ConnectionWatch::Opened(int fd) {
    auto entry = std::make_unique<Entry>(fd);
    entry->Deadline = Ticks(Clock::now() + requestTime);
    auto* raw = entry.get();
    std::lock_guard lock(mutex);
    entries.emplace(raw, std::move(entry));
    ++open;
    return raw;
}

void ConnectionWatch::Closed(Entry* entry) {
    std::lock_guard lock(mutex);
    if (entries.erase(entry) != 0) {
        --open;
    }
}

void ConnectionWatch::RequestReceived(Entry* entry) {
    entry->Deadline = 0;
}

void ConnectionWatch::ResponseSent(Entry* entry) {
    entry->Deadline = Ticks(Clock::now() + idleAllowance + requestTime);
}

void ConnectionWatch::Run() {
    // A tenth of the request time keeps the overshoot small without waking often for long timeouts.
    const auto period = std::clamp(requestTime / 10, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, period, [this] { return stopping; })) {
        const auto now = Ticks(Clock::now());
        for (auto& [raw, entry] : entries) {
            const auto deadline = entry->Deadline.load();
            if (deadline != 0 && deadline < now) {
                // Shutting down (not closing) makes the engine see the end of the stream and close the
                // connection itself, on its own thread.
                ::shutdown(entry->Fd(), SHUT_RDWR);
                entry->Deadline = 0;
            }
        }
    }
}
