// The settings life cycle: "Config.dat" to the managers at creation and on every main menu entry,
// the managers back to "Config.dat" when the options screen closes.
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
}

void CConfigurationManager::saveConfigFile() {
    CDataManager::getInstance()->saveConfiguration(
        {static_cast<std::uint8_t>(m_pSoundManager->isEnableBGM()),
         static_cast<std::uint8_t>(m_pSoundManager->isEnableSound()),
         static_cast<std::uint8_t>(m_pVibrationManager->isEnableVibration())});
}
