/*
 * Renders the loop sample by sample: each step picks a lead note, a bass note and its drums, then
 * mixes them into one buffer. The lead and bass phases carry on from step to step, so a wave does
 * not restart with each note. The noise starts from a fixed seed, which keeps the result
 * repeatable.
 */
#include "hud/ChiptuneComposer.h"

#include <array>
#include <cmath>

namespace {

// Semitones from A4; a rest is below -100.
constexpr int Rest = -1000;

// A minor pentatonic lead over Am - F - C - G, one entry per sixteenth.
constexpr std::array<int, ChiptuneComposer::Steps> Lead = {
    0, Rest, 3, Rest, 7,  Rest, 3, 5,    7, Rest, 10, Rest, 7,  5,    3,  Rest, -4, Rest, 0,    Rest, 3, Rest,
    0, -2,   0, Rest, 3,  5,    3, Rest, 0, Rest, 3,  Rest, 7,  Rest, 10, Rest, 7,  Rest, 12,   10,   7, Rest,
    5, Rest, 3, Rest, -2, Rest, 2, Rest, 5, Rest, 2,  0,    -2, Rest, -5, Rest, -2, Rest, Rest, Rest};

// Roots of the four bars, an octave and a half below the lead.
constexpr std::array<int, 4> BassRoots = {-24, -28, -21, -26};

double Frequency(int semitonesFromA4) {
    // Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -12 gives 220.
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

} // namespace

double ChiptuneComposer::LoopSeconds() {
    // 60 / 132 / 4 is about 0.1136 s a step, so 64 steps last about 7.27 s. Compose rounds a step
    // to whole samples, so its buffer can differ from this by a fraction of a step.
    return Steps * (60.0 / BeatsPerMinute / 4.0);
}

std::vector<std::int16_t> ChiptuneComposer::Compose(int sampleRate) {
    // The caller is not told of the raised rate: samples asked for below 8000 have to be played at
    // 8000.
    if (sampleRate < 8000) {
        sampleRate = 8000;
    }
    const double stepSeconds = 60.0 / BeatsPerMinute / 4.0;
    const auto stepSamples = static_cast<std::size_t>(std::nearbyint(stepSeconds * sampleRate));
    std::vector<std::int16_t> out(stepSamples * Steps);

    std::uint32_t noise = 0x1234567u;
    double leadPhase = 0.0;
    double bassPhase = 0.0;
    for (int step = 0; step < Steps; ++step) {
        const int note = Lead[static_cast<std::size_t>(step)];
        const int bar = step / 16;
        // The bass walks root, fifth, octave, fifth on the beats.
        static constexpr std::array<int, 4> Walk = {0, 7, 12, 7};
        // Step 20 lies in bar 1 on its second beat: -28 + 7 = -21.
        const int bassNote = BassRoots[static_cast<std::size_t>(bar)] + Walk[static_cast<std::size_t>((step / 4) % 4)];
        const double leadFreq = note > -100 ? Frequency(note) : 0.0;
        const double bassFreq = Frequency(bassNote);
        const bool hat = step % 2 == 1;
        const bool kick = step % 4 == 0;
        for (std::size_t i = 0; i < stepSamples; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double stepT = static_cast<double>(i) / static_cast<double>(stepSamples);
            double sample = 0.0;
            if (leadFreq > 0.0) {
                // The phase is the fraction of a period passed; dropping the whole part keeps it
                // from 0 up to 1 at any frequency.
                leadPhase += leadFreq / sampleRate;
                leadPhase -= std::floor(leadPhase);
                // 25 % duty square with a short decay so that notes separate.
                const double envelope = std::exp(-3.0 * stepT) * 0.9 + 0.1;
                sample += (leadPhase < 0.25 ? 1.0 : -1.0) * 0.20 * envelope;
            }
            bassPhase += bassFreq / sampleRate;
            bassPhase -= std::floor(bassPhase);
            // Phase 0 gives 1, phase 0.5 gives -1, and it climbs back to 1 by the end of the
            // period.
            const double triangle = 4.0 * std::fabs(bassPhase - 0.5) - 1.0;
            sample += triangle * 0.22;
            if (hat && t < 0.03) {
                // A xorshift generator: its state must not be zero, or it would stay zero. The low
                // 16 bits are then mapped to -1 up to just below 1.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const double white = static_cast<double>(noise & 0xFFFF) / 32768.0 - 1.0;
                sample += white * 0.06 * (1.0 - t / 0.03);
            }
            if (kick && t < 0.08) {
                // A falling sine thump.
                const double f = 120.0 - 800.0 * t;
                sample += std::sin(6.28318530718 * f * t) * 0.30 * (1.0 - t / 0.08);
            }
            // Hat and kick do not share a step, so the peaks add up to at most 0.20 + 0.22 + 0.30
            // = 0.72, and the clamp matters only once levels are raised. The factor 32000 stays
            // inside the 16-bit limit of 32767.
            const double clipped = sample > 1.0 ? 1.0 : (sample < -1.0 ? -1.0 : sample);
            out[static_cast<std::size_t>(step) * stepSamples + i] =
                static_cast<std::int16_t>(std::nearbyint(clipped * 32000.0));
        }
    }
    return out;
}
