// Gear fitting: the table of allowed arrangements, and gears dragged onto the pegs on the fixed-step
// clock with the speeds, directions and offsets they turn at, up to the clock going.
#include "minigames/CWheelFit.h"

#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

// The same value the puzzle reports for an empty place on a peg, so a place read back from
// getPeg() and a place in the table compare alike.
constexpr int N = -1;  // an empty place

// Sizes are 1 small, 2 middle and 3 large. An accepted code is a multiple of ten for the gears on
// top plus a last digit for the gears below: small on 1 with middle on 2 gives 6, and a middle
// gear on top of peg 0 adds 170, so 176. Refusal below gives -1 and is decided first, even when
// the top is refused too; refusal on top alone gives -2.
TEST(WheelPattern, TheTableIsTheWholeRule) {
    const struct {
        const char* label;
        // Peg 0 has no lower column because the clock's own gear, number 1, holds that place from
        // the launch on.
        int peg0Upper, peg1Lower, peg1Upper, peg2Lower, peg2Upper;
        int code;
    } rows[] = {
        {"nothing placed", N, N, N, N, N, 1},
        {"small on peg 1", N, 1, N, N, N, 2},
        {"middle on peg 1", N, 2, N, N, N, 3},
        {"small on peg 2", N, N, N, 1, N, 4},
        {"middle on peg 2", N, N, N, 2, N, 5},
        {"small on 1, middle on 2", N, 1, N, 2, N, 6},
        {"middle on 1, small on 2", N, 2, N, 1, N, 7},
        {"two small below", N, 1, N, 1, N, -1},
        {"two middle below", N, 2, N, 2, N, -1},
        {"large below", N, 3, N, N, N, -1},
        {"refused below and above", 3, 1, 1, 1, 3, -1},
        {"small on top of 0", 1, 1, N, 2, N, 16},
        {"small on 0, large on 1", 1, 1, 3, 2, N, 26},
        {"small on 0, middle on 1", 1, 1, 2, 2, N, 46},
        {"small on 0, middle on 2", 1, 1, N, 2, 2, 56},
        {"middle on 0, small on 1", 2, 1, 1, 2, N, 66},
        {"large on 0, small on 1", 3, 1, 1, 2, N, 76},
        {"middle on 0, small on 2", 2, 1, N, 2, 1, 86},
        {"large on 0, small on 2", 3, 1, N, 2, 1, 96},
        {"large on 1", N, 1, 3, 2, N, 136},
        {"the solution", 2, 1, 3, 2, N, CWheelFit::kSolution},
        {"middle on 1", N, 1, 2, 2, N, 166},
        {"middle on 0", 2, 1, N, 2, N, 176},
        {"middle on 2", N, 1, N, 2, 2, 186},
        {"large on 2", N, 1, N, 2, 3, 206},
        {"small on 0, large on 2", 1, 1, N, 2, 3, 216},
        {"middle on 0, large on 2", 2, 1, N, 2, 3, 226},
        {"small on 2", N, 1, N, 2, 1, 236},
        {"small on 1", N, 1, 1, 2, N, 246},
        {"above refused: large on 0 alone", 3, 1, N, 2, N, -2},
        {"above refused: three gears", 2, 1, 3, 2, 1, -2},
        {"above refused: middle on 0 and 1", 2, 1, 2, 2, N, -2},
        {"above over an empty lower place", N, N, 3, N, N, 131},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(CWheelFit::getWheelPatternIndex(row.peg0Upper, row.peg1Lower, row.peg1Upper, row.peg2Lower,
                                                  row.peg2Upper),
                  row.code);
    }
}

// Gear and peg centres in design coordinates.
constexpr lf::Vec2 kGear[6] = {{343, 215}, {521, 482}, {812, 208}, {893, 344}, {777, 430}, {884, 491}};
// Peg 0 has the same centre as gear 1, which starts on it. The other gears start away from the
// pegs.
constexpr lf::Vec2 kPeg[3] = {{521, 482}, {535, 350}, {452, 296}};
// Indices into kGear and getWheel(), not the sizes of the pattern table: the large gear is number
// 2 here but size 3 there.
constexpr int kLarge = 2, kMiddle = 3, kOtherMiddle = 4, kSmall = 5;

