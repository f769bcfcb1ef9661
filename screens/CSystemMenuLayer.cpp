// The system menu: its slide in and out, the music it swaps, and the screens it opens.
#include "screens/CSystemMenuLayer.h"

#include "data/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "framework/AuthorMode.h"
#include "framework/SceneSwitch.h"
#include "framework/SetPos.h"
#include "screens/CHistory.h"
#include "screens/COptionLayer.h"
#include "screens/CPlayContext.h"
#include "screens/CSaveLoadLayer.h"
#include "screens/ScreenParts.h"

namespace {

// The menu travels 490 and so does the panel on closing, from 1035 to 1525, which keeps buttons
// and panel together as they leave. On opening the panel starts from 1280 instead, so it covers
// 245 in the time the menu covers its full 490.
constexpr float kPanelShownX = 1035, kPanelHiddenX = 1525, kPanelStartX = 1280;
constexpr float kMenuHiddenX = 490;

lf::MenuItemImage* MenuButton(const char* normal, const char* selected, float x, float y,
                              lf::MenuItem::Callback callback) {
    lf::MenuItemImage* item = lf::MenuItemImage::create(normal, selected, std::move(callback));
    SetPos(item, x, y);
    return item;
}

}  // namespace

CSystemMenuLayer::CSystemMenuLayer(CPlayContext& play) : CLayerBase("SystemMenu"), m_play(play) {
    setTag(kTag);
    setPosition(0, 0);
}

// Must succeed before the menu is shown, hidden or clicked: the sound manager, menu and panel
// pointers are null until then, and those methods use them unchecked.
bool CSystemMenuLayer::init() {
    if (!CLayerBase::init()) return false;
    lf::Log("CSystemMenu Layer init()");
    m_pSoundManager = CSoundManager::getInstance();
    m_pSaveButton = MenuButton("menu_btn_save_n.png", "menu_btn_save_c.png", 790, 150,
                               [this](lf::Ref* sender) { onClickSave(sender); });
    m_pLoadButton = MenuButton("menu_btn_load_n.png", "menu_btn_load_c.png", 790, 250,
                               [this](lf::Ref* sender) { onClickLoad(sender); });
    m_pConfigurationButton = MenuButton("menu_btn_config_n.png", "menu_btn_config_c.png", 790, 350,
                                        [this](lf::Ref* sender) { onClickConfiguration(sender); });
    m_pMainMenuButton = MenuButton("menu_btn_main_n.png", "menu_btn_main_c.png", 790, 450,
                                   [this](lf::Ref* sender) { onClickMainMenu(sender); });
    m_pCloseButton = MenuButton("system_button_back_out.png", "system_button_back_in.png", 1191, 15,
                                [this](lf::Ref* sender) { onClickClose(sender); });
    m_pMenu = lf::Menu::create();
    for (lf::MenuItemImage* button :
         {m_pSaveButton, m_pLoadButton, m_pConfigurationButton, m_pMainMenuButton, m_pCloseButton})
        m_pMenu->addChild(button, 15);
    if (lf::isAuthorMode()) {
        m_pHistoryButton = MenuButton("menu_btn_history_n.png", "menu_btn_history_c.png", 790, 550,
                                      [this](lf::Ref* sender) { onClickEditScene(sender); });
        m_pMenu->addChild(m_pHistoryButton, 15);
    }
    // Nothing in this class turns the keypad off again when the menu hides, so keyPressed has to
    // check the menu's state itself.
    setKeypadEnabled(true);
    addChild(m_pMenu, 5);
    m_pPanel = PictureOrEmpty("menu_img_bakground.png");
    // The slides replace this x, but they read the y back from the panel, so the height set here
    // is the one it keeps.
    SetPos(m_pPanel, 790, 0);
    addChild(m_pPanel, 4);
    m_pShadow = PictureOrEmpty("common_img_shadow.png");
    SetPos(m_pShadow, 0, 0);
    addChild(m_pShadow, 3);

    // Hidden as hideSystemMenu leaves it, so that the first opening slides in like every other.
    m_pPanel->setPositionX(kPanelHiddenX);
    m_pMenu->setPosition(kMenuHiddenX, 0);
    setTouchEnabled(false);
    invisibleSystemMenu();
    return true;
}

void CSystemMenuLayer::setTouchEnabled(bool on) {
    CLayerBase::setTouchEnabled(on);
    // The menu takes touches separately from the layer, so both are switched together. The check
    // allows a call before init has created the menu.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(on);
}

