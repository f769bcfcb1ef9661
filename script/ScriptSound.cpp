// The sound commands of the script language: background music with its fade-in, effects (looping ones
// remembered by file so they can be stopped or restarted) and voice lines, each gated by its switch.
// Music fades go through the layer's own music volume fade, so a fade-out ends by stopping the music.
#include "engine/core/Audio.h"
#include "script/CScriptLayer.h"

namespace {

lf::AudioEngine* Audio() {
    return lf::AudioEngine::getInstance();
}

}  // namespace

void CScriptLayer::StopVoiceLine() {
    if (g_iVoiceIndex != 0) {
        Audio()->stopEffect(g_iVoiceIndex);
        g_iVoiceIndex = 0;
    }
}

float CScriptLayer::OnMusic(const ScriptEvent& event, bool timed) {
    const std::string file = GetResourceFile(ScriptArgText(event, 1));
    // The music a script started last keeps playing undisturbed, without even a fade.
    if (file == g_strBackGoundMusicFile) return 0;
    SetCurrentMusicVolume(0);
    Audio()->setBackgroundMusicVolume(0);
    if (ScriptArgFlag(event, 3, 'n')) {
        Audio()->playBackgroundMusic(file, false);  // a one-shot tune is not remembered
    } else {
        Audio()->playBackgroundMusic(file, true);
        g_strBackGoundMusicFile = file;
    }
    // With music switched off it plays at volume 0, so switching on later makes it heard.
    if (g_bSound) SetSoundVolume(1.0f, ScriptArgSeconds(event, 2, timed));
    return 0;
}

float CScriptLayer::OnMusicOff(const ScriptEvent& event, bool timed) {
    g_strBackGoundMusicFile.clear();
    SetSoundVolume(0.0f, ScriptArgSeconds(event, 1, timed));  // the music stops when the fade ends
    return 0;
}

float CScriptLayer::OnEffect(const ScriptEvent& event, bool /*timed*/) {
    if (!g_bEffect) return 0;
    const std::string& written = ScriptArgText(event, 1);
    // A looping effect asked for again is restarted, not doubled.
    if (auto it = g_mapEffect.find(written); it != g_mapEffect.end()) {
        Audio()->stopEffect(it->second);
        g_mapEffect.erase(it);
    }
    const bool loop = ScriptArgFlag(event, 2, 'y');
    const unsigned id = Audio()->playEffect(GetResourceFile(written), loop);
    if (loop) g_mapEffect[written] = id;
    return 0;
}

float CScriptLayer::OnEffectOff(const ScriptEvent& event, bool /*timed*/) {
    if (auto it = g_mapEffect.find(ScriptArgText(event, 1)); it != g_mapEffect.end()) {
        Audio()->stopEffect(it->second);
        g_mapEffect.erase(it);
    }
    return 0;
}

float CScriptLayer::OnVoice(const ScriptEvent& event, bool /*timed*/) {
    if (!g_bVoicePlay) return 0;
    StopVoiceLine();  // a new line cuts the one still speaking
    g_iVoiceIndex = Audio()->playEffect(GetResourceFile(ScriptArgText(event, 1)), false);
    return 0;
}

float CScriptLayer::OnVoiceOff(const ScriptEvent& /*event*/, bool /*timed*/) {
    StopVoiceLine();
    return 0;
}
