// The settings life cycle: "Config.dat" to the managers at creation and on every main menu entry,
// the managers back to "Config.dat" when the options screen closes and, if they changed, at every way
// out of the game.
#include "data/CConfigurationManager.h"

#include "data/CDataManager.h"
#include "data/CSoundManager.h"
#include "data/CVibrationManager.h"

CConfigurationManager* CConfigurationManager::s_pInstance = nullptr;

CConfigurationManager* CConfigurationManager::getInstance() {
    if (!s_pInstance) s_pInstance = new CConfigurationManager();
    return s_pInstance;
}

void CConfigurationManager::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

CConfigurationManager::CConfigurationManager()
    : m_pSoundManager(CSoundManager::getInstance()), m_pVibrationManager(CVibrationManager::getInstance()) {
    loadConfigFile();
}

void CConfigurationManager::loadConfigFile() {
    const ConfigFlag flags = ConfigFlag::unpack(CDataManager::getInstance()->loadConfiguration());
    m_pSoundManager->enableBGM(flags.music != 0);
    m_pSoundManager->enableEffect(flags.effect != 0);
    m_pVibrationManager->enableVibration(flags.vibration != 0);
    m_stored = current();
}

ConfigFlag CConfigurationManager::current() const {
    return {static_cast<std::uint8_t>(m_pSoundManager->isEnableBGM()),
            static_cast<std::uint8_t>(m_pSoundManager->isEnableSound()),
            static_cast<std::uint8_t>(m_pVibrationManager->isEnableVibration())};
}

void CConfigurationManager::saveConfigFile() {
    const ConfigFlag flags = current();
    // A write that failed leaves them changed, so the next way out tries again.
    if (CDataManager::getInstance()->saveConfiguration(flags)) m_stored = flags;
}

void CConfigurationManager::saveChangedSettings() {
    if (s_pInstance != nullptr && s_pInstance->current().pack() != s_pInstance->m_stored.pack())
        s_pInstance->saveConfigFile();
}