class WheelFitTest : public lf_test::MiniGameTest {
protected:
    CWheelFit* Open() {
        Launch("WheelFit");
        return dynamic_cast<CWheelFit*>(scene_->GetLayer("WheelFit"));
    }
    // Drags from `from` onto the peg (or point) `to` and lets the gear settle.
    void Put(const lf::Vec2& from, const lf::Vec2& to) {
        // The halfway point makes the gear travel as under a finger instead of jumping to the peg.
        DragThrough(from, {(from + to) * 0.5f, to});
        engine_->advance(0.15);
    }
    // How far the gear turns in the next second (clockwise positive).
    float TurnInASecond(const CWheelFit* fit, int gear) {
        // Works on the plain difference of two readings, so it needs a rotation that is not
        // wrapped at a full turn. Each call also moves the game on by one second, which later
        // checks have to count in.
        const float before = fit->getWheel(gear).sprite->getRotation();
        engine_->advance(1);
        return fit->getWheel(gear).sprite->getRotation() - before;
    }
};

TEST_F(WheelFitTest, OnlyGearsLinkedToTheDriveTurnAtTheirSizesSpeed) {
    CWheelFit* fit = Open();
    EXPECT_NEAR(TurnInASecond(fit, 0), 135, 0.5);
    Put(kGear[kSmall], kPeg[1]);  // not linked: code 2
    EXPECT_EQ(fit->getPatternIndex(), 2);
    EXPECT_EQ(fit->getPeg(1).lower, kSmall);
    EXPECT_EQ(fit->getWheel(kSmall).sprite->getPosition(), kPeg[1]);
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg6_insertGear.wav"), 1);
    // Peg 1 reaches the drive only through peg 2, so a gear alone on it stands still while the
    // drive keeps its 135 degrees a second.
    EXPECT_NEAR(TurnInASecond(fit, kSmall), 0, 1e-3);
    EXPECT_NEAR(TurnInASecond(fit, 0), 135, 0.5);

    Put(kPeg[1], kGear[kSmall]);  // off again, and away from every peg
    EXPECT_EQ(fit->getPeg(1).count, 0);
    EXPECT_EQ(fit->getWheel(kSmall).peg, -1);
    EXPECT_EQ(fit->getWheel(kSmall).sprite->getPosition(), kGear[kSmall]);

    Put(kGear[kMiddle], kPeg[2]);  // meshes with the drive: code 5
    EXPECT_EQ(fit->getPatternIndex(), 5);
    EXPECT_NEAR(fit->getWheel(kMiddle).sprite->getRotation(), 36, 15);  // the offset, and a few frames' turn
    // Negative because meshing gears turn opposite ways, and faster than the drive's 135 because
    // the speed goes by the gear's size.
    EXPECT_NEAR(TurnInASecond(fit, kMiddle), -216, 0.5);
}

TEST_F(WheelFitTest, ALargeGearGoesOnlyOnTopAndRefusedOrFullPegsSendGearsHome) {
    CWheelFit* fit = Open();
    const struct {
        const char* label;
        int gear;
        lf::Vec2 to;
    } refused[] = {
        {"large on empty peg 1", kLarge, kPeg[1]},
        {"large on empty peg 2", kLarge, kPeg[2]},
        {"beyond every peg's reach", kSmall, {700, 600}},
    };
    // No drop here leaves a gear on a peg, so each row starts from the same empty board.
    for (const auto& drop : refused) {
        SCOPED_TRACE(drop.label);
        Put(kGear[drop.gear], drop.to);
        EXPECT_EQ(fit->getWheel(drop.gear).peg, -1);
        EXPECT_EQ(fit->getWheel(drop.gear).sprite->getPosition(), kGear[drop.gear]);
    }
    Put(kGear[kMiddle], kPeg[1]);
    EXPECT_EQ(fit->getPatternIndex(), 3);
    Put(kGear[kOtherMiddle], kPeg[2]);  // two middle gears below: refused
    EXPECT_EQ(fit->getPeg(2).count, 0);
    EXPECT_EQ(fit->getWheel(kOtherMiddle).sprite->getPosition(), kGear[kOtherMiddle]);
    Put(kGear[kLarge], kPeg[1]);  // on top
    // 130 for the large gear on top of peg 1 plus 3 for the middle gear below it. The top place
    // can be filled while peg 2 is still empty.
    EXPECT_EQ(fit->getPatternIndex(), 133);
    EXPECT_EQ(fit->getPeg(1).upper, kLarge);
    EXPECT_EQ(fit->getWheel(kLarge).sprite->getZOrder(), 12);
    Put(kGear[kSmall], kPeg[1]);  // full
    EXPECT_EQ(fit->getWheel(kSmall).peg, -1);
    EXPECT_EQ(fit->getWheel(kSmall).sprite->getPosition(), kGear[kSmall]);

    // Touching the lower gear of a full peg takes the upper one off.
    Send(&lf::HeadlessEngine::touchBegin, kPeg[1] + lf::Vec2(0, -30));
    EXPECT_EQ(fit->getHeldWheel(), kLarge);
    EXPECT_EQ(fit->getPeg(1).lower, kMiddle);
    // The peg gives up its upper place as soon as the touch begins, not when the gear is dropped.
    // The held gear also rises from z-order 12 to 21.
    EXPECT_EQ(fit->getPeg(1).count, 1);
    EXPECT_EQ(fit->getPeg(1).upper, -1);
    EXPECT_EQ(fit->getWheel(kLarge).sprite->getZOrder(), 21);
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg6_removeGear.wav"), 1);
    Send(&lf::HeadlessEngine::touchEnd, kPeg[1] + lf::Vec2(0, -30));
    TapOn(fit->getCloseMenu()->getChildren().front());
    EXPECT_EQ(Var("mg_clear"), 0);
}

