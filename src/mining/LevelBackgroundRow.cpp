/*
 * Deals the look of one rock row anew each time it is enabled, drawing from the cosmetic random
 * stream.
 */
#include "mining/LevelBackgroundRow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"

void LevelBackgroundRow::OnEnable() {
    auto& rnd = GetWorld().GetRandom().Cosmetic;
    for (auto* filler : Fillers) {
        filler->SetActive(false);
    }
    for (auto* object : Objects) {
        const bool shown = rnd.Range(0, 100) < ObjectPercent;
        object->SetActive(shown);
        // A gap is patched half the time, so about 7 in 100 objects (14% hidden, halved) ask for a
        // filler. The same filler may be drawn twice; it then moves to the later gap and the
        // earlier one stays empty.
        if (!shown && !Fillers.empty() && rnd.Range(0, 2) == 0) {
            auto* filler = Fillers[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(Fillers.size())))];
            filler->GetTransform().AnchoredPosition = object->GetTransform().AnchoredPosition;
            filler->SetActive(true);
        }
    }
}
