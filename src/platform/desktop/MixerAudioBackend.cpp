/*
 * Plays audio sources on SDL_mixer channels, with one map from source to channel and one from clip
 * to decoded chunk. Played loads the clip, takes a free channel and records it; Update then drops
 * the channels of stopped sources, restarts loops and refreshes volumes; Removed silences a source
 * at once. The maps hold plain pointers to sources and clips, so a source has to pass through
 * Removed before it dies.
 */
#include "platform/desktop/MixerAudioBackend.h"

#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"

namespace platform {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    // 44100 Hz in stereo, with 1024 sample frames per buffer: about 23 ms of sound at a time.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // At most 32 sources are heard at once; Played gives up on one more.
    Mix_AllocateChannels(32);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels stop before their chunks are freed, and the chunks go before the device is closed.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

float MixerAudioBackend::LinearVolume(float decibels) {
    if (decibels <= AudioMixer::kSilence) return 0.0f;
    // -20 dB gives 10^-1 = 0.1, 0 dB gives 1, and anything louder is held at 1.
    return std::min(1.0f, std::pow(10.0f, decibels / 20.0f));
}

Mix_Chunk* MixerAudioBackend::Chunk(const AudioClip& clip) {
    auto it = _chunks.find(&clip);
    // A clip that failed is stored as null, so it is neither read nor logged again.
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.file.empty()) {
        std::filesystem::path path = clip.file;
        if (ContentLibrary* content = ContentLibrary::Current(); content && path.is_relative())
            path = content->Root() / path;
        // Read by the game itself: the sound library would wait for ever on a FIFO.
        const RegularFile::Contents file =
            RegularFile::Read(path, ContentLibrary::kMaxMediaBytes, RegularFile::Links::Follow);
        if (file.Ok())
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size())), 1);
        if (!chunk)
            Log::Warning("Clip " + clip.name + ": cannot read " + path.string() + ": " +
                         (file.Ok() ? Mix_GetError() : file.reason));
    }
    _chunks[&clip] = chunk;
    return chunk;
}

void MixerAudioBackend::Added(AudioSource&) {}

void MixerAudioBackend::Played(AudioSource& source) {
    // Playing a source again restarts it instead of leaving its earlier channel sounding beside
    // the new one.
    Removed(source);
    if (!source.clip) return;
    Mix_Chunk* chunk = Chunk(*source.clip);
    if (!chunk) return;
    // The first -1 asks for any free channel; as the loop count, -1 means for ever and 0 means
    // once.
    const int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this one is not heard
    // A channel whose clip ended is free again, even while its source still counts its time.
    std::erase_if(_channels, [channel](const auto& entry) { return entry.second == channel; });
    // At -20 dB this is 0.1 * 128 = 12.8, rounded to 13.
    Mix_Volume(channel, static_cast<int>(std::lround(LinearVolume(source.Level()) * MIX_MAX_VOLUME)));
    _channels[&source] = channel;
}

void MixerAudioBackend::Removed(AudioSource& source) {
    auto it = _channels.find(&source);
    if (it == _channels.end()) return;
    Mix_HaltChannel(it->second);
    _channels.erase(it);
}

int MixerAudioBackend::ChannelVolume(const AudioSource& source) const {
    // The cast only matches the map's key type; the source is not changed.
    auto it = _channels.find(const_cast<AudioSource*>(&source));
    if (it == _channels.end() || !Mix_Playing(it->second)) return -1;
    // A volume of -1 asks SDL_mixer for the current value without setting it.
    return Mix_Volume(it->second, -1);
}

void MixerAudioBackend::Update() {
    for (auto it = _channels.begin(); it != _channels.end();) {
        AudioSource& source = *it->first;
        if (!source.IsPlaying()) {
            Mix_HaltChannel(it->second);
            it = _channels.erase(it);
            continue;
        }
        // A source may be set to loop after it started (the music is): keep it going.
        if (source.loop && !Mix_Playing(it->second) && source.clip) {
            // Restarted on the same channel, so the map entry stays right.
            if (Mix_Chunk* chunk = Chunk(*source.clip)) Mix_PlayChannel(it->second, chunk, -1);
        }
        Mix_Volume(it->second, static_cast<int>(std::lround(LinearVolume(source.Level()) * MIX_MAX_VOLUME)));
        ++it;
    }
}

}  // namespace platform
