// Gear fitting: the arrangement table, the drag onto the pegs and the turning of the linked gears.
#include "minigames/CWheelFit.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "framework/SetPos.h"

namespace {

const CMiniGameLayer::Frame kFrame = {"WheelFit", "bgm_miniGame.ogg", "시계가 동작합니다.",
                                      "common_btn_close_in.png", "common_btn_close_out.png"};

constexpr lf::Vec2 kCentre{0.5f, 0.5f};
constexpr float kReach = 120;
constexpr float kMoveTime = 0.1f;
constexpr int kEmpty = -1;
constexpr int kDriveGear = 0, kClockGear = 1;
constexpr int kRestZ = 11, kUpperZ = 12, kLooseZ = 21, kPegZ = 20;

// The index identifies a gear everywhere: pegs store it, kDriveGear and kClockGear name the two
// fixed ones, and OnTouchesBegan counts on the movable gears being 2 to 5. Keep that order when
// changing the table.
constexpr struct {
    const char* image;
    int size;
    bool movable;
    float x, y;  // the placing point
} kGears[6] = {
    {"Mg4_gear1.png", 3, false, 103, 415},    {"Mg4_gear2.png", 3, false, 281, 148},
    {"Mg4_usergear3.png", 3, true, 572, 422}, {"Mg4_usergear2.png", 2, true, 653, 286},
    {"Mg4_usergear2.png", 2, true, 537, 200}, {"Mg4_usergear1.png", 1, true, 644, 139},
};
// Peg 0 has the same point as the clock gear, which sits on it from the start.
constexpr float kPegPoint[3][2] = {{281, 148}, {295, 280}, {212, 334}};

// By size (index 1 to 3): degrees a second, and the offset that puts the teeth between the neighbour's.
constexpr float kSpeed[4] = {0, 270, 216, 135};
// Sizes start at 1, so index 0 only fills the gap and lets a size be used as the index directly.
constexpr float kOffset[4] = {0, 0, 36, 22.5f};

// The allowed arrangements: the lower places of pegs 1 and 2 give the units, the upper places of pegs
// 0, 1 and 2 add the rest. Sizes, kEmpty for an empty place.
constexpr struct {
    int peg1, peg2, code;
} kLowerCodes[] = {{kEmpty, kEmpty, 1}, {1, kEmpty, 2}, {2, kEmpty, 3}, {kEmpty, 1, 4},
                   {kEmpty, 2, 5},      {1, 2, 6},      {2, 1, 7}};
// Every added value is a multiple of ten and the lower codes run from 1 to 7, so the last digit of
// a sum is still the lower code. actionRotationWheel takes it back out with % 10; new rows must
// keep this.
constexpr struct {
    int peg0, peg1, peg2, added;
} kUpperCodes[] = {
    {kEmpty, kEmpty, kEmpty, 0}, {1, kEmpty, kEmpty, 10},  {1, 3, kEmpty, 20},       {1, 2, kEmpty, 40},
    {1, kEmpty, 2, 50},          {2, 1, kEmpty, 60},       {3, 1, kEmpty, 70},       {2, kEmpty, 1, 80},
    {3, kEmpty, 1, 90},          {kEmpty, 3, kEmpty, 130}, {2, 3, kEmpty, 140},      {kEmpty, 2, kEmpty, 160},
    {2, kEmpty, kEmpty, 170},    {kEmpty, kEmpty, 2, 180}, {kEmpty, kEmpty, 3, 200}, {1, kEmpty, 3, 210},
    {2, kEmpty, 3, 220},         {kEmpty, kEmpty, 1, 230}, {kEmpty, 1, kEmpty, 240},
};

}  // namespace

