/*
 * Plays one looping music stream and overlapping effects through SDL_mixer. Open starts SDL audio,
 * then the device, then the OGG decoder; the destructor frees the decoded clips before it closes
 * the device. PlayMusic and PlayEffect share one record per clip, make the form they need on first
 * use and remember a failed decode. The volume and mute setters store their value and then push a
 * combined level to the mixer. Failures while playing go to the log and lastError_, not to the
 * caller.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;
// SDL_mixer has one device per process; a second backend would close it under the first.
bool gDeviceOpen = false;

// ALSA prints its own lines to stderr for every device it fails to find (eight on a machine
// without a sound card) before SDL reports the one failure that matters. SDL loads ALSA at
// run time, so its error printer is silenced the same way: through the loaded library.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The flag is set before the attempt, so a machine without ALSA is probed once. The handle is not
// closed: unloading the library would lose the handler before SDL loads ALSA itself.
void SilenceAlsa() {
    static bool done = false;
    if (done)
        return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;  // no ALSA: SDL will not use it either
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}

int MixerLevel(float volume, bool mute) {
    return mute ? 0 : static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

// What SDL_mixer made of a clip; each form is made the first time the clip is used so.
struct SdlMixerBackend::Decoded {
    std::shared_ptr<const AudioClip> clip;  // keeps the bytes a music stream reads from
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    // A clip can fail in one form and load in the other, so each form has its own flag. The flag
    // keeps a broken clip from being decoded and logged again at every play.
    bool chunkFailed = false;
    bool musicFailed = false;
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    if (gDeviceOpen) {
        error = "the audio device is already open for another audio server";
        return nullptr;
    }
    // Must come before SDL starts, since SDL looks for ALSA devices from here on.
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    // Stereo at 44.1 kHz; a buffer of 1024 frames is about 23 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no sound device found (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Mix_Init returns the set of loaded decoders. Without OGG the device still opens, and only
    // clips that need it fail later.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        LogWarning(std::string("audio: OGG Vorbis support did not load: ") + Mix_GetError());
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    // Keeps the count the mixer reports, which PlayEffect later doubles.
    backend->channels_ = Mix_AllocateChannels(kInitialChannels);
    backend->ApplyMusicVolume();
    backend->ApplyEffectVolume();
    // Set only once nothing can fail any more, so a failed Open leaves the way free for another
    // try.
    gDeviceOpen = true;
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Playback stops first, so nothing is still reading what the loop frees. The clips themselves
    // are released with decoded_ after this body, so their bytes outlive the music streams that
    // read them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [clip, d] : decoded_) {
        if (d.chunk)
            Mix_FreeChunk(d.chunk);
        if (d.music)
            Mix_FreeMusic(d.music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

// The record holds the clip it is keyed by, so that address cannot pass to another clip while the
// record exists. References into the map stay valid when other clips are added.
SdlMixerBackend::Decoded& SdlMixerBackend::DecodedOf(const std::shared_ptr<const AudioClip>& clip) {
    Decoded& d = decoded_[clip.get()];
    if (!d.clip)
        d.clip = clip;
    return d;
}

void SdlMixerBackend::Fail(std::string message) {
    LogError(message);
    lastError_ = std::move(message);
}

void SdlMixerBackend::PlayMusic(const std::shared_ptr<const AudioClip>& clip) {
    Decoded& d = DecodedOf(clip);
    if (!d.music && !d.musicFailed) {
        const std::string& bytes = clip->bytes();
        // The stream reads the clip's bytes in place, without a copy. The 1 passed to the loader
        // makes it close the stream, on failure too.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        d.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!d.music) {
            d.musicFailed = true;
            Fail("audio clip " + clip->ref().ToString() +
                 " could not be decoded as music: " + Mix_GetError());
        }
    }
    // The old track ends even when the new clip could not be decoded; silence follows then.
    Mix_HaltMusic();
    if (!d.music)
        return;
    // -1 repeats the track until it is stopped or replaced.
    if (Mix_PlayMusic(d.music, -1) != 0)
        Fail("audio clip " + clip->ref().ToString() +
             " would not play as music: " + Mix_GetError());
    ApplyMusicVolume();
}

void SdlMixerBackend::StopMusic() {
    Mix_HaltMusic();
}

void SdlMixerBackend::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    ApplyMusicVolume();
}

void SdlMixerBackend::SetMusicMute(bool mute) {
    musicMute_ = mute;
    ApplyMusicVolume();
}

// Looks for a channel in three steps: a free one, then one from a larger pool, then the one whose
// effect started first. Only when all three fail is the sound dropped and reported.
void SdlMixerBackend::PlayEffect(const std::shared_ptr<const AudioClip>& clip) {
    Decoded& d = DecodedOf(clip);
    if (!d.chunk && !d.chunkFailed) {
        const std::string& bytes = clip->bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        d.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!d.chunk) {
            d.chunkFailed = true;
            Fail("audio clip " + clip->ref().ToString() +
                 " could not be decoded as an effect: " + Mix_GetError());
        }
    }
    if (!d.chunk)
        return;
    int channel = Mix_PlayChannel(-1, d.chunk, 0);
    // The pool doubles from 16 to 32 to 64 and then stays there.
    if (channel < 0 && channels_ < kMaxChannels) {
        // Every channel is busy: make room rather than drop the sound.
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
        // Brings the added channels to the current effect level.
        ApplyEffectVolume();
        channel = Mix_PlayChannel(-1, d.chunk, 0);
    }
    if (channel < 0) {
        // Still full: the oldest effect gives way.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, d.chunk, 0);
        }
    }
    if (channel < 0) {
        Fail("audio clip " + clip->ref().ToString() +
             " would not play as an effect: " + Mix_GetError());
        return;
    }
    Mix_Volume(channel, MixerLevel(effectVolume_, effectMute_ || outputMuted_));
}

std::vector<std::int16_t> SdlMixerBackend::DecodePcm(const AudioClip& clip, int& channels,
                                                     std::string& error) const {
    int rate = 0;
    Uint16 format = 0;
    // The loader converts clips to the device's format, so the copy below is right only if that
    // format is native 16-bit. This call also fills in the channel count.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        error = "the audio device does not play 16-bit samples";
        return {};
    }
    const std::string& bytes = clip.bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = "audio clip " + clip.ref().ToString() + " could not be decoded: " + Mix_GetError();
        return {};
    }
    // alen counts bytes: 400 bytes are 200 samples, or 100 stereo frames.
    std::vector<std::int16_t> pcm(chunk->alen / sizeof(std::int16_t));
    SDL_memcpy(pcm.data(), chunk->abuf, pcm.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return pcm;
}

void SdlMixerBackend::SetEffectVolume(float volume) {
    effectVolume_ = volume;
    ApplyEffectVolume();
}

void SdlMixerBackend::SetEffectMute(bool mute) {
    effectMute_ = mute;
    ApplyEffectVolume();
}

// Kept apart from the music and effect mutes and combined with them on each apply, so lifting it
// brings back each one's own mute and volume.
void SdlMixerBackend::SetOutputMuted(bool muted) {
    outputMuted_ = muted;
    ApplyMusicVolume();
    ApplyEffectVolume();
}

void SdlMixerBackend::ApplyMusicVolume() {
    Mix_VolumeMusic(MixerLevel(musicVolume_, musicMute_ || outputMuted_));
}

void SdlMixerBackend::ApplyEffectVolume() {
    Mix_Volume(-1, MixerLevel(effectVolume_, effectMute_ || outputMuted_));
}

}  // namespace engine
