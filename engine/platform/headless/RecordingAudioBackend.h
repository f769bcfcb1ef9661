// The headless audio backend: plays nothing and remembers everything, so tests can read what plays,
// whether it loops, at which volume, and which effect ids were stopped. Like the mixer, it logs a sound
// file that is missing or is no sound.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Audio.h"

namespace lf {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Effect {
        std::string file;
        bool loop = false;
        bool stopped = false;
        bool paused = false;
    };

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    void shutdown() override;

    // Last music started ("" before any), whether it loops, is playing, is paused.
    const std::string& music() const { return music_; }
    bool musicLoops() const { return musicLoop_; }
    bool musicPaused() const { return musicPaused_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    // Every effect ever played, by id (ids start at 1).
    const std::map<unsigned, Effect>& effects() const { return effects_; }
    // Ids not stopped, in order.
    std::vector<unsigned> playingEffects() const;
    // Ids stopped one by one with stopEffect, in order.
    const std::vector<unsigned>& stoppedIds() const { return stoppedIds_; }
    const std::set<std::string>& preloaded() const { return preloaded_; }
    // Every call in order, named as AudioEngine's observer names them.
    const std::vector<AudioOp>& ops() const { return ops_; }
    int countOps(std::string_view op) const;
    bool wasShutDown() const { return shutDown_; }
    // Forgets everything (ids start at 1 again).
    void clear();

private:
    // Looks at the file's first bytes, as the mixer would before playing it, so that a missing or broken
    // sound is logged headless too; a good file is looked at once.
    void check(const std::string& file);
    std::set<std::string> sounds_;  // files found to be sounds
    std::string music_;
    bool musicLoop_ = false, musicPlaying_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::map<unsigned, Effect> effects_;
    std::vector<unsigned> stoppedIds_;
    std::set<std::string> preloaded_;
    std::vector<AudioOp> ops_;
    unsigned nextId_ = 1;
    bool shutDown_ = false;
};

}  // namespace lf