CWheelFit::CWheelFit(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CWheelFit::init() {
    if (!CMiniGameLayer::init()) return false;
    newPicture(0, true);
    SetPos(addSprite("Mg4_back.png", {}, kCentre, 0), 208, 58);
    m_pTarget = addSprite("Mg4_target.png", {}, kCentre, 21);
    m_pTarget->setVisible(false);
    // The drive gear's own axle.
    SetPos(addSprite("Mg4_stick.png", {}, kCentre, kPegZ), 330, 491);
    SetPos(buildCloseMenu({}, kCentre, 100), 960, 90);
    start();
    return true;
}

// Gears and pegs both pass through here, so their table points share one frame: the shift of 240
// and -90 is the same for all, and the half-size terms come from each sprite's own content size.
void CWheelFit::place(lf::Sprite* sprite, float x, float y) {
    SetPos(sprite, x, y);
    const lf::Size& size = sprite->getContentSize();
    sprite->setPosition(sprite->getPosition() + lf::Vec2(240 - size.width / 2, size.height / 2 - 90));
}

// initWheelData must run before initFitData: it takes every gear off its peg, and the second then
// puts the clock gear on peg 0. With no pattern and pegs 1 and 2 empty, only the drive gear turns
// at first.
void CWheelFit::start() {
    m_iPattern = -1;
    m_iHeld = -1;
    m_iTarget = -1;
    m_bMoving = false;
    m_pTarget->setVisible(false);
    initWheelData();
    initFitData();
    actionRotationWheel();
}

void CWheelFit::initWheelData() {
    for (int i = 0; i < 6; ++i) {
        WheelData& wheel = m_wheels[i];
        // Sprites are created once and reused by a retry, so the turning and the angle left from
        // the last game have to be cleared.
        if (wheel.sprite == nullptr) wheel.sprite = addSprite(kGears[i].image, {}, kCentre, kRestZ);
        wheel.sprite->stopAllActions();
        wheel.sprite->setRotation(0);
        wheel.sprite->setZOrder(kGears[i].movable ? kLooseZ : kRestZ);
        wheel.size = kGears[i].size;
        wheel.movable = kGears[i].movable;
        place(wheel.sprite, kGears[i].x, kGears[i].y);
        wheel.home = wheel.sprite->getPosition();
        wheel.peg = -1;
    }
}

void CWheelFit::initFitData() {
    for (int i = 0; i < 3; ++i) {
        FitData& peg = m_pegs[i];
        if (peg.sprite == nullptr) peg.sprite = addSprite("Mg4_stick.png", {}, kCentre, kPegZ);
        place(peg.sprite, kPegPoint[i][0], kPegPoint[i][1]);
        peg.lower = -1;
        peg.upper = -1;
        peg.count = 0;
    }
    // The peg and the gear each record the placement, and both sides must agree. With its lower
    // place taken for good, peg 0 can only receive an upper gear.
    m_pegs[0].lower = kClockGear;
    m_pegs[0].count = 1;
    m_wheels[kClockGear].peg = 0;
}

void CWheelFit::OnTouchesBegan(const lf::Vec2& point) {
    // A gear still sliding onto a peg or home is not yet where it will be counted.
    if (m_bMoving) return;
    m_iHeld = -1;
    // Gears 0 and 1 are fixed and are not tested. Where several gears overlap the highest index
    // wins; pickWheel corrects that choice for gears on a peg.
    for (int i = 2; i < 6; ++i) {
        if (m_wheels[i].sprite->boundingBox().containsPoint(point)) m_iHeld = i;
    }
    if (m_iHeld != -1) pickWheel();
}

void CWheelFit::pickWheel() {
    const int peg = m_wheels[m_iHeld].peg;
    if (peg == -1) return;
    playEffect("fxs_mg6_pickedGear.wav");
    // Only the top gear of a peg comes off.
    m_iHeld = m_pegs[peg].count == 2 ? m_pegs[peg].upper : m_pegs[peg].lower;
    m_wheels[m_iHeld].sprite->setZOrder(kLooseZ);
    detachWheel();
}

void CWheelFit::detachWheel() {
    playEffect("fxs_mg6_removeGear.wav");
    WheelData& wheel = m_wheels[m_iHeld];
    // Fetched before wheel.peg is cleared, as that is the index. The count also has to be read
    // before it is lowered, because 1 means the lower place becomes empty and 2 the upper.
    FitData& peg = m_pegs[wheel.peg];
    wheel.peg = -1;
    (peg.count == 1 ? peg.lower : peg.upper) = -1;
    --peg.count;
    wheel.sprite->setRotation(0);
    wheel.sprite->stopAllActions();
    // When peg 1 still has an upper gear, the gears on that peg stop as well; the next attachment
    // starts the turning again through actionRotationWheel.
    if (m_pegs[1].upper != -1) {
        m_wheels[m_pegs[1].upper].sprite->stopAllActions();
        if (m_pegs[1].lower != -1) m_wheels[m_pegs[1].lower].sprite->stopAllActions();
    }
}

void CWheelFit::OnTouchesMoved(const lf::Vec2& point) {
    if (m_iHeld == -1) return;
    m_wheels[m_iHeld].sprite->setPosition(point);
    m_iTarget = checkWheelTarget();
    drawWheelTarget();
}

// Tries the held gear on the nearest peg without changing the pegs, and returns that peg or -1. It
// also leaves the code of the tried arrangement in m_iPattern, which actionRotationWheel uses
// after the gear is attached.
int CWheelFit::checkWheelTarget() {
    const lf::Vec2 at = m_wheels[m_iHeld].sprite->getPosition();
    // The first of equally near pegs.
    const auto closest =
        std::min_element(m_pegs.begin(), m_pegs.end(), [&at](const FitData& a, const FitData& b) {
            return at.distance(a.sprite->getPosition()) < at.distance(b.sprite->getPosition());
        });
    if (at.distance(closest->sprite->getPosition()) > kReach) return -1;
    const int nearest = static_cast<int>(closest - m_pegs.begin());
    const FitData& peg = m_pegs[nearest];
    const int size = m_wheels[m_iHeld].size;
    // A large gear only goes on top of another.
    if (peg.count == 2 || (peg.count == 0 && size == 3)) return -1;
    int places[3][2] = {};  // [peg][lower, upper]
    for (int i = 0; i < 3; ++i)
        places[i][0] = sizeAt(m_pegs[i].lower), places[i][1] = sizeAt(m_pegs[i].upper);
    // The count doubles as the index of the next free place: 0 is the lower, 1 the upper. A full
    // peg was turned away above, so the index stays in range. A size 2 gear tried on an empty peg
    // 1, with peg 2 and the upper places empty, gives code 3 and is allowed.
    places[nearest][peg.count] = size;
    m_iPattern = getWheelPatternIndex(places[0][1], places[1][0], places[1][1], places[2][0], places[2][1]);
    lf::Log("PatternIndex : %d", m_iPattern);
    return m_iPattern >= 0 ? nearest : -1;
}

void CWheelFit::drawWheelTarget() {
    m_pTarget->setVisible(m_iTarget != -1);
    if (m_iTarget != -1) m_pTarget->setPosition(m_pegs[m_iTarget].sprite->getPosition());
}

void CWheelFit::OnTouchesEnded(const lf::Vec2& /*point*/) {
    if (m_iHeld == -1) return;
    // Checked again at release so that the target and m_iPattern belong to the gear's final
    // position, even when the finger never moved.
    m_iTarget = checkWheelTarget();
    if (m_iTarget == -1) {
        actionReturnWheel();
    } else {
        actionAttachWheel(m_iTarget);
    }
}

void CWheelFit::actionReturnWheel() {
    // The callback keeps its own copy of the index and so does not depend on m_iHeld when the
    // slide ends.
    const int gear = m_iHeld;
    m_pTarget->setVisible(false);
    m_bMoving = true;
    lf::Sprite* sprite = m_wheels[gear].sprite;
    sprite->stopAllActions();
    sprite->runAction(
        lf::Sequence::create(lf::EaseInOut::create(lf::MoveTo::create(kMoveTime, m_wheels[gear].home), 0.1f),
                             lf::CallFunc::create([this, gear] { afterReturnAction(gear); })));
}

// Only here does m_bMoving drop, so that OnTouchesBegan accepts the next gear.
void CWheelFit::afterReturnAction(int gear) {
    m_wheels[gear].sprite->setPosition(m_wheels[gear].home);
    m_wheels[gear].peg = -1;
    m_iHeld = -1;
    m_bMoving = false;
}

// The peg's places and count stay unchanged during the slide; afterAttachAction enters the gear on
// arrival, and m_bMoving keeps another gear from being picked up in between.
void CWheelFit::actionAttachWheel(int target) {
    const int gear = m_iHeld;
    m_bMoving = true;
    lf::Sprite* sprite = m_wheels[gear].sprite;
    sprite->stopAllActions();
    sprite->runAction(lf::Sequence::create(
        lf::EaseInOut::create(lf::MoveTo::create(kMoveTime, m_pegs[target].sprite->getPosition()), 0.1f),
        lf::CallFunc::create([this, gear, target] { afterAttachAction(gear, target); })));
}

void CWheelFit::afterAttachAction(int gear, int target) {
    playEffect("fxs_mg6_insertGear.wav");
    WheelData& wheel = m_wheels[gear];
    FitData& peg = m_pegs[target];
    wheel.sprite->setPosition(peg.sprite->getPosition());
    m_pTarget->setVisible(false);
    wheel.peg = target;
    // Raised before the test, so 1 means this gear is the first and goes below (z 11), and 2 means
    // it goes on top (z 12). Both lie under the peg's own picture at z 20.
    ++peg.count;
    if (peg.count == 1) {
        peg.lower = gear;
        wheel.sprite->setZOrder(kRestZ);
    } else {
        peg.upper = gear;
        wheel.sprite->setZOrder(kUpperZ);
    }
    m_iHeld = -1;
    m_bMoving = false;
    actionRotationWheel();
}

// Sizes 2, 1, 3, 2 and kEmpty give lower code 6 (1 and 2) plus 140 (2, 3, empty), so 146. No
// matching lower row returns -1 and no matching upper row -2; checkWheelTarget refuses any
// negative result.
int CWheelFit::getWheelPatternIndex(int peg0Upper, int peg1Lower, int peg1Upper, int peg2Lower,
                                    int peg2Upper) {
    lf::Log("%d, %d, %d, %d, %d", peg0Upper, peg1Lower, peg1Upper, peg2Lower, peg2Upper);
    int lower = -1;
    for (const auto& row : kLowerCodes) {
        if (row.peg1 == peg1Lower && row.peg2 == peg2Lower) {
            lower = row.code;
            break;
        }
    }
    if (lower == -1) return -1;
    for (const auto& row : kUpperCodes) {
        if (row.peg0 == peg0Upper && row.peg1 == peg1Upper && row.peg2 == peg2Upper) return lower + row.added;
    }
    return -2;
}

float CWheelFit::getAngleSpeedAndSettinRotation(int size, lf::Sprite* sprite) {
    sprite->setRotation(sprite->getRotation() + kOffset[size]);
    return kSpeed[size];
}

// An empty place comes in as -1 and is ignored, so callers can pass every place unchecked. One
// endless second-long step gives the speed: a size 1 gear turns 270 degrees a second.
void CWheelFit::turn(int gear, bool clockwise) {
    if (gear == -1) return;
    lf::Sprite* sprite = m_wheels[gear].sprite;
    const float speed = getAngleSpeedAndSettinRotation(m_wheels[gear].size, sprite);
    sprite->runAction(lf::RepeatForever::create(lf::RotateBy::create(1, clockwise ? speed : -speed)));
}

void CWheelFit::actionRotationWheel() {
    // All endless turns end before new ones start; a gear with two of them would turn at their
    // sum.
    for (WheelData& wheel : m_wheels) wheel.sprite->stopAllActions();
    m_wheels[kDriveGear].sprite->runAction(
        lf::RepeatForever::create(lf::RotateBy::create(1, kSpeed[m_wheels[kDriveGear].size])));
    // These lower places leave the middle pegs unlinked to the drive gear.
    const int lower = m_iPattern % 10;
    if (lower == 2 || lower == 3 || lower == 4 || lower == 7) return;
    // Directions alternate along the chain: the drive gear turns clockwise, peg 2 against it, peg
    // 1 clockwise and peg 0 against it. Both gears of one peg turn the same way.
    turn(m_pegs[2].lower, false);
    turn(m_pegs[2].upper, false);
    turn(m_pegs[1].lower, true);
    turn(m_pegs[1].upper, true);
    // The clock gear on peg 0 turns only for the solution; other linked arrangements stop at the
    // middle pegs.
    if (m_iPattern != kSolution) return;
    turn(m_pegs[0].lower, false);
    turn(m_pegs[0].upper, false);
    // Locks the solved arrangement, so no gear can be taken off during the 1.8 seconds the clock
    // runs before the dialog.
    setTouchEnabled(false);
    runAction(lf::Sequence::create(lf::DelayTime::create(1.8f),
                                   lf::CallFunc::create([this] { showSuccessDialog(); })));
}