void CSystemMenuLayer::showSystemMenu() {
    using namespace lf;
    m_pSoundManager->stopEffectSound();
    m_pSoundManager->playEffectSound("fxs_playView_openMenu.wav", false);
    if (m_pSoundManager->isEnableBGM()) {
        m_pSoundManager->playOnBGM();
    } else {
        m_pSoundManager->playOffBGM();
    }
    // Taken before the menu track starts, because hideSystemMenu hands this name back to playBGM.
    m_strResumeMusic = m_pSoundManager->getPlayBackgroundMusicFile();
    m_pSoundManager->playBGM("bgm_menuView.ogg", true);
    // Paired with the CloseScreen in hideSystemMenu; each opening needs its closing.
    OpenScreen(m_play.playControls());
    setVisible(true);
    setTouchEnabled(true);
    m_pPanel->stopAllActions();
    // Also cancels a closing slide still under way. Its last step hides the layer, so a menu
    // reopened 0.05 s after closing would otherwise vanish another 0.05 s later.
    m_pMenu->stopAllActions();
    m_pPanel->setPositionX(kPanelStartX);
    m_pPanel->runAction(MoveTo::create(kSlideSeconds, Vec2(kPanelShownX, m_pPanel->getPositionY())));
    m_pMenu->runAction(MoveTo::create(kSlideSeconds, Vec2(0, 0)));
}

void CSystemMenuLayer::hideSystemMenu() {
    using namespace lf;
    // An empty name means no music was playing when the menu opened, so the menu track is just
    // stopped.
    if (!m_strResumeMusic.empty()) {
        m_pSoundManager->playBGM(m_strResumeMusic.c_str(), true);
    } else {
        m_pSoundManager->stopBGM();
    }
    CloseScreen();
    // Touch goes off at once, while the layer stays visible for the 0.1 s slide, so the departing
    // buttons cannot be pressed.
    setTouchEnabled(false);
    m_pPanel->stopAllActions();
    m_pMenu->stopAllActions();
    m_pPanel->runAction(MoveTo::create(kSlideSeconds, Vec2(kPanelHiddenX, m_pPanel->getPositionY())));
    // Hiding waits for the end of the slide; done right away, it would cut the movement off.
    m_pMenu->runAction(Sequence::create(MoveTo::create(kSlideSeconds, Vec2(kMenuHiddenX, 0)),
                                        CallFunc::create([this] { invisibleSystemMenu(); })));
}

void CSystemMenuLayer::invisibleSystemMenu() {
    setVisible(false);
}

void CSystemMenuLayer::onClickClose(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_playView_closeMenu.wav", false);
    hideSystemMenu();
}

void CSystemMenuLayer::showSaveLoad(int mode) {
    m_pSoundManager->playEffectSound("fxs_playView_touchedMenuOpenBtn.wav", false);
    if (m_pSaveLoadLayer == nullptr) {
        m_pSaveLoadLayer = new CSaveLoadLayer(this, m_play);
        // Adding also initialises the screen, so it is ready for show below. Later calls reuse the
        // same child, and z 20 puts it above the menu's own z 5.
        AddScreenLayer(this, m_pSaveLoadLayer, 20);
    }
    m_pSaveLoadLayer->show(mode);
}

// Saving passes mode 1 and loading mode 2 to the same layer, so the mode is all that tells the two
// apart.
void CSystemMenuLayer::onClickSave(lf::Ref*) {
    showSaveLoad(1);
}

void CSystemMenuLayer::onClickLoad(lf::Ref*) {
    showSaveLoad(2);
}

void CSystemMenuLayer::onClickConfiguration(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_playView_touchedMenuOpenBtn.wav", false);
    if (m_pOptionLayer == nullptr) {
        m_pOptionLayer = new COptionLayer(this);
        AddScreenLayer(this, m_pOptionLayer, 20);
    }
    m_pOptionLayer->showOption();
}

void CSystemMenuLayer::onClickMainMenu(lf::Ref*) {
    // Stopping effects comes first, or it would cut off the click sound started next.
    m_pSoundManager->stopEffectSound();
    m_pSoundManager->playEffectSound("fxs_playView_touchedMenuOpenBtn.wav", false);
    // The play scene is being left, so the script's music is not resumed as hideSystemMenu would
    // do.
    m_pSoundManager->stopBGM();
    SwitchToTitleScene();
}

// The sender is ignored, which lets keyPressed call this with null.
void CSystemMenuLayer::onClickEditScene(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_playView_touchedMenuOpenBtn.wav", false);
    if (m_pHistory == nullptr) {
        m_pHistory = new CHistory(this, m_play);
        AddScreenLayer(this, m_pHistory, 50);
    }
    m_pHistory->show();
}

// During the closing slide the layer is still visible but its touch is already off, so H does
// nothing then either.
void CSystemMenuLayer::keyPressed(const std::string& name) {
    // Only while this menu is the screen in front: open, and not under one of its own screens.
    if (name == "H" && lf::isAuthorMode() && isVisible() && isTouchEnabled()) onClickEditScene(nullptr);
}
