// The recording audio backend: keeps the state a real mixer would have, and the list of calls.
#include "RecordingAudioBackend.h"

#include <algorithm>

namespace lf {

void RecordingAudioBackend::check(const std::string& file) {
    if (sounds_.count(file) == 0 && ReadSoundFile(file, false)) sounds_.insert(file);
}

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    check(file);
    music_ = file;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    ops_.push_back({"music-play", file, loop, 0, 0});
}

void RecordingAudioBackend::stopMusic(bool) {
    musicPlaying_ = false;
    musicPaused_ = false;
    ops_.push_back({"music-stop", "", false, 0, 0});
}

void RecordingAudioBackend::pauseMusic() {
    if (musicPlaying_) musicPaused_ = true;
    ops_.push_back({"music-pause", "", false, 0, 0});
}

void RecordingAudioBackend::resumeMusic() {
    musicPaused_ = false;
    ops_.push_back({"music-resume", "", false, 0, 0});
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    ops_.push_back({"music-volume", "", false, volume, 0});
}

unsigned RecordingAudioBackend::playEffect(const std::string& file, bool loop) {
    check(file);
    unsigned id = nextId_++;
    effects_[id] = Effect{file, loop, false, false};
    ops_.push_back({"effect-play", file, loop, 0, id});
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    if (auto it = effects_.find(id); it != effects_.end() && !it->second.stopped) it->second.stopped = true;
    stoppedIds_.push_back(id);
    ops_.push_back({"effect-stop", "", false, 0, id});
}

void RecordingAudioBackend::stopAllEffects() {
    for (auto& [id, effect] : effects_) effect.stopped = true;
    ops_.push_back({"effect-stop-all", "", false, 0, 0});
}

void RecordingAudioBackend::pauseAllEffects() {
    for (auto& [id, effect] : effects_)
        if (!effect.stopped) effect.paused = true;
    ops_.push_back({"effect-pause-all", "", false, 0, 0});
}

void RecordingAudioBackend::resumeAllEffects() {
    for (auto& [id, effect] : effects_) effect.paused = false;
    ops_.push_back({"effect-resume-all", "", false, 0, 0});
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    check(file);
    preloaded_.insert(file);
    ops_.push_back({"preload", file, false, 0, 0});
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    preloaded_.erase(file);
    ops_.push_back({"unload", file, false, 0, 0});
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    ops_.push_back({"effect-volume", "", false, volume, 0});
}

void RecordingAudioBackend::shutdown() {
    musicPlaying_ = false;
    musicPaused_ = false;
    for (auto& [id, effect] : effects_) effect.stopped = true;
    preloaded_.clear();
    shutDown_ = true;
}

std::vector<unsigned> RecordingAudioBackend::playingEffects() const {
    std::vector<unsigned> ids;
    for (const auto& [id, effect] : effects_)
        if (!effect.stopped) ids.push_back(id);
    return ids;
}

int RecordingAudioBackend::countOps(std::string_view op) const {
    return int(std::count_if(ops_.begin(), ops_.end(), [&](const AudioOp& o) { return o.op == op; }));
}

void RecordingAudioBackend::clear() {
    *this = RecordingAudioBackend();
}

}  // namespace lf
