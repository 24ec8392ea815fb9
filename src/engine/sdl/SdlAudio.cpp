/*
 * Plays one music track and short effects through SDL2_mixer, after converting 16-bit samples to
 * the format the opened device reports. The converted bytes stay in member buffers and the mixer's
 * chunks point into them, so a chunk has to go before its buffer changes. Without a device,
 * well-formed requests are accepted and nothing sounds. Music has a reserved channel and can be
 * started again from its kept chunk, while effects share the other channels.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int MusicChannel = 0;
constexpr double MaxSeconds = 30.0 * 60.0;
} // namespace

SdlAudio::SdlAudio(LogSink logSink) : log(std::move(logSink)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (log) {
            log(std::string("[Audio] no audio: ") + SDL_GetError());
        }
        return;
    }
    // Tracked apart from `open`: when the device fails to open, the destructor must still quit the
    // audio subsystem.
    subsystem = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        if (log) {
            log(std::string("[Audio] no audio device: ") + Mix_GetError());
        }
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        Mix_CloseAudio();
        return;
    }
    // The device may settle on another rate or channel count than was asked for, so Convert aims
    // at these values.
    deviceRate = frequency;
    deviceFormat = format;
    deviceChannels = channels;
    Mix_ReserveChannels(1);
    open = true;
}

SdlAudio::~SdlAudio() {
    if (open) {
        // Left to the member destructors, the chunks would be freed only after Mix_CloseAudio.
        Mix_HaltChannel(-1);
        effects.clear();
        chunk.reset();
        Mix_CloseAudio();
    }
    if (subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::PlayMusic(const std::vector<std::int16_t>& samples, int sampleRate, bool repeat, int channels) {
    // The size counts both channels of stereo: 2,880,000 samples at 48000 Hz are 1,440,000 per
    // channel, or 30 seconds. An odd stereo count would leave half a frame at the end.
    if (samples.empty() || sampleRate < 8000 || sampleRate > 192000 || (channels != 1 && channels != 2) ||
        samples.size() % static_cast<std::size_t>(channels) != 0 ||
        static_cast<double>(samples.size()) / channels / sampleRate > MaxSeconds) {
        return false;
    }
    loop = repeat;
    if (!open) {
        pcm.assign(1, 0); // remembered, so HasMusic tells the truth without a device
        return true;
    }
    // Converted aside first, so that a failure leaves the playing chunk and its bytes untouched.
    std::vector<Uint8> buffer;
    if (!Convert(samples, sampleRate, channels, buffer)) {
        return false;
    }
    // The mixer reads straight from `pcm`, so playback stops and the chunk goes before the bytes
    // are replaced.
    Halt();
    chunk.reset();
    pcm = std::move(buffer);
    chunk.reset(Mix_QuickLoad_RAW(pcm.data(), static_cast<Uint32>(pcm.size())));
    if (!chunk) {
        pcm.clear();
        return false;
    }
    Start();
    return true;
}

bool SdlAudio::Convert(const std::vector<std::int16_t>& samples, int sampleRate, int channels,
                       std::vector<Uint8>& buffer) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), sampleRate, deviceFormat,
                          static_cast<Uint8>(deviceChannels), deviceRate) < 0) {
        if (log) {
            log(std::string("[Audio] cannot convert sound: ") + SDL_GetError());
        }
        return false;
    }
    std::size_t inBytes = samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 mono samples are
    // 2000 bytes, and turning them to stereo at the same rate and format takes 4000.
    buffer.assign(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)), 0);
    std::copy_n(reinterpret_cast<const Uint8*>(samples.data()), inBytes, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        return false;
    }
    buffer.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inBytes);
    return true;
}

bool SdlAudio::PlayEffect(int id, const std::vector<std::int16_t>& samples, int sampleRate) {
    // Effects are a few tenths of a second; anything longer is a mistake, not a sound.
    constexpr double MaxEffectSeconds = 5.0;
    if (samples.empty() || sampleRate < 8000 || sampleRate > 192000 ||
        static_cast<double>(samples.size()) / sampleRate > MaxEffectSeconds) {
        return false;
    }
    if (!open) {
        return true;
    }
    auto it = effects.find(id);
    if (it == effects.end()) {
        Effect effect;
        if (!Convert(samples, sampleRate, 1, effect.Pcm)) {
            return false;
        }
        effect.Chunk.reset(Mix_QuickLoad_RAW(effect.Pcm.data(), static_cast<Uint32>(effect.Pcm.size())));
        if (!effect.Chunk) {
            return false;
        }
        // Moving the vector keeps its heap storage, so the chunk's pointer into it stays valid.
        it = effects.emplace(id, std::move(effect)).first;
    }
    // Channel 0 is reserved for the music, so -1 picks a free one of the others.
    return Mix_PlayChannel(-1, it->second.Chunk.get(), 0) >= 0;
}

void SdlAudio::Start() {
    if (!open || !chunk || !enabled) {
        return;
    }
    Mix_Volume(MusicChannel, static_cast<int>(std::nearbyint(volume * MIX_MAX_VOLUME)));
    Mix_PlayChannel(MusicChannel, chunk.get(), loop ? -1 : 0);
}

void SdlAudio::Halt() {
    if (open) {
        Mix_HaltChannel(MusicChannel);
    }
}

void SdlAudio::StopMusic() {
    Halt();
    chunk.reset();
    pcm.clear();
}

void SdlAudio::SetMusicEnabled(bool value) {
    // Without this, switching on music that is already on would start it over.
    if (value == enabled) {
        return;
    }
    enabled = value;
    if (enabled) {
        Start();
    } else {
        Halt();
    }
}

void SdlAudio::SetMusicVolume(float value) {
    // Clamping would let not-a-number through, so anything not finite becomes full volume.
    volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
    if (open) {
        Mix_Volume(MusicChannel, static_cast<int>(std::nearbyint(volume * MIX_MAX_VOLUME)));
    }
}

bool SdlAudio::MusicPlaying() const {
    return open && chunk && Mix_Playing(MusicChannel) != 0;
}

} // namespace engine
