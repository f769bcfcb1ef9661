// The main menu scene: start-up of the managers and the save files on every entry, and the exit path's
// release of the managers.
#include "app/CMainMenuScene.h"

#include "app/CMainMenuLayer.h"
#include "app/DeviceConfig.h"
#include "data/CConfigurationManager.h"
#include "data/CDataManager.h"
#include "data/CFileEasy.h"
#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "data/CSoundManager.h"
#include "data/CVibrationManager.h"
#include "engine/core/Log.h"

namespace {

// The save files a first start copies from the resources into the writable directory.
const char* const kWritableFiles[] = {"SceneData.df",    "ValueData_0.dat", "ValueData_1.dat",
                                      "ValueData_2.dat", "ValueData_3.dat", "ValueData_4.dat",
                                      "ValueData_5.dat", "Config.dat"};

}  // namespace

CMainMenuScene::CMainMenuScene(bool withMenu)
    : CSceneBase("MainMenu", 1280, 720, false), m_bWithMenu(withMenu) {}

bool CMainMenuScene::init() {
    lf::Log(lf::LogLevel::Debug, "MainMenuScene init()");
    if (!CSceneBase::init()) return false;

    // Creating the data manager reads the slot summaries; creating the configuration manager reads
    // and applies the settings. Both happen before the copies below, so a first start begins with
    // empty slots and every setting on.
    m_pDeviceConfig = DeviceConfig::GetInstance();
    m_pDataManager = CDataManager::getInstance();
    m_pItemInfoManager = CItemInfoManager::getInstance();
    m_pSceneInfoManager = CSceneInfoManager::getInstance();
    m_pSoundManager = CSoundManager::getInstance();
    m_pVibrationManager = CVibrationManager::getInstance();
    m_pConfigurationManager = CConfigurationManager::getInstance();

    // Re-read on every entry: the options screen may have changed them.
    m_pConfigurationManager->loadConfigFile();

    CFileEasy::RemoveLeftoverTemporaries();
    for (const char* file : kWritableFiles) m_pDataManager->checkWritableFile(file);

    // Loaded on every entry; the catalogs append and every lookup takes the first match.
    m_pItemInfoManager->loadXMLFile("ItemInfo.xml");
    m_pSceneInfoManager->loadXMLFile("SceneInfo.xml");
    if (!m_bWithMenu) return true;

    m_pMainMenuLayer = new CMainMenuLayer(this);
    AddLayer(m_pMainMenuLayer, 2);
    m_pMainMenuLayer->setVisible(true);
    return true;
}

void CMainMenuScene::applicationExit() {
    CConfigurationManager::saveChangedSettings();
    DeviceConfig::freeInstance();
    CDataManager::freeInstance();
    CItemInfoManager::freeInstance();
    CSceneInfoManager::freeInstance();
    CSoundManager::freeInstance();
    CConfigurationManager::freeInstance();
    CVibrationManager::freeInstance();
}
