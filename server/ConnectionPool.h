#pragma once

#include <functional>
#include <memory>
#include <mutex>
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

    // Reuses an idle connection or opens a new one; the factory's exception passes through.
    Lease Acquire() {
        {
            std::lock_guard lock(mutex);
            if (!idle.empty()) {
                auto connection = std::move(idle.back());
                idle.pop_back();
                return Lease(*this, std::move(connection));
            }
        }
        return Lease(*this, factory());
    }

    // Closes every idle connection; leased ones close when they come back.
    void Clear() {
        std::vector<std::unique_ptr<T>> closing;
        std::lock_guard lock(mutex);
        closing.swap(idle);
    }

private:
    void Release(std::unique_ptr<T> connection) {
        std::lock_guard lock(mutex);
        idle.push_back(std::move(connection));
    }

    Factory factory;
    std::mutex mutex;
    std::vector<std::unique_ptr<T>> idle;
};
