#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A change that several listeners follow (the language, a skin, a currency). Connect returns a token; the
// listener keeps it and lets it go in OnDisable, which disconnects it. A token may outlive its signal, and a
// listener may connect or disconnect others, or itself, while the signal is emitting: listeners added during an
// emission hear the next one, listeners removed during it are not called again.
template <class... Args> class Signal {
    struct Slot {
        std::uint64_t Id;
        std::function<void(Args...)> Call;
        bool Live;
    };
    struct Slots {
        std::vector<Slot> List;
        std::uint64_t NextId = 1;
        int Emitting = 0;
        std::size_t Dead = 0; // slots let go of but not yet swept out
    };

public:
    // Disconnects on destruction or Release(); moving it moves the connection.
    class Token {
    public:
        Token() = default;
        Token(Token&& other) noexcept : slots(std::move(other.slots)), id(std::exchange(other.id, 0)) {}
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                Release();
                slots = std::move(other.slots);
                id = std::exchange(other.id, 0);
            }
            return *this;
        }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { Release(); }

        bool Connected() const {
            auto s = slots.lock();
            if (!s || id == 0) {
                return false;
            }
            for (const Slot& slot : s->List) {
                if (slot.Id == id) {
                    return slot.Live;
                }
            }
            return false;
        }

        void Release() {
            if (auto s = slots.lock(); s && id != 0) {
                Signal::Remove(*s, id);
            }
            slots.reset();
            id = 0;
        }

    private:
        friend class Signal;
        Token(std::weak_ptr<Slots> s, std::uint64_t i) : slots(std::move(s)), id(i) {}
        std::weak_ptr<Slots> slots;
        std::uint64_t id = 0;
    };

    Signal() : slots(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Token Connect(std::function<void(Args...)> listener) {
        const std::uint64_t id = slots->NextId++;
        slots->List.push_back(Slot{id, std::move(listener), true});
        return Token(slots, id);
    }

    void Emit(Args... args) {
        // Held so that a listener that destroys the signal's owner does not free the list under the loop.
        std::shared_ptr<Slots> s = slots;
        ++s->Emitting;
        const std::size_t count = s->List.size();
        for (std::size_t i = 0; i < count && i < s->List.size(); ++i) {
            if (s->List[i].Live) {
                // A copy: the listener may disconnect itself, which must not destroy the callable it runs in.
                std::function<void(Args...)> call = s->List[i].Call;
                call(args...);
            }
        }
        if (--s->Emitting == 0) {
            Sweep(*s);
        }
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Slot& slot : slots->List) {
            n += slot.Live ? 1 : 0;
        }
        return n;
    }

private:
    static void Remove(Slots& s, std::uint64_t id) {
        // Slots are appended with rising ids and only ever swept out, so the list stays sorted by id. A panel's
        // rows let go of their connections one after another: each finds its slot by a search and leaves it
        // dead, and the dead are swept out together once they are half the list.
        auto it = std::lower_bound(s.List.begin(), s.List.end(), id,
                                   [](const Slot& slot, std::uint64_t value) { return slot.Id < value; });
        if (it == s.List.end() || it->Id != id || !it->Live) {
            return;
        }
        it->Live = false;
        ++s.Dead;
        if (s.Emitting != 0) {
            return; // the emission sweeps when it ends
        }
        // Destroyed after the list is whole again: the callable's captures may let go of other connections.
        std::function<void(Args...)> dead = std::move(it->Call);
        if (2 * s.Dead > s.List.size()) {
            Sweep(s);
        }
    }
    static void Sweep(Slots& s) {
        std::erase_if(s.List, [](const Slot& slot) { return !slot.Live; });
        s.Dead = 0;
    }

    std::shared_ptr<Slots> slots;
};

} // namespace engine
