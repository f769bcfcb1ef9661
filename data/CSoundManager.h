// CSoundManager: the calls through which every screen plays music and effects, and the player's music
// and effect switches. Music is muted by volume (playOffBGM), effects by the effect volume
// (enableEffect); the switches are mirrored into the running script layer when there is one.
#pragma once

#include <string>

class CSoundManager {
public:
    static CSoundManager* getInstance();
    static void freeInstance();

    // Plays whatever the effect switch says; a switched-off effect plays at volume 0.
    void playEffectSound(const char* file, bool loop);
    unsigned playEffectSoundReturnID(const char* file, bool loop);
    void playBGM(const char* file, bool loop);

    // Stores the music switch; the volume is left to playOnBGM/playOffBGM.
    void enableBGM(bool on);
    // Stores the effect switch, sets the effect volume to 1 or 0 and tells the script layer.
    void enableEffect(bool on);
    bool isEnableBGM() const { return m_bBGM; }
    bool isEnableSound() const { return m_bEffect; }

    void stopEffectSound();
    void stopEffectSound(unsigned id);
    void stopBGM();
    // The script layer's music switch off and on.
    void pauseBGM();
    void resumeBGM();
    void pauseEffectSound();
    void resumeEffectSound();
    // Music volume 1 (or 0) and the script layer's music switch on (or off); logs "NULL" outside play.
    void playOnBGM();
    void playOffBGM();
    // The music file the script started last.
    std::string getPlayBackgroundMusicFile() const;

private:
    CSoundManager();
    static CSoundManager* s_pInstance;
    bool m_bEffect = false;  // sound effects enabled
    bool m_bBGM = false;     // background music enabled
};
