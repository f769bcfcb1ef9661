// CConfigurationManager: loads the player's three settings from "Config.dat", applies them to the
// sound and vibration managers, and saves them back when the options screen closes.
#pragma once

class CSoundManager;
class CVibrationManager;

class CConfigurationManager {
public:
    static CConfigurationManager* getInstance();
    static void freeInstance();

    // Reads the settings and applies them: music, then effects, then vibration.
    void loadConfigFile();
    void saveConfigFile();
    CSoundManager* SoundManager() const { return m_pSoundManager; }
    CVibrationManager* VibrationManager() const { return m_pVibrationManager; }

private:
    CConfigurationManager();
    static CConfigurationManager* s_pInstance;
    CSoundManager* m_pSoundManager;          // borrowed
    CVibrationManager* m_pVibrationManager;  // borrowed
};
