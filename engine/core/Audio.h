// The audio facility: one background-music channel and sound effects. The facade forwards every call
// to the installed AudioBackend (SDL_mixer, or the recording backend headless) and tells an observer
// about each operation. File names are resource names; the backend resolves them through FileUtils. A
// sound that cannot be played is logged by the backend, never fatal.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lf {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual bool isMusicPlaying() const = 0;
    // A non-zero id (0 when nothing could be played).
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // Stops everything and frees the loaded sounds.
    virtual void shutdown() = 0;
};

// One operation as the observer sees it. op is one of: music-play, music-stop, music-pause,
// music-resume, music-volume, effect-play, effect-stop, effect-stop-all, effect-pause-all,
// effect-resume-all, effect-volume, preload, unload.
struct AudioOp {
    std::string op;
    std::string file;   // for plays, preload, unload
    bool loop = false;  // for plays
    float volume = 0;   // for volume changes
    unsigned id = 0;    // effect-play: the id returned; effect-stop: the id stopped
};

// The bytes of the sound resource `file` (only its first bytes, which tell its format, unless `whole`),
// or nullopt after one warning that names the file and says why: not found ("Audio: cannot find F"),
// not a regular file, over the sound size limit, empty, or starting as no sound format the mixer reads
// (WAV, AIFF, Ogg, FLAC, MP3, MIDI, VOC). Both backends read sounds through it, so a headless run
// reports what a window reports.
std::optional<std::string> ReadSoundFile(const std::string& file, bool whole);

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // The backend is borrowed; null makes every call do nothing but notify.
    void setBackend(AudioBackend* backend) { backend_ = backend; }
    AudioBackend* getBackend() const { return backend_; }
    void setObserver(std::function<void(const AudioOp&)> observer) { observer_ = std::move(observer); }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const;

    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Shuts the backend down (the application object's end); volumes go back to 1.
    void end();

private:
    void notify(AudioOp op) const;
    AudioBackend* backend_ = nullptr;
    std::function<void(const AudioOp&)> observer_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace lf
