#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// One rule or action that a feature lends to the screens that only read it (a query such as "can a daily bonus be
// claimed", an action such as "start this lesson"). The feature installs it from a component and keeps the token;
// letting the token go (in OnDisable, or by destroying it) removes the rule, so nothing held World-wide ever calls
// into a component that has gone with its scene. While nothing is installed a query answers R{} (false for a
// bool) and an action does nothing.
template <class Signature> class FeatureHook;

template <class R, class... Args> class FeatureHook<R(Args...)> {
    struct Slot {
        std::function<R(Args...)> Call;
        std::uint64_t Owner = 0;
        std::uint64_t NextOwner = 1;
    };

public:
    // Removes the rule it installed on destruction or Release(), unless a later Install has replaced it.
    class Token {
    public:
        Token() = default;
        Token(Token&& other) noexcept : slot(std::move(other.slot)), owner(std::exchange(other.owner, 0)) {}
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                Release();
                slot = std::move(other.slot);
                owner = std::exchange(other.owner, 0);
            }
            return *this;
        }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { Release(); }

        bool Installed() const {
            auto s = slot.lock();
            return s && owner != 0 && s->Owner == owner;
        }

        void Release() {
            if (auto s = slot.lock(); s && owner != 0 && s->Owner == owner) {
                s->Call = nullptr;
                s->Owner = 0;
            }
            slot.reset();
            owner = 0;
        }

    private:
        friend class FeatureHook;
        Token(std::weak_ptr<Slot> s, std::uint64_t o) : slot(std::move(s)), owner(o) {}
        std::weak_ptr<Slot> slot;
        std::uint64_t owner = 0;
    };

    FeatureHook() : slot(std::make_shared<Slot>()) {}
    FeatureHook(const FeatureHook&) = delete;
    FeatureHook& operator=(const FeatureHook&) = delete;

    // Installs `rule` in place of any earlier one; the earlier token then removes nothing.
    [[nodiscard]] Token Install(std::function<R(Args...)> rule) {
        slot->Call = std::move(rule);
        slot->Owner = slot->Call ? slot->NextOwner++ : 0;
        return Token(slot, slot->Owner);
    }

    bool Installed() const { return static_cast<bool>(slot->Call); }

    R operator()(Args... args) const {
        if (!slot->Call) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        // A copy: the rule may release its own token while it runs.
        std::function<R(Args...)> call = slot->Call;
        return call(std::forward<Args>(args)...);
    }

private:
    std::shared_ptr<Slot> slot;
};
