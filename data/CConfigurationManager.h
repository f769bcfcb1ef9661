// CConfigurationManager: loads the player's three settings from "Config.dat", applies them to the
// sound and vibration managers, and saves them back when the options screen closes, and when the game
// goes to the background or closes if they changed since.
#pragma once

#include "data/ConfigFlag.h"

class CSoundManager;
class CVibrationManager;

class CConfigurationManager {
public:
    static CConfigurationManager* getInstance();
    static void freeInstance();

    // Reads the settings and applies them: music, then effects, then vibration.
    void loadConfigFile();
    void saveConfigFile();
    // Writes the settings when they differ from what "Config.dat" was last read or written with: at
    // every way out of the game (the exit question, the background, a closed window), so that a change
    // made while the options screen is open is not lost. Does nothing without an instance.
    static void saveChangedSettings();
    CSoundManager* SoundManager() const { return m_pSoundManager; }
    CVibrationManager* VibrationManager() const { return m_pVibrationManager; }

private:
    CConfigurationManager();
    static CConfigurationManager* s_pInstance;
    CSoundManager* m_pSoundManager;          // borrowed
    CVibrationManager* m_pVibrationManager;  // borrowed
    ConfigFlag m_stored;                     // what "Config.dat" holds as far as this manager knows
    ConfigFlag current() const;
};
