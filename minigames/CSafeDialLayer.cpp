// The dial's gesture: the direction since the finger went down, the quadrant steps, the live number
// and the snap after each entered number.
#include "minigames/CSafeDialLayer.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/CVibrationManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "framework/SetPos.h"

namespace {

const CMiniGameLayer::Frame kFrame = {"SafeDialLayer", "bgm_miniGame.ogg", "금고가 열렸습니다.",
                                      "common_btn_close_in.png", "common_btn_close_out.png"};

constexpr lf::Vec2 kDialCentre{590.08f, 264.96f};
constexpr lf::Vec2 kSlotBack[3] = {{368.64f, 527.76f}, {519.68f, 527.76f}, {669.44f, 527.76f}};
constexpr lf::Vec2 kSlotNumber[3] = {{394.24f, 565.92f}, {547.84f, 565.92f}, {698.88f, 565.92f}};

// Number 12 and number 0 lead to the same picture, dial_select_00.png: 12 by its own case, 0
// through the last line, which puts a zero before any single digit (8 gives dial_select_08.png).
std::string NumberImage(int number) {
    if (number == 10) return "dial_select_10.png";
    if (number == 11) return "dial_select_11.png";
    if (number == 12) return "dial_select_00.png";
    return "dial_select_0" + std::to_string(number) + ".png";
}

}  // namespace

