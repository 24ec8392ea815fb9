#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Hands each request thread a connection of its own. SQLite and hiredis connections must not be used by two
// threads at once; a pool keeps one per busy thread and reuses them. A lease that saw a broken connection
// drops it, so the next request opens a fresh one (this is how the Redis backend reconnects on demand).
template <class T> class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<T> connection) : pool(&pool), connection(std::move(connection)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease(Lease&& other) noexcept : pool(other.pool), connection(std::move(other.connection)) {}
        Lease& operator=(Lease&& other) noexcept {
            if (this != &other) {
                if (connection) {
                    pool->Release(std::move(connection));
                }
                pool = other.pool;
                connection = std::move(other.connection);
            }
            return *this;
        }
        ~Lease() {
            if (connection) {
                pool->Release(std::move(connection));
            }
        }

        T& operator*() const { return *connection; }
        T* operator->() const { return connection.get(); }
        // The connection is in an unknown state; close it instead of returning it.
        void Discard() { connection.reset(); }

    private:
        ConnectionPool* pool;
        std::unique_ptr<T> connection;
    };

    explicit ConnectionPool(Factory factory) : factory(std::move(factory)) {}

    // Reuses an idle connection, the calling thread's own first, or opens a new one; the factory's exception
    // passes through.
    Lease Acquire() {
        const auto home = Home();
        for (std::size_t i = 0; i < ShardCount; ++i) {
            auto& shard = shards[(home + i) % ShardCount];
            std::lock_guard lock(shard.Mutex);
            if (!shard.Idle.empty()) {
                auto connection = std::move(shard.Idle.back());
                shard.Idle.pop_back();
                return Lease(*this, std::move(connection));
            }
        }
        return Lease(*this, factory());
    }

    // Closes every idle connection; leased ones close when they come back.
    void Clear() {
        for (auto& shard : shards) {
            std::vector<std::unique_ptr<T>> closing;
            std::lock_guard lock(shard.Mutex);
            closing.swap(shard.Idle);
        }
    }

private:
    // Every request leases and returns a connection: one lock for all event threads would have them queue on
    // each other, so idle connections are kept by the thread that returned them.
    static constexpr std::size_t ShardCount = 16;
    struct alignas(64) Shard {
        std::mutex Mutex;
        std::vector<std::unique_ptr<T>> Idle;
    };

    static std::size_t Home() {
        // Thread ids are often aligned addresses; mixing spreads them over the shards.
        const auto id = static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 60) % ShardCount;
    }

    void Release(std::unique_ptr<T> connection) {
        auto& shard = shards[Home()];
        std::lock_guard lock(shard.Mutex);
        shard.Idle.push_back(std::move(connection));
    }

    Factory factory;
    std::array<Shard, ShardCount> shards;
};
