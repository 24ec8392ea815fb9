#include "hud/TextDamageRise.h"

#include <algorithm>

#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "hud/TextDamage.h"

bool TextDamageRise::Add(TextDamage& number) {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    Remove(number);
    engine::Scheduler& scheduler = GetWorld().GetScheduler();
    rising.push_back(Entry{&number, scheduler.RunningTick()});
    if (!scheduler.IsRunning(sequence)) {
        // The sequence's first step comes at once; the number makes its own.
        starting = true;
        sequence = StartTicker(*this);
        starting = false;
    }
    return true;
}

void TextDamageRise::Remove(const TextDamage& number) {
    auto at = std::find_if(rising.begin(), rising.end(), [&](const Entry& e) { return e.Number == &number; });
    if (at == rising.end()) {
        return;
    }
    if (stepping) {
        at->Number = nullptr;
    } else {
        rising.erase(at);
    }
}

std::size_t TextDamageRise::Rising() const {
    return static_cast<std::size_t>(
        std::count_if(rising.begin(), rising.end(), [](const Entry& e) { return e.Number != nullptr; }));
}

void TextDamageRise::OnDisable() {
    // The numbers go with their parent; the sequence has already been stopped.
    rising.clear();
}

bool TextDamageRise::Step() {
    if (starting) {
        return true;
    }
    const std::uint64_t tick = GetWorld().GetScheduler().RunningTick();
    stepping = true;
    // A number's last step hides it, which removes it; the list may also grow, behind the loop's index.
    for (std::size_t i = 0; i < rising.size(); ++i) {
        TextDamage* number = rising[i].Number;
        if (!number || rising[i].AddedInTick == tick) {
            continue;
        }
        if (!number->Advance() && rising[i].Number == number) {
            rising[i].Number = nullptr;
        }
    }
    stepping = false;
    rising.erase(std::remove_if(rising.begin(), rising.end(), [](const Entry& e) { return e.Number == nullptr; }),
                 rising.end());
    return !rising.empty();
}
