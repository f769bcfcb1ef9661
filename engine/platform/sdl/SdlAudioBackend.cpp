// SDL_mixer behind the engine's AudioBackend. Sounds are read through FileUtils, so any resource root
// works (and Android assets later). In silent mode every call keeps the same bookkeeping as with a
// device, so the game behaves the same with or without a sound card.
#include "SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"

namespace lf {

namespace {

// Maps 0..1 onto the mixer's 0..128, rounded to the nearest step: 0.5 gives 64, 0.3 gives 38.
// Values outside the range are clamped first.
int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// The stream points into `bytes` without copying, so the string must stay alive and unchanged for
// as long as the mixer reads from it. The loaders below are passed 1 as their last argument, which
// makes them free the stream itself.
SDL_RWops* memoryStream(const std::string& bytes) {
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(bool openDevice) {
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(LogLevel::Warning, "Audio: no sound device (%s); playing silently", SDL_GetError());
        return;
    }
    // Set before the device is opened, so that the destructor quits the subsystem even when
    // Mix_OpenAudio fails.
    audioSubsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log(LogLevel::Warning, "Audio: no sound device (%s); playing silently", Mix_GetError());
        return;
    }
    device_ = true;
    // One owner slot per mixer channel; 0 means no effect has started there, as ids begin at 1.
    channelOwner_.assign(size_t(Mix_AllocateChannels(16)), 0);
}

// The order matters: shutdown frees the sounds and closes the device before the libraries beneath
// it quit. After an earlier shutdown call it finds nothing left to free.
SdlAudioBackend::~SdlAudioBackend() {
    shutdown();
    if (audioSubsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    // A track kept by stopMusic(false), or the one now playing, starts again from the beginning
    // without reading its file.
    const bool reuse = device_ && music_ != nullptr && file == musicFile_;
    if (device_) Mix_HaltMusic();
    // Cleared up front, so each early return below leaves the state at not playing.
    musicPlaying_ = musicPaused_ = false;
    if (!reuse) {
        freeMusic();
        // Read in silent mode too, so a file that cannot be read leaves nothing playing there
        // either.
        std::optional<std::string> bytes = ReadSoundFile(file, true);
        if (!bytes) return;
        if (device_) {
            // The bytes move into the member before the stream is made over them, since the mixer
            // goes on reading them while the music plays.
            musicBytes_ = std::move(*bytes);
            music_ = Mix_LoadMUS_RW(memoryStream(musicBytes_), 1);
            if (music_ == nullptr) {
                Log(LogLevel::Warning, "Audio: cannot play %s (%s)", file.c_str(), Mix_GetError());
                musicBytes_.clear();
                return;
            }
        }
        musicFile_ = file;
    }
    if (device_) {
        if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
            Log(LogLevel::Warning, "Audio: cannot play %s (%s)", file.c_str(), Mix_GetError());
            return;
        }
        Mix_VolumeMusic(mixVolume(musicVolume_));
    }
    musicLoop_ = loop;
    musicPlaying_ = true;
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    if (device_) Mix_HaltMusic();
    musicPlaying_ = musicPaused_ = false;
    if (releaseData) freeMusic();
}

// The music is freed before its bytes, because it may still read from them.
void SdlAudioBackend::freeMusic() {
    if (music_ != nullptr) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
    musicFile_.clear();
}

void SdlAudioBackend::pauseMusic() {
    // Paused can thus be set only while music is playing, and a resume after a stop does nothing.
    if (!musicPlaying_) return;
    if (device_) Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlAudioBackend::resumeMusic() {
    if (!musicPaused_) return;
    if (device_) Mix_ResumeMusic();
    musicPaused_ = false;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (device_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

bool SdlAudioBackend::isMusicPlaying() const {
    if (!musicPlaying_ || musicPaused_) return false;
    // The mixer counts paused music as playing; a one-shot track that ended is not.
    return !device_ || Mix_PlayingMusic() != 0;
}

// In silent mode a readable file is stored with a null chunk, so presence in sounds_, not the
// pointer, says whether the file was good. Failures are not stored, and the next call reads the
// file again.
Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& file) {
    if (auto it = sounds_.find(file); it != sounds_.end()) return it->second;
    std::optional<std::string> bytes = ReadSoundFile(file, true);
    if (!bytes) return nullptr;
    Mix_Chunk* chunk = nullptr;
    if (device_) {
        // The chunk is decoded whole, so the bytes may go.
        chunk = Mix_LoadWAV_RW(memoryStream(*bytes), 1);
        if (chunk == nullptr) {
            Log(LogLevel::Warning, "Audio: cannot play %s (%s)", file.c_str(), Mix_GetError());
            return nullptr;
        }
    }
    sounds_[file] = chunk;
    return chunk;
}

// Drops records whose channel has ended or belongs to a newer id, which keeps effects_ from
// growing with every sound. Mix_Playing counts paused channels as playing, so paused effects stay.
// Without a device nothing ends by itself, and the records wait for a stop or unload.
void SdlAudioBackend::forgetFinished() {
    if (!device_) return;
    std::erase_if(effects_, [this](const auto& entry) {
        const int ch = entry.second.channel;
        return ch < 0 || channelOwner_[size_t(ch)] != entry.first || Mix_Playing(ch) == 0;
    });
}

unsigned SdlAudioBackend::playEffect(const std::string& file, bool loop) {
    forgetFinished();
    Mix_Chunk* chunk = chunkFor(file);
    // A null chunk is a failure with a device; in silent mode it is one only if chunkFor did not
    // store the file.
    if (chunk == nullptr && (device_ || sounds_.count(file) == 0)) return 0;
    int channel = -1;
    if (device_) {
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {  // every channel busy: make room
            // Doubles the channels, 16 to 32 the first time, and gives the new ones no owner
            // before trying once more.
            channelOwner_.resize(size_t(Mix_AllocateChannels(int(channelOwner_.size()) * 2)), 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) {
            Log(LogLevel::Warning, "Audio: cannot play %s (%s)", file.c_str(), Mix_GetError());
            return 0;
        }
        // Set at each start because channels just added begin at full volume, not at the one
        // chosen earlier.
        Mix_Volume(channel, mixVolume(effectsVolume_));
    }
    const unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 means "nothing played"
    if (channel >= 0) channelOwner_[size_t(channel)] = id;
    effects_[id] = Effect{file, loop, channel};
    return id;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    const int ch = it->second.channel;
    // An effect may end just after forgetFinished ran and lose its channel to the new sound. Its
    // record then still names that channel, but the owner differs, so only the record goes and the
    // newer sound plays on.
    if (device_ && ch >= 0 && channelOwner_[size_t(ch)] == id) Mix_HaltChannel(ch);
    effects_.erase(it);
}

void SdlAudioBackend::stopAllEffects() {
    if (device_) Mix_HaltChannel(-1);
    effects_.clear();
}

void SdlAudioBackend::pauseAllEffects() {
    if (device_) Mix_Pause(-1);
    effectsPaused_ = true;
}

void SdlAudioBackend::resumeAllEffects() {
    if (device_) Mix_Resume(-1);
    effectsPaused_ = false;
}

void SdlAudioBackend::preloadEffect(const std::string& file) {
    chunkFor(file);
}

void SdlAudioBackend::unloadEffect(const std::string& file) {
    auto it = sounds_.find(file);
    if (it == sounds_.end()) return;
    // The mixer halts the channels still playing the chunk before freeing it.
    if (it->second != nullptr) Mix_FreeChunk(it->second);
    sounds_.erase(it);
    // Forgets the effects that used this file, so their ids no longer count as playing, in silent
    // mode as well.
    std::erase_if(effects_, [&file](const auto& entry) { return entry.second.file == file; });
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    if (device_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const {
    auto it = effects_.find(id);
    if (it == effects_.end()) return false;
    if (!device_) return true;
    const int ch = it->second.channel;
    return ch >= 0 && channelOwner_[size_t(ch)] == id && Mix_Playing(ch) != 0;
}

// In silent mode a playing effect has -1 stored as its channel, so the answer is -1 there too.
int SdlAudioBackend::channelOf(unsigned id) const {
    return isEffectPlaying(id) ? effects_.at(id).channel : -1;
}

// Chunks and music are freed while the device is still open. Clearing device_ afterwards keeps
// later calls away from the closed mixer: the backend carries on as a silent one.
void SdlAudioBackend::shutdown() {
    stopAllEffects();
    stopMusic(true);
    for (auto& [file, chunk] : sounds_)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    sounds_.clear();
    if (device_) Mix_CloseAudio();
    device_ = false;
    effectsPaused_ = false;
}

}  // namespace lf
