#pragma once

#include <cstddef>
#include <functional>
#include <typeindex>

namespace engine {

// Hashes a type by the address of its type_info name instead of the name's characters. The engine and the game
// are static libraries linked into each program, so every type has one type_info and one name; equality still
// compares the types in full, which for the same type is a pointer comparison. World lookups by type run many
// times a frame, and hashing the mangled name was a measurable part of it.
struct TypeIdHash {
    std::size_t operator()(const std::type_index& type) const noexcept {
        return std::hash<const void*>{}(static_cast<const void*>(type.name()));
    }
};

} // namespace engine
