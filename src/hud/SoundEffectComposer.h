#pragma once

#include <cstdint>
#include <vector>

#include "common/SoundEffect.h"

// The short sounds, written out by code like the music: mono 16-bit PCM, each well under half a second, so that
// a fast run of them stays a rhythm rather than a wall of noise. The same sample rate always gives the same
// samples.
class SoundEffectComposer {
public:
    static constexpr int DefaultSampleRate = 22050;
    static std::vector<std::int16_t> Compose(SoundEffect effect, int sampleRate = DefaultSampleRate);
};
