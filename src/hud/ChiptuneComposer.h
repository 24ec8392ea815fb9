#pragma once

#include <cstdint>
#include <vector>

// The game's music, written out by code: a looping tune of a square-wave lead, a triangle bass and a noise
// hi-hat, in mono 16-bit PCM. The same sample rate always gives the same samples.
class ChiptuneComposer {
public:
    static constexpr int DefaultSampleRate = 22050;
    static constexpr int BeatsPerMinute = 132;
    // Sixteenth notes in one loop: four bars of four beats.
    static constexpr int Steps = 64;

    static std::vector<std::int16_t> Compose(int sampleRate = DefaultSampleRate);
    // Seconds in one loop.
    static double LoopSeconds();
};
