// The sound manager: a thin layer over the engine's audio facility that also keeps the script
// layer's music and effect switches in step with the player's settings.
#include "data/CSoundManager.h"

#include "data/ScriptAccess.h"
#include "engine/core/Audio.h"
#include "engine/core/Log.h"

using lf::AudioEngine;
using lf_data::RunningScript;

// Passes play, stop and volume calls to the audio engine and forwards switch changes to the script
// while one is running. The two stored flags block nothing here: play calls go through whatever
// they say, and silence comes from volume 0. Switching music takes two calls, enableBGM for the
// flag and playOnBGM or playOffBGM for the sound, while enableEffect does both for effects.
CSoundManager* CSoundManager::s_pInstance = nullptr;

CSoundManager* CSoundManager::getInstance() {
    if (!s_pInstance) s_pInstance = new CSoundManager();
    return s_pInstance;
}

void CSoundManager::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

CSoundManager::CSoundManager() {
    AudioEngine::getInstance();
}

void CSoundManager::playEffectSound(const char* file, bool loop) {
    // The id is dropped, so a looping effect started this way can be ended here only by stopping
    // all effects.
    playEffectSoundReturnID(file, loop);
}

unsigned CSoundManager::playEffectSoundReturnID(const char* file, bool loop) {
    return AudioEngine::getInstance()->playEffect(file, loop);
}

void CSoundManager::playBGM(const char* file, bool loop) {
    AudioEngine::getInstance()->playBackgroundMusic(file, loop);
}

void CSoundManager::enableBGM(bool on) {
    lf::Log(lf::LogLevel::Debug, "SoundManager enableBGM %d", on);
    m_bBGM = on;
}

void CSoundManager::enableEffect(bool on) {
    lf::Log(lf::LogLevel::Debug, "SoundManager enableEffect %d", on);
    m_bEffect = on;
    AudioEngine::getInstance()->setEffectsVolume(on ? 1.0f : 0.0f);
    // Outside play only the flag and the volume change; isEnableSound still reports the choice.
    if (lf_data::ScriptSeam* script = RunningScript()) script->SetEffectOnOff(on);
}

void CSoundManager::stopEffectSound() {
    AudioEngine::getInstance()->stopAllEffects();
}

void CSoundManager::stopEffectSound(unsigned id) {
    AudioEngine::getInstance()->stopEffect(id);
}

void CSoundManager::stopBGM() {
    AudioEngine::getInstance()->stopBackgroundMusic();
}

// Neither the engine nor m_bBGM is touched, so the player's stored choice survives a pause.
void CSoundManager::pauseBGM() {
    if (lf_data::ScriptSeam* script = RunningScript()) script->SetSoundOnOff(false);
}

void CSoundManager::resumeBGM() {
    if (lf_data::ScriptSeam* script = RunningScript()) script->SetSoundOnOff(true);
}

void CSoundManager::pauseEffectSound() {
    AudioEngine::getInstance()->pauseAllEffects();
}

void CSoundManager::resumeEffectSound() {
    AudioEngine::getInstance()->resumeAllEffects();
}

void CSoundManager::playOnBGM() {
    AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
    if (lf_data::ScriptSeam* script = RunningScript()) {
        script->SetSoundOnOff(true);
    } else {
        lf::Log(lf::LogLevel::Debug, "NULL");
    }
}

// The music is muted, not stopped, so playOnBGM makes it audible again without a new playBGM call.
void CSoundManager::playOffBGM() {
    AudioEngine::getInstance()->setBackgroundMusicVolume(0.0f);
    if (lf_data::ScriptSeam* script = RunningScript()) {
        script->SetSoundOnOff(false);
    } else {
        lf::Log(lf::LogLevel::Debug, "NULL");
    }
}

// Gives an empty string when no script seam is set.
std::string CSoundManager::getPlayBackgroundMusicFile() const {
    // The file is process-wide script state, so it is known even between two play scenes.
    return lf_data::BackgroundMusicFile();
}
