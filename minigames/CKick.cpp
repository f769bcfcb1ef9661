// The door kick: the button, the shake that keeps the next kick out for about 0.3 s, and the gauge.
#include "minigames/CKick.h"

#include "app/DeviceConfig.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/WallClock.h"
#include "framework/SetPos.h"

namespace {

// Counts kicks on a door and lets the count alone choose the outcome: a rattle, or the open door
// and, later, the dialog. onClickKickPoint drives it all and sets m_bBusy, which the callback at
// the end of failOpenDoor's shake clears again. The tenth kick leaves m_bBusy set and touch off;
// the next show() undoes both, through reset() and takeOver(). The sprites are made once in
// init(), and start() only puts them back to their first state.
const CMiniGameLayer::Frame kFrame = {"Kick", "bgm_miniGame2.ogg", "문이 열렸습니다", "", ""};

constexpr int kVibrationCode = 601;
constexpr float kDialogDelay = 1.5f;

}  // namespace

CKick::CKick(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CKick::init() {
    if (!CMiniGameLayer::init()) return false;
    lf::seedGameRandom();
    const lf::Vec2 centre{0.5f, 0.5f}, bottomLeft{0, 0};
    newPicture(0, true);
    lf::Sprite* back = addSprite("Mg5_back.png", {0, 0}, centre, 0);
    SetPos(back, 240, 40);
    m_pGaugeBar = addSprite("Mg5_gaugebar.png", {280, 90}, bottomLeft, 14);
    // Anchored at the middle of its left edge, so the shake's scaling leaves that edge in place.
    m_pDoor = addSprite("Mg5_door1.png", {525, 353}, {0, 0.5f}, 14);
    m_pGauge = addSprite("Mg5_gauge.png", {302, 115}, bottomLeft, 15);
    m_pGauge->setVisible(false);
    auto* kick = lf::MenuItemImage::create("Mg5_button_kick_n.png", "Mg5_button_kick_p.png",
                                           [this](lf::Ref* sender) { onClickKickPoint(sender); });
    kick->setPosition(700, 400);
    m_pKickMenu = lf::Menu::create(kick);
    m_pKickMenu->setPosition(0, 0);
    addChild(m_pKickMenu, 100);
    return true;
}

void CKick::reset() {
    start();
    // The opening kick leaves this set, because only a failed kick's shake clears it; without this
    // line a reopened puzzle would drop each press.
    m_bBusy = false;
}

void CKick::start() {
    m_iKickCount = 0;
    m_pGauge->setVisible(false);
    setDoorPicture("Mg5_door1.png");
}

void CKick::setDoorPicture(const char* file) {
    m_pDoor->removeAllChildrenWithCleanup(true);
    showImage(m_pDoor, file);
}

void CKick::onClickKickPoint(lf::Ref* /*sender*/) {
    if (m_bBusy) return;
    m_bBusy = true;
    ++m_iKickCount;
    if (m_iKickCount < kKicksToOpen) {
        failOpenDoor();
        doVibration();
    } else if (m_iKickCount == kKicksToOpen) {
        succedOpenDoor();
        setTouchEnabled(false);
    }
    drawGauge();
    playEffect("fxs_mg4_openDoor.wav");
}

// The steps add up to 0.01 + 10 x 0.009 + 0.2 = 0.3 s. The zero-length ScaleTo brings the door
// from 1.005 back to its true size.
void CKick::failOpenDoor() {
    using namespace lf;
    Log("Call failOpenDoor");
    // A sharp give, ten small rattles, and the door settles: about 0.3 s before the next kick counts.
    m_pDoor->runAction(Sequence::create(
        {ScaleTo::create(0.01f, 0.9f),
         Repeat::create(Sequence::create(ScaleTo::create(0.005f, 0.95f), ScaleTo::create(0.004f, 1.005f)),
                        10),
         ScaleTo::create(0, 1), DelayTime::create(0.2f), CallFunc::create([this] { setFlagKickFalse(); })}));
}

void CKick::succedOpenDoor() {
    lf::Log("Call succedOpenDoor");
    setDoorPicture("Mg5_door2.png");
    m_bSuccess = true;
    playEffect("fxs_mg4_kickDoor.wav");
    runAction(lf::Sequence::create(lf::DelayTime::create(kDialogDelay),
                                   lf::CallFunc::create([this] { showSuccessDialog(); })));
}

// Each kick adds 5 pixels less than the one before: 71, 66, 61 and so on down to 26. Two kicks
// give 137, ten give 485, and zero or fewer give 0.
int CKick::GaugeHeight(int kicks) {
    int height = 0;
    for (int i = 0; i < kicks; ++i) height += 71 - 5 * i;
    return height;
}

void CKick::drawGauge() {
    if (m_iKickCount < 1 || m_iKickCount > kKicksToOpen) return;
    lf::Texture2D* texture = m_pGauge->getTexture();
    if (texture == nullptr) return;
    m_pGauge->setVisible(true);
    // The bottom part of the picture: the gauge fills upwards from its bottom-left anchor.
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    const float shown = static_cast<float>(GaugeHeight(m_iKickCount));
    // y counts from the top of the picture, so the cut starts `shown` above its lower edge: in a
    // picture 485 high, one kick takes y 414 and height 71.
    m_pGauge->setTextureRect(lf::Rect(0, height - shown, width, shown));
}

void CKick::doVibration() {
    DeviceConfig::SetStatus(kVibrationCode);
}

void CKick::setTouchEnabled(bool enabled) {
    CMiniGameLayer::setTouchEnabled(enabled);
    if (m_pKickMenu != nullptr) m_pKickMenu->setTouchEnabled(enabled);
}
