// The puzzles' shared frame: show, hide, the close menu and the two result dialogs.
#include "minigames/CMiniGameLayer.h"

#include "data/CSoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "screens/CDialogLayer.h"
#include "screens/CDialogLayer2.h"
#include "screens/CPlayContext.h"
#include "screens/ScreenParts.h"
#include "script/CScriptLayer.h"

namespace {
constexpr int kDialogZ = 600;
}  // namespace

CMiniGameLayer::CMiniGameLayer(const Frame& frame, CPlayContext& play)
    : CLayerBase(frame.layerName),
      m_play(play),
      m_pParentLayer(play.playControls()),
      m_pScriptLayer(play.playScript()),
      m_frame(frame) {
    setPosition(0, 0);
    setAnchorPoint({0, 0});
}

bool CMiniGameLayer::init() {
    if (!CLayerBase::init()) return false;
    m_pSoundManager = CSoundManager::getInstance();
    return true;
}

void CMiniGameLayer::show() {
    takeOver(false);
    // The reset rebuilds the picture and with it the close menu, which takes the touch state on.
    reset();
    m_bSuccess = false;
    // Hiding a dialog hands the touches back to us, so a dialog left open by the last run cannot
    // keep the new one frozen.
    if (m_pFailDialog != nullptr) m_pFailDialog->hide();
    if (m_pSuccessDialog != nullptr) m_pSuccessDialog->hide();
}

void CMiniGameLayer::hide(lf::Ref* /*sender*/) {
    giveBack();
    if (m_pScriptLayer != nullptr) {
        m_pScriptLayer->SetVariable("mg_clear", m_bSuccess ? 1 : 0);
        m_pScriptLayer->OnEvent();
    }
}

void CMiniGameLayer::takeOver(bool stopEffects) {
    if (m_pSoundManager->isEnableBGM()) {
        m_pSoundManager->playOnBGM();
    } else {
        m_pSoundManager->playOffBGM();
    }
    if (stopEffects) m_pSoundManager->stopEffectSound();
    m_strMusicToRestore = m_pSoundManager->getPlayBackgroundMusicFile();
    m_pSoundManager->playBGM(m_frame.music, true);
    OpenScreen(m_pParentLayer);
    setVisible(true);
    setTouchEnabled(true);
}

void CMiniGameLayer::giveBack() {
    m_pSoundManager->stopEffectSound();
    if (!m_strMusicToRestore.empty()) {
        m_pSoundManager->playBGM(m_strMusicToRestore.c_str(), true);
    } else {
        m_pSoundManager->stopBGM();
    }
    CloseScreen();
    setVisible(false);
    setTouchEnabled(false);
}

CDialogLayer2* CMiniGameLayer::successDialog() {
    if (m_pSuccessDialog == nullptr) m_pSuccessDialog = AddDialog<CDialogLayer2>(this, kDialogZ);
    return m_pSuccessDialog;
}

void CMiniGameLayer::OnBackKey() {
    // Only where the player could press the close button now: not while a move or the answer plays out.
    if (m_pCloseMenu != nullptr && isTouchEnabled() && m_pCloseMenu->canClaimTouches()) hide(nullptr);
}

void CMiniGameLayer::showSuccessDialog() {
    // A puzzle closed before its answer arrived (the drug mixing's close button works throughout) shows
    // none: nobody could see or answer it.
    if (!IsScreenOpen()) return;
    m_bSuccess = true;
    successDialog()->show(m_frame.successText, DialogSelector(&CMiniGameLayer::hide));
}

void CMiniGameLayer::showFailDialog() {
    if (!IsScreenOpen()) return;
    if (m_pFailDialog == nullptr) m_pFailDialog = AddDialog<CDialogLayer>(this, kDialogZ);
    m_bSuccess = false;
    m_pFailDialog->show("다시 시도하시겠습니까?", DialogSelector(&CMiniGameLayer::popupRechange),
                        DialogSelector(&CMiniGameLayer::hide), "재도전", "그만");
}

void CMiniGameLayer::popupRechange(lf::Ref* /*sender*/) {}

void CMiniGameLayer::setTouchEnabled(bool enabled) {
    CLayerBase::setTouchEnabled(enabled);
    if (m_pCloseMenu != nullptr) m_pCloseMenu->setTouchEnabled(enabled);
}

lf::MenuItemImage* CMiniGameLayer::buildCloseMenu(const lf::Vec2& position, const lf::Vec2& anchor, int z,
                                                  lf::Node* container) {
    removeCloseMenu();
    auto* button = lf::MenuItemImage::create(m_frame.closeNormal, m_frame.closeSelected,
                                             [this](lf::Ref* sender) { hide(sender); });
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    m_pCloseMenu = lf::Menu::create(button);
    m_pCloseMenu->setPosition(0, 0);
    m_pCloseMenu->setTouchEnabled(isTouchEnabled());
    (container != nullptr ? container : this)->addChild(m_pCloseMenu, z);
    return button;
}

void CMiniGameLayer::removeCloseMenu() {
    if (m_pCloseMenu == nullptr) return;
    m_pCloseMenu->removeFromParentAndCleanup(true);
    m_pCloseMenu = nullptr;
}

void CMiniGameLayer::playEffect(const char* file) {
    m_pSoundManager->playEffectSound(file, false);
}

void CMiniGameLayer::newPicture(int z, bool shadowOnLayer) {
    if (m_pPicture != nullptr) {
        if (m_pCloseMenu != nullptr && m_pCloseMenu->getParent() == m_pPicture) m_pCloseMenu = nullptr;
        m_pPicture->removeFromParentAndCleanup(true);
    }
    if (m_pShadow != nullptr) m_pShadow->removeFromParentAndCleanup(true);
    m_pShadow = nullptr;
    // The shadow first: a picture at the same z-order must be drawn over it.
    if (shadowOnLayer) {
        m_pShadow = PictureOrEmpty("common_img_shadow.png");
        m_pShadow->setPosition(640, 360);
        addChild(m_pShadow, -1);
    }
    m_pPicture = lf::Node::create();
    addChild(m_pPicture, z);
}

lf::Sprite* CMiniGameLayer::addSprite(const std::string& file, const lf::Vec2& position,
                                      const lf::Vec2& anchor, int z, int tag) {
    lf::Sprite* sprite = PictureOrEmpty(file);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    m_pPicture->addChild(sprite, z, tag);
    return sprite;
}

void CMiniGameLayer::showImage(lf::Sprite* sprite, const std::string& file) {
    if (lf::Texture2D* texture = lf::TextureCache::getInstance()->addImage(file)) sprite->setTexture(texture);
}
