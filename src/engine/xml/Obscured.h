#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace engine {

// A value kept in memory only as its bits mixed with a key, so that searching memory for a known amount
// does not find it. The key changes on every write, so the image changes even when the value does not.
// This deters casual memory editing; it is not protection against anyone determined.
template <class T> class Obscured {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, std::int32_t>,
                  "Obscured holds a double or a 32-bit integer");

public:
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;

    Obscured() : Obscured(T{}) {}
    explicit Obscured(T value) { Set(value); }

    T Get() const { return std::bit_cast<T>(static_cast<Bits>(hidden ^ key)); }
    void Set(T value) {
        key = Stir(key);
        hidden = std::bit_cast<Bits>(value) ^ key;
    }

    // The stored form, as documents hold it.
    Bits Key() const { return key; }
    Bits Hidden() const { return hidden; }
    void Restore(Bits storedKey, Bits storedHidden) {
        key = storedKey;
        hidden = storedHidden;
    }

    friend bool operator==(const Obscured& a, const Obscured& b) { return a.Get() == b.Get(); }

private:
    // Any bijective mixer will do; these are the finalisers of SplitMix64 and of Wellons' "lowbias32".
    static Bits Stir(Bits k) {
        if constexpr (sizeof(Bits) == 8) {
            std::uint64_t z = k + 0x9E3779B97F4A7C15ull;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        } else {
            std::uint32_t z = k + 0x9E3779B9u;
            z = (z ^ (z >> 16)) * 0x7FEB352Du;
            z = (z ^ (z >> 15)) * 0x846CA68Bu;
            return z ^ (z >> 16);
        }
    }

    Bits key = 0;
    Bits hidden = 0;
};

} // namespace engine
