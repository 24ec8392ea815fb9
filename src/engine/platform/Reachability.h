#pragma once

namespace engine {

// Whether the device believes it can reach the network.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool IsReachable() const = 0;
};

// A reachability flag that is simply set, by the app or a script.
class FixedReachability : public Reachability {
public:
    explicit FixedReachability(bool reachable = true) : reachable(reachable) {}
    bool IsReachable() const override { return reachable; }
    void Set(bool value) { reachable = value; }

private:
    bool reachable;
};

} // namespace engine
