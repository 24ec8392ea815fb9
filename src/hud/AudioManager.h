#pragma once

#include <cstdint>
#include <vector>

#include "common/Singletone.h"

// The music: one looping tune that survives scene loads. It plays while the sound setting is on.
class AudioManager : public Singletone<AudioManager> {
public:
    static constexpr bool IsPersistent = true;

    // The one instance, made under the persistent root so that it outlives the game scene.
    static AudioManager& Ensure();

    // Plays the music if the sound setting is on, otherwise stops it.
    void ToggleMusic();
    bool IsPlaying() const;
    int SampleRate() const { return sampleRate; }
    const std::vector<std::int16_t>& Samples();

    void Start() override;

private:
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
};
