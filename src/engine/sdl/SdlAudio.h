#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/sdl/SdlHandles.h"

namespace engine {

// Music through SDL2_mixer, from 16-bit PCM the game generates. Without an audio device (a server, CI) every
// call still succeeds as far as the caller can tell and nothing is heard.
class SdlAudio {
public:
    using LogSink = std::function<void(const std::string&)>;

    explicit SdlAudio(LogSink log = {});
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether a device was opened.
    bool Available() const { return open; }
    // Replaces the music with interleaved samples (1 or 2 channels, 8000..192000 Hz). False for a buffer that
    // is empty, too long (over 30 minutes) or malformed; the music playing before is then kept.
    bool PlayMusic(const std::vector<std::int16_t>& samples, int sampleRate, bool loop, int channels = 1);
    void StopMusic();
    // Off silences the music until it is switched on again; then the current music starts over.
    void SetMusicEnabled(bool enabled);
    bool MusicEnabled() const { return enabled; }
    // 0..1.
    void SetMusicVolume(float volume);
    bool MusicPlaying() const;
    bool HasMusic() const { return !pcm.empty(); }

    // Plays a short mono sound on a free channel beside the music. The sound is converted once and kept under
    // `id`; later calls with the same id play the kept one. False for a malformed buffer (as PlayMusic) or when
    // every channel is busy.
    bool PlayEffect(int id, const std::vector<std::int16_t>& samples, int sampleRate);

private:
    struct Effect {
        std::vector<Uint8> Pcm;
        SdlChunkPtr Chunk;
    };
    // Converts mono or stereo 16-bit samples to the device's format; false when they cannot be.
    bool Convert(const std::vector<std::int16_t>& samples, int sampleRate, int channels, std::vector<Uint8>& out);
    void Start();
    void Halt();

    LogSink log;
    bool open = false;
    bool subsystem = false;
    int deviceRate = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    bool enabled = true;
    bool loop = true;
    float volume = 1.0f;
    std::vector<Uint8> pcm; // in the device's format; the chunk points into it
    SdlChunkPtr chunk;
    std::map<int, Effect> effects;
};

} // namespace engine
