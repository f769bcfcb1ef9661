// The lockpick's swing, its zones and their jiggles, and the turn of the lock.
#include "minigames/CLockpick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "data/CVibrationManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/WallClock.h"
#include "framework/SetPos.h"
#include "screens/CDialogLayer2.h"
#include "script/CScriptLayer.h"

namespace {

// Turns a finger's position into the pick's angle and judges that angle when the turn button is
// pressed. OnTouchesMoved gets the angle from getDegree, clamps it and passes it through
// checkBoundary to actionBoundary, which gives the jiggle; onTouchSpine asks the same
// checkBoundary whether the lock opens. m_bTurning keeps a new drag from starting until the
// delayed setOpenningFlag clears it. start() needs the picture and the keyhole, so init() calls it
// last, and each show() runs it again through reset().
const CMiniGameLayer::Frame kFrame = {"Lockpick", "bgm_miniGame.ogg", "문이 열렸습니다.", "", ""};

constexpr lf::Vec2 kCentre{0.5f, 0.5f};
constexpr lf::Vec2 kPivot{640, 363};
constexpr float kStep = 0.05f;

}  // namespace

CLockpick::CLockpick(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CLockpick::init() {
    if (!CMiniGameLayer::init()) return false;
    m_pVibrationManager = CVibrationManager::getInstance();
    lf::seedGameRandom();
    newPicture(0, true);
    addSprite("Mg3_back.png", {640, 360}, kCentre, 500);
    m_pKeyhole = addSprite("Mg3_Keyhole.png", {640, 345}, kCentre, 501);
    SetPos(addSprite("Mg3_screwdriver.png", {}, kCentre, 501), 646, 315);
    SetPos(addSprite("Mg3_screwdriver_shadow.png", {}, kCentre, 500), 646, 365);
    auto* turn = lf::MenuItemImage::create("Mg3_button_spin_n.png", "Mg3_button_spin_p.png",
                                           [this](lf::Ref* sender) { onTouchSpine(sender); });
    turn->setPosition(640, 150);
    m_pTurnMenu = lf::Menu::create(turn);
    m_pTurnMenu->setPosition(0, 0);
    m_pPicture->addChild(m_pTurnMenu, 505);
    start();
    return true;
}

void CLockpick::show() {
    // The pick is used up whatever happens to the lock.
    if (m_pScriptLayer != nullptr) {
        m_pScriptLayer->SetVariable("selectedItem", 0);
        m_pScriptLayer->SetVariable("item_30", 0);
    }
    // Brings back the touch that a finished game switched off, and reaches start() through
    // reset().
    CMiniGameLayer::show();
}

void CLockpick::start() {
    // Inclusive ranges in degrees of pick rotation. The order matters: checkBoundary returns the
    // index, and only index 0 opens the lock. The ranges must not overlap, since the first match
    // wins, and must lie within the limits below to be reachable.
    m_zones = {{{-60, -55}, {10, 15}, {-155, -140}, {-80, -65}}};
    m_fMinRotation = -210;
    m_fMaxRotation = 30;
    m_bInZone = false;
    m_bDragging = false;
    m_bTurning = false;
    // A turn or shake still running would move the keyhole away from 0 again, and its sequence may
    // still hold a result dialog for the previous game.
    m_pKeyhole->stopAllActions();
    m_pKeyhole->setRotation(0);
    m_iTriesLeft = 3;
    // After a success the pick hangs on the keyhole instead of the picture; removing it from its
    // parent covers both cases.
    if (m_pPick != nullptr) m_pPick->removeFromParentAndCleanup(true);
    m_pPick = addSprite("Mg3_Lockpick_0.png", kPivot, {0.005f, 0.5f}, 550);
    m_pPick->setRotation(-90);
}

void CLockpick::setTouchEnabled(bool enabled) {
    CMiniGameLayer::setTouchEnabled(enabled);
    if (m_pTurnMenu != nullptr) m_pTurnMenu->setTouchEnabled(enabled);
}

void CLockpick::OnTouchesBegan(const lf::Vec2& point) {
    if (m_bTurning || !m_pPick->boundingBox().containsPoint(point)) return;
    lf::Log("onTouchLockpick");
    m_bDragging = true;
}

void CLockpick::OnTouchesMoved(const lf::Vec2& point) {
    if (!m_bDragging) return;
    // The pick's picture lies to the right at rotation 0, hence the 90 taken off: a finger
    // straight up gives 0 - 90 = -90, one straight to the right gives 0. Straight down gives 180 -
    // 90 = 90, which is clamped to 30.
    const float rotation = std::clamp(getDegree(point) - 90, m_fMinRotation, m_fMaxRotation);
    m_pPick->setRotation(rotation);
    actionBoundary(checkBoundary(rotation));
}

void CLockpick::OnTouchesEnded(const lf::Vec2& /*point*/) {
    m_bDragging = false;
}

float CLockpick::getDegree(const lf::Vec2& point) const {
    const lf::Vec2 pivot = m_pPick->getPosition();
    // x comes before y so that the angle starts at the vertical axis and grows clockwise: a point
    // level with the pivot on its right gives 90, on its left -90.
    return std::atan2(point.x - pivot.x, point.y - pivot.y) * 180 / std::numbers::pi_v<float>;
}

// Both ends count as inside: -60 and -55 give 0, 12 gives 1, -150 gives 2, -70 gives 3 and -30
// gives -1.
int CLockpick::checkBoundary(float rotation) const {
    for (int zone = 0; zone < static_cast<int>(m_zones.size()); ++zone) {
        if (rotation >= m_zones[zone].first && rotation <= m_zones[zone].second) return zone;
    }
    return -1;
}

// Reacts to entering a zone, not to staying in one: m_bInZone silences further moves until a move
// outside every zone clears it. Without it each touch move inside a zone would restart the sound
// and the jiggle.
void CLockpick::actionBoundary(int zone) {
    if (zone == -1) {
        m_bInZone = false;
        return;
    }
    if (!m_bInZone) {
        if (zone == 0) {
            lf::Log("Correct");
        } else {
            lf::Log("Trap%d", zone);
        }
        playEffect("fxs_mg2_lockpickJam.wav");
        if (zone == 0) {
            doVibration1();
        } else {
            doVibration2();
        }
    }
    m_bInZone = true;
}

void CLockpick::doVibration1() {
    // Amounts of (0 to 7 + 3) / 10, so 0.3 to 1.0 degrees, over nine steps or 0.45 s.
    jiggle(601, {1, -1, 1, -1, 1, -1, 1, 1, 1}, 8, 3);
}

void CLockpick::doVibration2() {
    // Amounts of (0 to 4 + 1) / 10, so 0.1 to 0.5 degrees, over five steps or 0.25 s.
    jiggle(602, {1, -1, 1, -1, 1}, 5, 1);
}

void CLockpick::jiggle(int code, std::initializer_list<int> signs, long modulus, long least) {
    // Read once before the steps are built: each target is measured from this angle, so the random
    // amounts do not add up.
    const float rotation = m_pPick->getRotation();
    m_pVibrationManager->playVibration(code);
    std::vector<lf::FiniteTimeAction*> steps;
    for (int sign : signs) {
        const float amount = static_cast<float>(lrand48() % modulus + least) / 10;
        steps.push_back(lf::RotateTo::create(kStep, rotation + static_cast<float>(sign) * amount));
    }
    // A jiggle still running from an earlier zone would pull the pick back towards that zone.
    m_pPick->stopAllActions();
    m_pPick->runAction(lf::Sequence::create(steps));
}

void CLockpick::onTouchSpine(lf::Ref* /*sender*/) {
    // Ends a drag still under way, so that a moving finger cannot swing the pick during the turn.
    m_bDragging = false;
    m_bTurning = true;
    const bool right = checkBoundary(m_pPick->getRotation()) == 0;
    if (right) {
        succedOpenDoor();
    } else {
        failOpenDoor();
    }
    // On success the 1.0 s equals the keyhole's 0.4 s turn plus its 0.6 s wait.
    runAction(lf::Sequence::create(lf::DelayTime::create(right ? 1.0f : 0.2f),
                                   lf::CallFunc::create([this] { setOpenningFlag(); })));
}

void CLockpick::succedOpenDoor() {
    lf::Log("Call succedOpenDoor");
    playEffect("fxs_mg2_successOpen.wav");
    setTouchEnabled(false);
    // The pick goes into the keyhole so that it turns with it.
    lf::Sprite* copy = m_pPick->getTexture() != nullptr
                           ? lf::Sprite::createWithTexture(m_pPick->getTexture(), m_pPick->getTextureRect())
                           : lf::Sprite::create();
    // The angle must be copied before the old pick is removed below.
    copy->setRotation(m_pPick->getRotation());
    copy->setPosition(40, 62);
    copy->setAnchorPoint({0, 0.5f});
    m_pPick->removeFromParentAndCleanup(true);
    m_pKeyhole->addChild(copy);
    m_pPick = copy;
    m_pKeyhole->runAction(lf::Sequence::create(lf::RotateBy::create(0.4f, 90), lf::DelayTime::create(0.6f),
                                               lf::CallFunc::create([this] { showSuccessDialog(); })));
    // A child turns with its parent, so this opposite turn over the same 0.4 s keeps the pick's
    // direction on screen while the keyhole carries it round.
    copy->runAction(lf::RotateBy::create(0.4f, -90));
    m_bSuccess = true;
}

void CLockpick::failOpenDoor() {
    lf::Log("Call failOpenDoor");
    playEffect("fxs_mg2_failOpen.wav");
    --m_iTriesLeft;
    // The first two failures leave 2 and 1 and keep touch on for another try; the third leaves 0
    // and ends the game.
    if (m_iTriesLeft > 0) {
        shakeKeyhole(nullptr);
        return;
    }
    setTouchEnabled(false);
    m_bSuccess = false;
    shakeKeyhole(lf::Sequence::create(lf::DelayTime::create(0.6f),
                                      lf::CallFunc::create([this] { showFailDialog(); })));
}

// Five steps of 0.05 s, the last one back to the starting angle; `after` follows at 0.25 s, so the
// failure dialog with its 0.6 s delay comes after about 0.85 s.
void CLockpick::shakeKeyhole(lf::FiniteTimeAction* after) {
    const float a = m_pKeyhole->getRotation();
    m_pKeyhole->runAction(
        lf::Sequence::create({lf::RotateTo::create(kStep, a + 5), lf::RotateTo::create(kStep, a - 5),
                              lf::RotateTo::create(kStep, a + 5), lf::RotateTo::create(kStep, a - 5),
                              lf::RotateTo::create(kStep, a), after}));
}

// Replaces the base's retry question with a notice that offers no second run. Its button calls
// hide(), which reports 0 because failOpenDoor cleared m_bSuccess.
void CLockpick::showFailDialog() {
    successDialog()->show("실패 하였습니다.", DialogSelector(&CMiniGameLayer::hide));
}
