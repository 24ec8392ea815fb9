#include "hud/AudioManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "hud/ChiptuneComposer.h"
#include "hud/MusicOutput.h"
#include "progress/Progress.h"

AudioManager& AudioManager::Ensure() {
    return *Instance();
}

const std::vector<std::int16_t>& AudioManager::Samples() {
    if (samples.empty()) {
        sampleRate = ChiptuneComposer::DefaultSampleRate;
        samples = ChiptuneComposer::Compose(sampleRate);
    }
    return samples;
}

void AudioManager::Start() {
    ToggleMusic();
}

bool AudioManager::IsPlaying() const {
    return GetWorld().State<MusicOutput>().Playing;
}

void AudioManager::ToggleMusic() {
    auto& output = GetWorld().State<MusicOutput>();
    const bool on = Progress::settings().IsSound;
    if (on == output.Playing) {
        return;
    }
    if (on) {
        if (output.Play) {
            const std::vector<std::int16_t>& pcm = Samples();
            output.Play(pcm, sampleRate, true);
        }
        output.Playing = true;
    } else {
        if (output.Stop) {
            output.Stop();
        }
        output.Playing = false;
    }
}
