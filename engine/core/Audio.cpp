// The audio facade: clamps volumes, forwards to the backend and reports every operation.
#include "Audio.h"

#include <algorithm>

#include "FileUtils.h"
#include "Log.h"

namespace lf {
namespace {

// Enough for every format's mark below.
constexpr std::size_t kSoundHead = 32;

// Whether the first bytes are those of a format the mixer reads, judged as it judges them.
bool LooksLikeSound(std::string_view head) {
    auto at = [&head](std::size_t offset, std::string_view mark) {
        return head.substr(offset, mark.size()) == mark;
    };
    // RIFF and FORM are containers shared with other kinds of file, so the type after the tag must
    // match too. It sits at offset 8, past the 4-byte tag and a 4-byte length: "RIFF", length,
    // "WAVE" passes, while a RIFF video does not.
    if (at(0, "RIFF") && (at(8, "WAVE") || at(8, "RMID"))) return true;
    if (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC") || at(8, "8SVX"))) return true;
    // These marks stand at offset 0. The longest has 19 characters, so it fits in the kSoundHead
    // bytes, and a head shorter than a mark compares unequal.
    for (std::string_view mark : {"OggS", "fLaC", "ID3", "MThd", "Creative Voice File"})
        if (at(0, mark)) return true;
    // An MPEG audio frame without a tag starts with its 11-bit sync.
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

}  // namespace

std::optional<std::string> ReadSoundFile(const std::string& file, bool whole) {
    FileUtils* files = FileUtils::getInstance();
    FileStatus status = FileStatus::Read;
    // Both branches fill status when they fail, and the warnings below depend on it. With whole
    // false the caller gets at most kSoundHead bytes, enough to judge the format but not to play
    // it.
    std::optional<std::string> bytes =
        whole ? files->getFileData(file, ResourceKind::Sound, &status)
              : files->getFileHead(file, ResourceKind::Sound, kSoundHead, &status);
    if (!bytes) {
        if (status == FileStatus::Missing) {
            Log(LogLevel::Warning, "Audio: cannot find %s", file.c_str());
        } else {
            Log(LogLevel::Warning, "Audio: cannot read %s: %s", file.c_str(),
                FileStatusText(status, ResourceSizeLimit(ResourceKind::Sound)).c_str());
        }
        return std::nullopt;
    }
    // Emptiness is tested first, because an empty head would also fail the format test and be
    // reported as the wrong problem. The view is cut to kSoundHead so that a whole read and a head
    // read of the same file get the same verdict.
    const char* problem = bytes->empty() ? "the file is empty"
                          : !LooksLikeSound(std::string_view(*bytes).substr(0, kSoundHead))
                              ? "not a sound file"
                              : nullptr;
    if (problem != nullptr) {
        Log(LogLevel::Warning, "Audio: cannot play %s: %s", file.c_str(), problem);
        return std::nullopt;
    }
    return bytes;
}

AudioEngine* AudioEngine::getInstance() {
    // Created on first use and never deleted, so calls made during static destruction still find
    // it.
    static AudioEngine* engine = new AudioEngine();
    return engine;
}

void AudioEngine::notify(AudioOp op) const {
    if (observer_) observer_(op);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The backend acts before the observer hears of it, here and in the methods below. The
    // observer is told of the request, even when no backend is set or the file could not be
    // played.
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
    // The clamped value is what gets stored, forwarded and reported: 1.7 becomes 1 and -0.2
    // becomes 0. It is kept without a backend too, so the getter still answers.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setMusicVolume(musicVolume_);
    notify({"music-volume", "", false, musicVolume_, 0});
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_ && backend_->isMusicPlaying();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    // Without a backend the id is 0, the same answer as for an effect that could not be played.
    // The observer sees that id before the caller receives it.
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

// Unlike the other operations this one sends no notification. The volumes are reset only in the
// engine, with no setter call to the backend, and both the backend pointer and the observer stay
// installed.
void AudioEngine::end() {
    if (backend_) backend_->shutdown();
    musicVolume_ = 1;
    effectsVolume_ = 1;
}

}  // namespace lf
