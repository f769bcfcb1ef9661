// The main menu scene: the scene the logo scene hands over to and to which every path out of play
// returns. Entering it sets up the long-lived managers, makes sure the writable save files exist,
// re-reads the settings and loads the item and scene catalogs; leaving the game frees the managers.
#pragma once

#include "framework/CSceneBase.h"

class CConfigurationManager;
class CDataManager;
class CItemInfoManager;
class CMainMenuLayer;
class CSceneInfoManager;
class CSoundManager;
class CVibrationManager;
class DeviceConfig;

class CMainMenuScene : public CSceneBase {
public:
    // `withMenu` false: the start-up work only, without the title and its music, host codes and daily
    // check (the player's direct start into a script).
    explicit CMainMenuScene(bool withMenu = true);

    bool init() override;
    // Frees the singletons when the player leaves the game (the inventory is not among them).
    static void applicationExit();

    CMainMenuLayer* GetMainMenuLayer() const { return m_pMainMenuLayer; }

private:
    bool m_bWithMenu;
    CMainMenuLayer* m_pMainMenuLayer = nullptr;  // child
    // The singletons, borrowed: they own themselves until applicationExit().
    DeviceConfig* m_pDeviceConfig = nullptr;
    CDataManager* m_pDataManager = nullptr;
    CItemInfoManager* m_pItemInfoManager = nullptr;
    CSceneInfoManager* m_pSceneInfoManager = nullptr;
    CSoundManager* m_pSoundManager = nullptr;
    CConfigurationManager* m_pConfigurationManager = nullptr;
    CVibrationManager* m_pVibrationManager = nullptr;
};
