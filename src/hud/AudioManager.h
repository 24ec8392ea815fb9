#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/Singletone.h"
#include "common/SoundCue.h"

// The music: one looping tune that survives scene loads. It plays while the sound setting is on. And the short
// sounds of the game, while their own setting is on.
class AudioManager : public Singletone<AudioManager> {
public:
    static constexpr bool IsPersistent = true;
    // The same sound again within this time is not played: a fast run of taps stays a rhythm.
    static constexpr double RepeatSeconds = 0.06;

    // The one instance, made under the persistent root so that it outlives the game scene.
    static AudioManager& Ensure();

    // Plays the music if the sound setting is on, otherwise stops it.
    void ToggleMusic();
    bool IsPlaying() const;
    int SampleRate() const { return sampleRate; }
    const std::vector<std::int16_t>& Samples();

    // Plays a short sound if the sound effects setting is on.
    static void PlayEffect(SoundEffect effect);
    // Switches the sound effects setting over (the settings panel's toggle) and returns the new state.
    static bool ToggleSoundEffects();
    const std::vector<std::int16_t>& EffectSamples(SoundEffect effect);

    void Start() override;
    // Plays the sounds the rules ask for through SoundCue while it lives.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Signal<SoundEffect>::Token cueToken;
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
    std::array<std::vector<std::int16_t>, SoundEffectCount> effects;
    std::array<double, SoundEffectCount> lastPlayed{};
};