CSafeDialLayer::CSafeDialLayer(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CSafeDialLayer::init() {
    if (!CMiniGameLayer::init()) return false;
    initSetting();
    initSpriteApply();
    initScheduleSetting();
    return true;
}

// A launch rebuilds the whole picture, while popupRechange keeps the sprites and only puts their
// images back.
void CSafeDialLayer::reset() {
    initSetting();
    initSpriteApply();
}

// m_bEnteredClockwise needs no clearing, because touchEndDegreeSave writes a slot's direction
// before it is compared.
void CSafeDialLayer::initSetting() {
    // Stored as number x 5, like the entered values: 40, 25 and 10 stand for 8, 5 and 2. Both
    // sides are whole numbers held in floats, so comparing them with == is exact.
    m_fAnswerValue = {40.0f, 25.0f, 10.0f};
    m_bAnswerClockwise = {false, true, false};
    m_bEntered = {};
    m_fEnteredValue = {};
    m_bClockwise = false;
    m_bCounterClockwise = false;
    m_iRotationStep = 0;
}

void CSafeDialLayer::initSpriteApply() {
    newPicture(0, false);
    const lf::Vec2 centre{0.5f, 0.5f}, bottomLeft{0, 0};
    addSprite("common_img_shadow.png", {640, 360}, centre, 0);
    addSprite("dial_dial_bg.png", kDialCentre, centre, 1);
    m_pDial = addSprite("dial_dial_main.png", kDialCentre, centre, 2);
    addSprite("dial_select_bg.png", {341.76f, 504.72f}, bottomLeft, 1);
    for (int slot = 0; slot < 3; ++slot) {
        m_pSlotBack[slot] = addSprite("dial_select_before_bg.png", kSlotBack[slot], bottomLeft, 2);
        m_pSlotNumber[slot] = addSprite("dial_select_wait.png", kSlotNumber[slot], bottomLeft, 2);
    }
    lf::MenuItemImage* close = buildCloseMenu({0, 0}, centre, 10);
    SetPos(close, 960, 120);
}

// Slots fill from left to right, so the first gap is the one being entered. The result 3 is no
// valid index, and callers must test for it before using it on the arrays.
int CSafeDialLayer::activeSlot() const {
    int slot = 0;
    while (slot < 3 && m_bEntered[slot]) ++slot;
    return slot;
}

void CSafeDialLayer::OnTouchesBegan(const lf::Vec2& point) {
    lf::Log("터치 했어요.^^");
    // The first move measures its distance from here; without this it would start from the last
    // point of the previous gesture and make the dial jump.
    m_pointTouch = point;
    m_fStartAngle = m_pDial->getRotation();
}

void CSafeDialLayer::OnTouchesMoved(const lf::Vec2& point) {
    const float rotation = m_pDial->getRotation();
    // One click sounds for each turn of more than 20 degrees since the last click: from 0, a
    // rotation of 20 is silent and 21 clicks. The rotation tested is the one before this move.
    if (std::fabs(m_fClickAngle - rotation) > 20) {
        m_fClickAngle = rotation;
        playEffect("fxs_mg1_spinningDial.wav");
    }
    // Has to be taken before touchMovingDial turns the dial, since touchMovingDirectionCheck
    // compares it with the angle at the start of the touch.
    m_fAngleBeforeStep = rotation;
    if (m_pDial->boundingBox().containsPoint(point)) {
        touchMovingDirectionCheck();
        touchMovingDial(point);
        checkDialNum();
    }
    lf::Log("현재 방향 : %d", m_bClockwise ? 1 : 0);
    lf::Log("다이얼 실제 각도 : %f", m_pDial->getRotation());
    lf::Log("다이얼이 현재 가리키고 있는 각도 : %d", m_iCurrentNumber * 5);
}

void CSafeDialLayer::touchMovingDirectionCheck() {
    // The net turn since the finger went down, as it stood before this move.
    const int difference = static_cast<int>(m_fStartAngle - m_fAngleBeforeStep);
    // Less than one whole degree of net turn keeps the flags as they are. Beyond that the sign
    // decides: a start at 120 and a dial now at 126 give -6, which is clockwise; 114 would give 6,
    // counter-clockwise.
    if (difference == 0) return;
    m_bClockwise = m_fStartAngle < m_fAngleBeforeStep;
    m_bCounterClockwise = m_fStartAngle > m_fAngleBeforeStep;
}

void CSafeDialLayer::touchMovingDial(const lf::Vec2& point) {
    m_pointPrevTouch = m_pointTouch;
    m_pointTouch = point;
    // Whole pixels are halved and the rest dropped, so the dial turns more slowly than the finger:
    // 10 pixels give 5, a single pixel gives 0.
    const int dx = static_cast<int>(m_pointTouch.x - m_pointPrevTouch.x) / 2;
    const int dy = static_cast<int>(m_pointTouch.y - m_pointPrevTouch.y) / 2;
    if (std::abs(dx) < 1 && std::abs(dy) < 1) return;
    const lf::Vec2 c = m_pDial->getPosition();
    // Each quadrant's rule makes a finger going clockwise round the centre turn the dial clockwise.
    if (point.x > c.x && point.y > c.y) {
        // Upper right quadrant, with y growing upwards: a clockwise finger goes right and down, so
        // halved steps of dx = 4 and dy = -6 give 4 + 6 = 10 degrees clockwise. The other
        // quadrants change the signs to suit.
        m_iRotationStep = dx - dy;
    } else if (point.x > c.x && point.y < c.y) {
        m_iRotationStep = -dx - dy;
    } else if (point.x < c.x && point.y < c.y) {
        m_iRotationStep = dy - dx;
    } else if (point.x < c.x && point.y > c.y) {
        m_iRotationStep = dx + dy;
    }
    // Truncating first keeps the dial on whole degrees, so the conversion to int in checkDialNum
    // loses nothing.
    m_pDial->setRotation(std::trunc(m_pDial->getRotation()) + m_iRotationStep);
}

void CSafeDialLayer::checkDialNum() {
    const int angle = static_cast<int>(m_pDial->getRotation());
    // The + 15 centres each number's 30 degrees on its place; at exactly 0 the number stays as it was.
    if (angle >= 1) {
        // A rotation of 120 gives 135 / 30 = 4 and 12 - 4 = 8; the same place reached the other
        // way, -240, gives 255 / 30 = 8 below. Around the zero the positive side yields 12 and the
        // negative side 0, and both show the same picture.
        m_iCurrentNumber = 12 - ((angle + 15) % 360) / 30;
    } else if (angle < 0) {
        m_iCurrentNumber = ((std::abs(angle) + 15) % 360) / 30;
    }
    // Exactly at rest the pointer stands on the zero, whatever number is kept.
    const int slot = activeSlot();
    if (slot < 3) showImage(m_pSlotNumber[slot], NumberImage(angle == 0 ? 12 : m_iCurrentNumber));
}

// The order matters: the first three steps work on the slot still open, touchEndCheck then closes
// it, and the last two ask whether that was the third. The direction flags are cleared even when
// the finger lifts outside the dial, where nothing is entered.
void CSafeDialLayer::OnTouchesEnded(const lf::Vec2& point) {
    if (m_pDial->boundingBox().containsPoint(point)) {
        touchEndDegreeSave();
        touchEndNumBoxChange();
        touchEndVibration();
        touchEndCheck();
        touchEndDialNormalization();
        touchEndCheckResult();
    }
    m_bClockwise = false;
    m_bCounterClockwise = false;
}

void CSafeDialLayer::touchEndDegreeSave() {
    const int slot = activeSlot();
    if (slot == 3) return;
    m_fEnteredValue[slot] = static_cast<float>(m_iCurrentNumber * 5);
    m_bEnteredClockwise[slot] = m_bClockwise;
}

void CSafeDialLayer::touchEndNumBoxChange() {
    const int slot = activeSlot();
    if (slot == 3) return;
    playEffect("fxs_mg1_matchNum.wav");
    showImage(m_pSlotBack[slot], "dial_select_after_bg.png");
    m_pSlotBack[slot]->runAction(lf::Sequence::create(lf::FadeOut::create(0.1f), lf::FadeIn::create(1.0f)));
}

// Number and direction must both match, so the right number reached by turning the wrong way gives
// no vibration.
void CSafeDialLayer::touchEndVibration() {
    const int slot = activeSlot();
    if (slot == 3) return;
    if (m_fEnteredValue[slot] == m_fAnswerValue[slot] &&
        m_bEnteredClockwise[slot] == m_bAnswerClockwise[slot]) {
        CVibrationManager::getInstance()->playVibration(501);
        lf::Log("일반 진동 발생");
    }
}

void CSafeDialLayer::touchEndCheck() {
    const int slot = activeSlot();
    if (slot < 3) m_bEntered[slot] = true;
}

void CSafeDialLayer::touchEndDialNormalization() {
    // Touch stays off while the dial settles, so the next number cannot start early; after the third
    // it stays off until the player answers the dialog.
    const bool last = activeSlot() == 3;
    // Turns the dial to the exact place of the number: for 8 that is 360 - 240 = 120 degrees,
    // which checkDialNum reads as 8 again. After the third number the last entry is null, so no
    // step turns touch back on.
    m_pDial->runAction(lf::Sequence::create(
        {lf::CallFunc::create([this] { touchDisable(); }),
         lf::RotateTo::create(0.3f, 360.0f - 30.0f * static_cast<float>(m_iCurrentNumber)),
         lf::DelayTime::create(1.0f), last ? nullptr : lf::CallFunc::create([this] { touchEnable(); })}));
}

void CSafeDialLayer::touchEndCheckResult() {
    if (activeSlot() != 3) return;
    lf::Log("%f %f %f", m_fEnteredValue[0], m_fEnteredValue[1], m_fEnteredValue[2]);
    // The verdict falls only after the third number and covers all three slots; an early mistake
    // is not announced before that.
    bool right = true;
    for (int slot = 0; slot < 3; ++slot) {
        right = right && m_fEnteredValue[slot] == m_fAnswerValue[slot] &&
                m_bEnteredClockwise[slot] == m_bAnswerClockwise[slot];
    }
    if (right) {
        lf::Log("정답~!");
        showSuccessDialog();
        playEffect("fxs_mg1_successOpen.wav");
    } else {
        lf::Log("틀렸답니다~!");
        showFailDialog();
        playEffect("fxs_mg1_failOpen.wav");
    }
}

// Clearing the slots makes the first one active again. Touch has to be turned on here because the
// sequence after the third number left it off.
void CSafeDialLayer::popupRechange(lf::Ref* /*sender*/) {
    lf::Log("게임 설정 초기화");
    initSetting();
    for (int slot = 0; slot < 3; ++slot) {
        showImage(m_pSlotBack[slot], "dial_select_before_bg.png");
        showImage(m_pSlotNumber[slot], "dial_select_wait.png");
    }
    m_pDial->runAction(lf::RotateTo::create(0.25f, 0));
    touchEnable();
}
