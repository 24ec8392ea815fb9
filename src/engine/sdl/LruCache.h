#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

// A map that keeps at most Capacity entries, dropping the least recently used one first.
template <class Key, class Value, class Hash = std::hash<Key>> class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity(capacity < 1 ? 1 : capacity) {}

    // The value for the key, now the most recently used, or nullptr.
    Value* Get(const Key& key) {
        auto it = index.find(key);
        if (it == index.end()) {
            return nullptr;
        }
        order.splice(order.begin(), order, it->second);
        return &it->second->second;
    }
    // Adds or replaces the value; evicts from the cold end beyond the capacity.
    Value& Put(const Key& key, Value value) {
        if (auto it = index.find(key); it != index.end()) {
            it->second->second = std::move(value);
            order.splice(order.begin(), order, it->second);
            return it->second->second;
        }
        order.emplace_front(key, std::move(value));
        index.emplace(key, order.begin());
        while (order.size() > capacity) {
            index.erase(order.back().first);
            order.pop_back();
        }
        return order.front().second;
    }
    void Clear() {
        index.clear();
        order.clear();
    }
    std::size_t Size() const { return order.size(); }
    std::size_t Capacity() const { return capacity; }
    bool Contains(const Key& key) const { return index.count(key) != 0; }

private:
    std::size_t capacity;
    std::list<std::pair<Key, Value>> order; // most recent first
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index;
};

} // namespace engine
