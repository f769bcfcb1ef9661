// The engine's AudioBackend on SDL_mixer: one music stream and effects on mixer channels. Effect ids
// are unique and map to the channel they started on, so a stale id never stops a newer sound. Without
// an audio device the backend stays silent but keeps ids, volumes and the playing state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace lf {

class SdlAudioBackend : public AudioBackend {
public:
    // openDevice false: silent from the start (no device is asked for). A device that cannot be
    // opened is logged once and the backend goes silent.
    explicit SdlAudioBackend(bool openDevice = true);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    // Playing and not paused (a finished one-shot track is not playing; without a device there is no
    // clock, so a one-shot track counts as playing until it is stopped or replaced).
    bool isMusicPlaying() const override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    void shutdown() override;

    // True when a device is open and sound is heard.
    bool hasDevice() const { return device_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLoop_; }
    bool isMusicPaused() const { return musicPaused_; }
    // Whether the effect with this id is still sounding (silent: started and not stopped; one-shot
    // effects count until stopped, as there is no clock to end them).
    bool isEffectPlaying(unsigned id) const;
    // The mixer channel of a playing effect, -1 when none.
    int channelOf(unsigned id) const;

private:
    struct Effect {
        std::string file;
        bool loop = false;
        int channel = -1;  // -1 when silent
    };
    // The loaded chunk (null when silent or unreadable; unreadable files log one line).
    Mix_Chunk* chunkFor(const std::string& file);
    void freeMusic();
    void forgetFinished();

    bool device_ = false;
    bool audioSubsystem_ = false;               // SDL's audio subsystem is ours to quit
    std::map<std::string, Mix_Chunk*> sounds_;  // loaded effects by file (null when silent)
    std::map<unsigned, Effect> effects_;        // started effects still tracked, by id
    std::vector<unsigned> channelOwner_;        // id that last started on each channel
    unsigned nextId_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicBytes_;  // the stream the mixer reads while music plays
    std::string musicFile_;
    bool musicPlaying_ = false;  // requested state (silent mode keeps it)
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace lf
