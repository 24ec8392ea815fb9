#include "engine/random/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    // Distinct odd constants keep the two streams apart for every seed.
    Gameplay.Seed(seed ^ 0x6A09E667F3BCC909ULL);
    Cosmetic.Seed(seed ^ 0xBB67AE8584CAA73BULL);
}

} // namespace engine
