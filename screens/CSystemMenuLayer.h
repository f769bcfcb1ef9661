// The in-game menu panel that slides in from the right when the control layer's system-menu button is
// pressed: save, load, settings, back to the main menu, close. While it is open the menu music plays in
// place of the script's, which starts again from its beginning when the menu closes.
#pragma once

#include <string>

#include "framework/CLayerBase.h"

namespace lf {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace lf

class CHistory;
class COptionLayer;
class CPlayContext;
class CSaveLoadLayer;
class CSoundManager;

class CSystemMenuLayer : public CLayerBase {
public:
    static constexpr int kTag = 1001;
    static constexpr float kSlideSeconds = 0.1f;

    // Over the play of `play`, taking its control layer's touch while it shows.
    explicit CSystemMenuLayer(CPlayContext& play);

    bool init() override;
    // The layer's and its buttons' touch.
    void setTouchEnabled(bool on) override;
    void showSystemMenu();
    void hideSystemMenu();
    void invisibleSystemMenu();
    void onClickClose(lf::Ref* sender);
    // The back key presses the close button.
    void OnBackKey() override { onClickClose(nullptr); }
    void onClickSave(lf::Ref* sender);
    void onClickLoad(lf::Ref* sender);
    void onClickConfiguration(lf::Ref* sender);
    void onClickMainMenu(lf::Ref* sender);
    // The history screen, created on first use. Offered to story authors only: the sixth button and the
    // key H while this menu is open, both in author mode.
    void onClickEditScene(lf::Ref* sender);
    void keyPressed(const std::string& name) override;

    lf::Menu* GetMenu() const { return m_pMenu; }
    lf::MenuItemImage* GetSaveButton() const { return m_pSaveButton; }
    lf::MenuItemImage* GetLoadButton() const { return m_pLoadButton; }
    lf::MenuItemImage* GetConfigurationButton() const { return m_pConfigurationButton; }
    lf::MenuItemImage* GetMainMenuButton() const { return m_pMainMenuButton; }
    lf::MenuItemImage* GetCloseButton() const { return m_pCloseButton; }
    // Null outside author mode.
    lf::MenuItemImage* GetHistoryButton() const { return m_pHistoryButton; }
    lf::Sprite* GetPanel() const { return m_pPanel; }
    COptionLayer* GetOptionLayer() const { return m_pOptionLayer; }
    CSaveLoadLayer* GetSaveLoadLayer() const { return m_pSaveLoadLayer; }
    CHistory* GetHistory() const { return m_pHistory; }
    const std::string& GetResumeMusic() const { return m_strResumeMusic; }

private:
    // The save and load screen, created on first use, shown in `mode`.
    void showSaveLoad(int mode);

    CPlayContext& m_play;                                 // the play scene, which outlives it
    COptionLayer* m_pOptionLayer = nullptr;               // child, created on first use
    CSaveLoadLayer* m_pSaveLoadLayer = nullptr;           // child, created on first use
    CHistory* m_pHistory = nullptr;                       // child, created on first use
    lf::Menu* m_pMenu = nullptr;                          // child, z 5
    lf::MenuItemImage* m_pSaveButton = nullptr;           // in the menu
    lf::MenuItemImage* m_pLoadButton = nullptr;           // in the menu
    lf::MenuItemImage* m_pConfigurationButton = nullptr;  // in the menu
    lf::MenuItemImage* m_pMainMenuButton = nullptr;       // in the menu
    lf::MenuItemImage* m_pCloseButton = nullptr;          // in the menu
    lf::MenuItemImage* m_pHistoryButton = nullptr;        // in the menu, in author mode only
    lf::Sprite* m_pPanel = nullptr;                       // child, z 4
    lf::Sprite* m_pShadow = nullptr;                      // child, z 3
    CSoundManager* m_pSoundManager = nullptr;             // the sound singleton
    std::string m_strResumeMusic;                         // the script's music when the menu opened
};
