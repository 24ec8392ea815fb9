#pragma once

namespace engine {

// A bool setting that tells its owner when it changes, so that the owner can react at once instead of
// comparing it every frame. It reads and assigns like a plain bool.
template <class Owner, void (Owner::*Changed)()> class WatchedFlag {
public:
    WatchedFlag(Owner& owner, bool value) : owner(owner), value(value) {}
    WatchedFlag(const WatchedFlag&) = delete;
    WatchedFlag& operator=(bool next) {
        if (next != value) {
            value = next;
            (owner.*Changed)();
        }
        return *this;
    }
    WatchedFlag& operator=(const WatchedFlag& other) { return *this = static_cast<bool>(other); }
    operator bool() const { return value; }

private:
    Owner& owner;
    bool value;
};

} // namespace engine
