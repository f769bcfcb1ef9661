// The audio facade: clamps volumes, forwards to the backend and reports every operation.
#include "Audio.h"

#include <algorithm>

namespace lf {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* engine = new AudioEngine();
    return engine;
}

void AudioEngine::notify(AudioOp op) const {
    if (observer_) observer_(op);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (backend_) backend_->playMusic(file, loop);
    notify({"music-play", file, loop, 0, 0});
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (backend_) backend_->stopMusic(releaseData);
    notify({"music-stop", "", false, 0, 0});
}

void AudioEngine::pauseBackgroundMusic() {
    if (backend_) backend_->pauseMusic();
    notify({"music-pause", "", false, 0, 0});
}

void AudioEngine::resumeBackgroundMusic() {
    if (backend_) backend_->resumeMusic();
    notify({"music-resume", "", false, 0, 0});
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setMusicVolume(musicVolume_);
    notify({"music-volume", "", false, musicVolume_, 0});
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_ && backend_->isMusicPlaying();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    unsigned id = backend_ ? backend_->playEffect(file, loop) : 0;
    notify({"effect-play", file, loop, 0, id});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (backend_) backend_->stopEffect(id);
    notify({"effect-stop", "", false, 0, id});
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
    notify({"effect-stop-all", "", false, 0, 0});
}

void AudioEngine::pauseAllEffects() {
    if (backend_) backend_->pauseAllEffects();
    notify({"effect-pause-all", "", false, 0, 0});
}

void AudioEngine::resumeAllEffects() {
    if (backend_) backend_->resumeAllEffects();
    notify({"effect-resume-all", "", false, 0, 0});
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (backend_) backend_->preloadEffect(file);
    notify({"preload", file, false, 0, 0});
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (backend_) backend_->unloadEffect(file);
    notify({"unload", file, false, 0, 0});
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
    notify({"effect-volume", "", false, effectsVolume_, 0});
}

void AudioEngine::end() {
    if (backend_) backend_->shutdown();
    musicVolume_ = 1;
    effectsVolume_ = 1;
}

}  // namespace lf
