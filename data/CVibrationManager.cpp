// The vibration manager: the player's vibration switch in front of the host bridge.
#include "data/CVibrationManager.h"

#include "app/DeviceConfig.h"

CVibrationManager* CVibrationManager::s_pInstance = nullptr;

CVibrationManager* CVibrationManager::getInstance() {
    if (!s_pInstance) s_pInstance = new CVibrationManager();
    return s_pInstance;
}

void CVibrationManager::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

CVibrationManager::CVibrationManager() : m_pDeviceConfig(DeviceConfig::GetInstance()) {}

void CVibrationManager::playVibration(int code) {
    if (m_bVibration) m_pDeviceConfig->SetStatus(code);
}
