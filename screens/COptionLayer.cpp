// The settings screen: its switches, their delayed second halves, and "Config.dat" on leaving.
#include "screens/COptionLayer.h"

#include "data/CConfigurationManager.h"
#include "data/CSoundManager.h"
#include "data/CVibrationManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "framework/SetPos.h"
#include "screens/ScreenParts.h"

namespace {

// Both callers here and in init use the result unchecked, so PictureOrEmpty has to hand back a
// sprite even when the picture cannot be had.
lf::Sprite* Picture(const char* file, float x, float y) {
    lf::Sprite* sprite = PictureOrEmpty(file);
    SetPos(sprite, x, y);
    return sprite;
}

// The touch point is compared with the box without any conversion, which works because the
// switches are direct children of a layer placed at (0, 0).
bool Hits(const lf::Node* node, const lf::Vec2& point) {
    return node->boundingBox().containsPoint(point);
}

}  // namespace

COptionLayer::COptionLayer(CLayerBase* owner) : CLayerBase("SystemMenu"), m_pOwner(owner) {
    setPosition(0, 0);
}

bool COptionLayer::init() {
    if (!CLayerBase::init()) return false;
    lf::Log("CSystemMenu Layer init()");
    m_pConfiguration = CConfigurationManager::getInstance();
    m_pBackButton = lf::MenuItemImage::create("inven_button_back_out.png", "inven_button_back_in.png",
                                              [this](lf::Ref* sender) { onClickBack(sender); });
    SetPos(m_pBackButton, 30, 15);
    m_pMenu = lf::Menu::create();
    m_pMenu->addChild(m_pBackButton, 20);
    addChild(m_pMenu, 10);
    addChild(Picture("common_img_top.png", 0, 0), 8);
    lf::Sprite* title = Picture("option_text_title.png", 0, 0);
    // Replaces the position that Picture has just given the title through SetPos.
    title->setPosition(640, 670);
    addChild(title, 9);
    addChild(Picture("option_text_eff.png", 500, 150), 9);
    addChild(Picture("option_text_BGM.png", 500, 335), 9);
    addChild(Picture("option_text_vibr.png", 500, 510), 9);
    // All three switches start with the "off" picture; showOption puts the real states on them
    // each time the screen opens.
    m_pMusicSwitch = Picture("option_btn_off.png", 800, 314);
    m_pEffectSwitch = Picture("option_btn_off.png", 800, 130);
    m_pVibrationSwitch = Picture("option_btn_off.png", 800, 490);
    for (lf::Sprite* sprite : {m_pMusicSwitch, m_pEffectSwitch, m_pVibrationSwitch}) addChild(sprite, 9);
    // Added last but drawn underneath: z 3 keeps it below the top bar (8), the captions and
    // switches (9) and the menu (10).
    addChild(Picture("option_img_background.jpg", 0, 0), 3);
    setVisible(false);
    setTouchEnabled(false);
    return true;
}

void COptionLayer::setTouchEnabled(bool on) {
    CLayerBase::setTouchEnabled(on);
    // The menu is null until init has built it, so an earlier call reaches the layer alone.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(on);
}

void COptionLayer::showOption() {
    OpenScreen(m_pOwner);
    setVisible(true);
    setTouchEnabled(true);
    // The file is read before the flags are, so the switches start from the stored settings.
    // Passing each flag through its setter also starts the delayed half, so touches on the
    // switches are ignored for the first 0.55 s after opening.
    m_pConfiguration->loadConfigFile();
    CSoundManager* sound = m_pConfiguration->SoundManager();
    setEffectFlag(sound->isEnableSound());
    setBGMFlag(sound->isEnableBGM());
    setVibrationFlag(m_pConfiguration->VibrationManager()->isEnableVibration());
}

void COptionLayer::hideOption() {
    CloseScreen();
    setVisible(false);
    setTouchEnabled(false);
}

// The sender is unused, which lets OnBackKey pass null. The save belongs here and not in
// hideOption, so closing the screen through hideOption alone writes nothing.
void COptionLayer::onClickBack(lf::Ref*) {
    m_pConfiguration->saveConfigFile();
    m_pConfiguration->SoundManager()->playEffectSound("fxs_inven_closeInven.wav", false);
    hideOption();
}

