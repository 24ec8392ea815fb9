#pragma once

#include <string>

// The two storages every shared leaderboard test runs against.
enum class StorageKind { Sqlite, Redis };

inline std::string StorageName(StorageKind kind) {
    return kind == StorageKind::Sqlite ? "Sqlite" : "Redis";
}
