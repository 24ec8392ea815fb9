#include "hud/SoundEffectComposer.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Voice {
    double StartHz;
    double EndHz; // the pitch slides from StartHz to EndHz
    double Seconds;
    double Decay;     // how fast it dies away, per second
    double Loudness;  // 0..1
    bool Square;      // a square wave, else a sine
    double Noise = 0; // share of noise, 0..1
    double Delay = 0; // seconds after the start of the effect
};

// Adds one voice into `out`, growing it as needed.
void Mix(std::vector<double>& out, const Voice& v, int rate, std::uint32_t& noise) {
    const auto first = static_cast<std::size_t>(v.Delay * rate);
    const auto count = static_cast<std::size_t>(v.Seconds * rate);
    if (out.size() < first + count) {
        out.resize(first + count, 0.0);
    }
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = t / v.Seconds;
        const double hz = v.StartHz + (v.EndHz - v.StartHz) * along;
        phase += hz / rate;
        phase -= std::floor(phase);
        const double tone = v.Square ? (phase < 0.5 ? 1.0 : -1.0) : std::sin(2.0 * Pi * phase);
        noise = noise * 1664525u + 1013904223u;
        const double hiss = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        // A few milliseconds of attack and release keep the edges from clicking.
        const double edge = std::min(1.0, std::min(t, v.Seconds - t) / 0.003);
        const double envelope = std::exp(-v.Decay * t) * edge;
        out[first + i] += (tone * (1.0 - v.Noise) + hiss * v.Noise) * envelope * v.Loudness;
    }
}

std::vector<Voice> VoicesOf(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::Tap:
        return {{420, 180, 0.06, 40, 0.35, false, 0.5}};
    case SoundEffect::Crit:
        return {{900, 300, 0.10, 25, 0.40, true, 0.2}, {1400, 700, 0.08, 30, 0.20, false, 0.0, 0.02}};
    case SoundEffect::BlockBroken:
        return {{160, 60, 0.25, 12, 0.50, false, 0.7}, {90, 50, 0.20, 15, 0.35, true, 0.0}};
    case SoundEffect::Purchase:
        // Two rising notes: a coin dropped in.
        return {{988, 988, 0.08, 18, 0.30, true}, {1319, 1319, 0.16, 14, 0.30, true, 0.0, 0.07}};
    case SoundEffect::Boss:
        // A low fanfare: root, fifth, octave.
        return {{220, 220, 0.15, 6, 0.30, true},
                {330, 330, 0.15, 6, 0.30, true, 0.0, 0.12},
                {440, 440, 0.24, 5, 0.35, true, 0.0, 0.24}};
    }
    return {};
}

} // namespace

std::vector<std::int16_t> SoundEffectComposer::Compose(SoundEffect effect, int sampleRate) {
    if (sampleRate < 8000) {
        sampleRate = 8000;
    }
    std::vector<double> mixed;
    std::uint32_t noise = 0x2545F491u;
    for (const Voice& voice : VoicesOf(effect)) {
        Mix(mixed, voice, sampleRate, noise);
    }
    std::vector<std::int16_t> out(mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        const double clipped = std::fmax(-1.0, std::fmin(1.0, mixed[i]));
        out[i] = static_cast<std::int16_t>(std::lrint(clipped * 32000.0));
    }
    return out;
}