void COptionLayer::OnTouchesBegan(const lf::Vec2& point) {
    // Guards the delayed changes. With music on, a touch leaves isEnableBGM() true until setBGMOff
    // runs; a second touch in between would read true again and ask for "off" twice instead of
    // switching back.
    if (!m_bReady) return;
    CSoundManager* sound = m_pConfiguration->SoundManager();
    if (Hits(m_pEffectSwitch, point)) {
        // The new state is the opposite of what the manager reports, not of the picture shown. The
        // log line gives the state before the change.
        const bool on = sound->isEnableSound();
        lf::Log("onClickEffect %d", on ? 1 : 0);
        sound->playEffectSound("fxs_option_touchedMenu.wav", false);
        setEffectFlag(!on);
    } else if (Hits(m_pMusicSwitch, point)) {
        const bool on = sound->isEnableBGM();
        lf::Log("onClickBGM %d", on ? 1 : 0);
        sound->playEffectSound("fxs_option_touchedMenu.wav", false);
        setBGMFlag(!on);
    } else if (Hits(m_pVibrationSwitch, point)) {
        const bool on = m_pConfiguration->VibrationManager()->isEnableVibration();
        lf::Log("onClickVib %d", on ? 1 : 0);
        sound->playEffectSound("fxs_option_touchedMenu.wav", false);
        setVibrationFlag(!on);
    }
}

// Common to the three switches: the picture changes now, and the member function `second` is
// called later through its pointer, so it must not be null.
void COptionLayer::change(lf::Sprite* sprite, bool on, void (COptionLayer::*second)()) {
    using namespace lf;
    m_bReady = false;
    // If the texture cannot be loaded the sprite keeps its old picture, while the setting still
    // changes.
    if (Texture2D* texture =
            TextureCache::getInstance()->addImage(on ? "option_btn_on.png" : "option_btn_off.png"))
        sprite->setTexture(texture);
    runAction(Sequence::create(DelayTime::create(kSwitchSeconds), CallFunc::create([this, second] {
                                   (this->*second)();
                                   // Set after `second` has run, so the next touch reads the
                                   // finished state. When showOption starts three changes
                                   // together, they share the same delay and each sets this flag.
                                   m_bReady = true;
                               })));
}

void COptionLayer::setEffectFlag(bool on) {
    // Effects come on at once; going off waits for the switch's second half.
    if (on) m_pConfiguration->SoundManager()->enableEffect(true);
    change(m_pEffectSwitch, on, on ? &COptionLayer::setEffectOn : &COptionLayer::setEffectOff);
}

// Unlike the other two setters this one touches no manager: the music's flag and playback both
// change in the second half.
void COptionLayer::setBGMFlag(bool on) {
    change(m_pMusicSwitch, on, on ? &COptionLayer::setBGMOn : &COptionLayer::setBGMOff);
}

void COptionLayer::setVibrationFlag(bool on) {
    // Applied immediately in both directions; the delayed half sets the same value again.
    m_pConfiguration->VibrationManager()->enableVibration(on);
    change(m_pVibrationSwitch, on, on ? &COptionLayer::setVibrationOn : &COptionLayer::setVibrationOff);
}

// Empty because setEffectFlag has already enabled the effects, but change still needs a function
// to call.
void COptionLayer::setEffectOn() {}

void COptionLayer::setEffectOff() {
    m_pConfiguration->SoundManager()->enableEffect(false);
}

void COptionLayer::setBGMOn() {
    // The flag is switched before playback in both music halves.
    m_pConfiguration->SoundManager()->enableBGM(true);
    m_pConfiguration->SoundManager()->playOnBGM();
}

void COptionLayer::setBGMOff() {
    m_pConfiguration->SoundManager()->enableBGM(false);
    m_pConfiguration->SoundManager()->playOffBGM();
}

void COptionLayer::setVibrationOn() {
    m_pConfiguration->VibrationManager()->enableVibration(true);
}

void COptionLayer::setVibrationOff() {
    m_pConfiguration->VibrationManager()->enableVibration(false);
}
