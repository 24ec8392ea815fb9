/*
 * Composes the music and the short sounds on first use, keeps the samples, and hands them to
 * callbacks held in the World's MusicOutput and SoundOutput states. Cues reach PlayEffect through
 * a connection that lasts from OnEnable to OnDisable. An output without callbacks still has its
 * state and counters kept up to date.
 */
#include "hud/AudioManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "hud/ChiptuneComposer.h"
#include "hud/MusicOutput.h"
#include "hud/SoundEffectComposer.h"
#include "hud/SoundOutput.h"
#include "progress/Progress.h"

AudioManager& AudioManager::Ensure() {
    return *Instance();
}

const std::vector<std::int16_t>& AudioManager::Samples() {
    // The rate is set together with the samples, so SampleRate() gives 0 until the first call.
    if (samples.empty()) {
        sampleRate = ChiptuneComposer::DefaultSampleRate;
        samples = ChiptuneComposer::Compose(sampleRate);
    }
    return samples;
}

void AudioManager::OnEnable() {
    cueToken = SoundCue::Get().OnPlay.Connect([](SoundEffect effect) { PlayEffect(effect); });
}

void AudioManager::OnDisable() {
    cueToken.Release();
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
    // A repeated call with an unchanged setting ends here, so the running tune does not start
    // over.
    if (on == output.Playing) {
        return;
    }
    if (on) {
        if (output.Play) {
            // Must come before sampleRate is read: the first call to Samples() sets it, and the
            // order in which arguments are evaluated is not fixed.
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

const std::vector<std::int16_t>& AudioManager::EffectSamples(SoundEffect effect) {
    std::vector<std::int16_t>& pcm = effects[static_cast<std::size_t>(effect)];
    if (pcm.empty()) {
        pcm = SoundEffectComposer::Compose(effect, SoundEffectComposer::DefaultSampleRate);
    }
    return pcm;
}

void AudioManager::PlayEffect(SoundEffect effect) {
    if (!Progress::settings().IsSoundEffects) {
        return;
    }
    AudioManager& manager = Ensure();
    const auto index = static_cast<std::size_t>(effect);
    const double now = manager.GetWorld().Time().UnscaledTime;
    auto& output = manager.GetWorld().State<SoundOutput>();
    // A sound played at 10.00 is dropped at 10.05 and heard again at 10.07. The Played test lets
    // the first one through, as lastPlayed starts at 0, and the last test lets a sound through
    // when the clock reads earlier than the stored time. A dropped call leaves lastPlayed alone,
    // so a steady fast run is thinned out and not silenced.
    if (output.Played[index] > 0 && now - manager.lastPlayed[index] < RepeatSeconds &&
        now >= manager.lastPlayed[index]) {
        return;
    }
    manager.lastPlayed[index] = now;
    ++output.Played[index];
    if (output.Play) {
        output.Play(effect, manager.EffectSamples(effect), SoundEffectComposer::DefaultSampleRate);
    }
}

bool AudioManager::ToggleSoundEffects() {
    auto& settings = Progress::settings();
    settings.IsSoundEffects = !settings.IsSoundEffects;
    return settings.IsSoundEffects;
}