TEST_F(WheelFitTest, TheSolutionSetsTheClockGoingAndALaunchStopsItAgain) {
    CWheelFit* fit = Open();
    Put(kGear[kSmall], kPeg[1]);
    Put(kGear[kMiddle], kPeg[2]);
    EXPECT_EQ(fit->getPatternIndex(), 6);
    // The small gear stood still alone on peg 1; the middle gear on peg 2 now links it to the
    // drive.
    EXPECT_NEAR(TurnInASecond(fit, kSmall), 270, 0.5);
    Put(kGear[kOtherMiddle], kPeg[0]);
    EXPECT_EQ(fit->getPatternIndex(), 176);
    EXPECT_NEAR(TurnInASecond(fit, 1), 0, 1e-3);  // the clock waits
    EXPECT_FALSE(DialogShown(fit->getSuccessDialog()));
    Put(kGear[kLarge], kPeg[1]);
    EXPECT_EQ(fit->getPatternIndex(), CWheelFit::kSolution);
    // Touch and the close button go off as soon as the solution is in place, before the dialog is
    // up, so the solved board can't be changed or left.
    EXPECT_FALSE(fit->isTouchEnabled());
    EXPECT_FALSE(fit->getCloseMenu()->isTouchEnabled());
    // The tolerance of 10 degrees covers about 0.07 s of turning at 135 degrees a second.
    EXPECT_NEAR(fit->getWheel(1).sprite->getRotation(), 22.5, 10);  // the offset, and a few frames' turn
    const struct {
        const char* label;
        int gear;
        float turn;
    } turning[] = {{"drive", 0, 135},
                   {"peg 2 below", kMiddle, -216},
                   {"peg 1 below", kSmall, 270},
                   {"peg 1 above", kLarge, 135},
                   {"the clock", 1, -135},
                   {"peg 0 above", kOtherMiddle, -216}};
    // Direction goes by peg and speed by gear: both gears on peg 1 turn clockwise, the small one
    // at 270 and the large one at 135. The rows are measured one after another, so six seconds
    // pass here, and the dialog check below relies on that time.
    for (const auto& gear : turning) {
        SCOPED_TRACE(gear.label);
        EXPECT_NEAR(TurnInASecond(fit, gear.gear), gear.turn, 0.5);
    }
    ASSERT_TRUE(DialogShown(fit->getSuccessDialog()));
    ConfirmSuccess(fit);
    EXPECT_EQ(Var("mg_clear"), 1);

    // The old pointer stays in use, so the second launch has to reset the same layer object.
    Launch("WheelFit");
    // A fresh board holds -1 until a gear is dropped, not the table's code 1 for nothing placed.
    EXPECT_EQ(fit->getPatternIndex(), -1);
    EXPECT_EQ(fit->getPeg(0).upper, -1);
    EXPECT_EQ(fit->getPeg(0).lower, 1);
    // Gears 2 to 5 are the ones the player drags; 0 is the drive and 1 the clock's.
    for (int gear = 2; gear < 6; ++gear) {
        SCOPED_TRACE(gear);
        EXPECT_EQ(fit->getWheel(gear).sprite->getPosition(), kGear[gear]);
        EXPECT_NEAR(TurnInASecond(fit, gear), 0, 1e-3);
    }
    EXPECT_NEAR(TurnInASecond(fit, 1), 0, 1e-3);
    EXPECT_NEAR(TurnInASecond(fit, 0), 135, 0.5);
}

}  // namespace
