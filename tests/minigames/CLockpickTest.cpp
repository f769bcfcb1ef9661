// The lockpick swung by the finger on the fixed-step clock: each zone's jiggle and vibration once per
// entry, the sweep's limits, the turn that opens the lock and the three that do not.
#include "minigames/CLockpick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "app/DeviceConfig.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/WallClock.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

// Towards measures its finger points from this centre, with y growing upwards.
constexpr lf::Vec2 kPivot{640, 363};
constexpr lf::Vec2 kOnPick{640, 500};  // on the pick at rest, pointing up

// The point `distance` from the pivot in the direction of the pick at `rotation`.
lf::Vec2 Towards(float rotation, float distance = 200) {
    // Rotation -90 is straight up, so adding 90 gives a clockwise angle from the vertical, hence
    // sine for x and cosine for y. At -90 the offset is (0, 200), at 0 it is (200, 0), and at
    // -57.5 the angle is 32.5 degrees, giving about (107, 169).
    const float a = (rotation + 90) * std::numbers::pi_v<float> / 180;
    return kPivot + lf::Vec2(distance * std::sin(a), distance * std::cos(a));
}

class LockpickTest : public lf_test::MiniGameTest {
protected:
    // The script is spelled LockPick and the layer Lockpick; the two names are not
    // interchangeable.
    CLockpick* Open() {
        Launch("LockPick");
        return dynamic_cast<CLockpick*>(scene_->GetLayer("Lockpick"));
    }
    // Swings the pick to `rotation`, lets go and waits for any jiggle to end.
    void SwingTo(float rotation) {
        DragThrough(kOnPick, {Towards(rotation)});
        // The longest jiggle tested here is nine steps of 0.05 s, 0.45 s in all, so half a second
        // outlasts it.
        engine_->advance(0.5);
    }
    void Turn(CLockpick* lock) { TapOn(lock->getTurnMenu()->getChildren().front()); }
};

TEST_F(LockpickTest, EnteringAZoneJamsThePickWithItsJiggleAndVibration) {
    // The right zone differs from the traps in vibration code, length and width of swing: 601 with
    // nine steps of up to 1 degree, against 602 with five steps of up to half a degree.
    const struct {
        const char* label;
        float rotation;
        int vibration;
        int steps;   // of 0.05 s
        float most;  // the largest swing from where it jammed
    } zones[] = {
        {"right zone", -57.5f, 601, 9, 1.0f},
        {"trap 1", 12, 602, 5, 0.5f},
        {"trap 2", -150, 602, 5, 0.5f},
        {"trap 3", -70, 602, 5, 0.5f},
    };
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.label);
        CLockpick* lock = Open();
        DeviceConfig::SetStatus(0);
        // The log runs on through all four rows, so each row counts from its own baseline.
        const int jams = CountAudio("effect-play", "fxs_mg2_lockpickJam.wav");
        Send(&lf::HeadlessEngine::touchBegin, kOnPick);
        EXPECT_TRUE(lock->isDragging());
        Send(&lf::HeadlessEngine::touchMove, Towards(zone.rotation));
        EXPECT_EQ(DeviceConfig::GetStatus(), zone.vibration);
        EXPECT_EQ(CountAudio("effect-play", "fxs_mg2_lockpickJam.wav"), jams + 1);
        bool moved = false;
        // Three frames make one 0.05 s step, so the right zone is watched for 27 frames and a trap
        // for 15, just to the end of the jiggle.
        for (int step = 0; step < zone.steps * 3; ++step) {
            engine_->step(1);
            const float swing = lock->getPick()->getRotation() - zone.rotation;
            EXPECT_LE(std::fabs(swing), zone.most + 1e-3f);
            // A pick that never moved would also stay within the limit, so movement is recorded
            // separately.
            moved = moved || swing != 0;
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(lock->getPick()->numberOfRunningActions(), 0u);
        // Its last step goes the positive way.
        EXPECT_GT(lock->getPick()->getRotation(), zone.rotation);
        Send(&lf::HeadlessEngine::touchEnd, Towards(zone.rotation));
        EXPECT_FALSE(lock->isDragging());
        // Ends this run so the next row launches afresh with the pick upright, where kOnPick
        // touches it.
        lock->hide(nullptr);
    }
}

TEST_F(LockpickTest, TheJiggleDrawsFromTheGamesSeededGenerator) {
    // Seeded before the launch: the replay below matches only if the jiggle takes the first nine
    // draws after this.
    lf::setRandomSeed(42);  // as the player's --seed does
    CLockpick* lock = Open();
    DragThrough(kOnPick, {Towards(-57.5f)});
    const float jammed = -57.5f;
    engine_->advance(0.6);
    // Goes back to unseeded once the jiggle is over, so the fixed seed does not carry into later
    // tests.
    lf::setRandomSeed(std::nullopt);
    srand48(42);
    long last = 0;
    // Replays one draw per step and keeps the ninth. Each draw becomes 3 to 10 tenths of a degree;
    // a remainder of 5, for example, gives 8, and the pick would rest at -56.7.
    for (int step = 0; step < 9; ++step) last = lrand48() % 8 + 3;
    // The ninth step, the last, goes the positive way.
    EXPECT_NEAR(lock->getPick()->getRotation(), jammed + static_cast<float>(last) / 10, 0.05);
}

TEST_F(LockpickTest, AZoneTellsOncePerEntryAndNotOnTheWayIntoTheNext) {
    CLockpick* lock = Open();
    Send(&lf::HeadlessEngine::touchBegin, kOnPick);
    // The rows are one continuous drag, so their order matters. Only a move from outside every
    // zone counts as an entry: going from -75 to -58 changes zone silently, while going from -40
    // to -56 vibrates.
    const struct {
        const char* label;
        float rotation;
        int vibration;  // 0: none
    } moves[] = {
        {"into trap 3", -66, 602},
        {"within trap 3", -79, 0},
        {"out of every zone", -90, 0},
        {"back into trap 3", -75, 602},
        {"straight on into the right zone", -58, 0},
        {"out", -40, 0},
        {"back into the right zone", -56, 601},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.label);
        // Clearing the status lets a silent move read 0 instead of the previous row's code.
        DeviceConfig::SetStatus(0);
        Send(&lf::HeadlessEngine::touchMove, Towards(move.rotation));
        EXPECT_EQ(DeviceConfig::GetStatus(), move.vibration);
        engine_->advance(0.5);
    }
    Send(&lf::HeadlessEngine::touchEnd, Towards(-56));
    // The bounds belong to their zones.
    EXPECT_EQ(lock->checkBoundary(-60), 0);
    EXPECT_EQ(lock->checkBoundary(-55), 0);
    // -1 means no zone, and 0 is the right zone, which runs from -60 to -55 with both ends
    // included. A tenth of a degree beyond either end is already outside.
    EXPECT_EQ(lock->checkBoundary(-54.9f), -1);
    EXPECT_EQ(lock->checkBoundary(-60.1f), -1);
    EXPECT_EQ(lock->checkBoundary(-140), 2);
    EXPECT_EQ(lock->checkBoundary(15), 1);
}

TEST_F(LockpickTest, TheSweepStopsAtItsLimitsBelowThePivot) {
    CLockpick* lock = Open();
    // This finger direction corresponds to -225, past the limit, so the pick stops at -210.
    DragThrough(kOnPick, {kPivot + lf::Vec2(-100, -100)});
    EXPECT_FLOAT_EQ(lock->getPick()->getRotation(), -210);
    // The drag starts on the pick where it stopped, 150 from the pivot. The target corresponds to
    // 45 and is held at 30.
    DragThrough(Towards(-210, 150), {kPivot + lf::Vec2(100, -100)});
    EXPECT_FLOAT_EQ(lock->getPick()->getRotation(), 30);
}

TEST_F(LockpickTest, ATurnInTheRightZoneOpensTheLockWithThePickTurningInTheKeyhole) {
    // The launch is expected to use up the lockpick item, clearing both the selection and the
    // possession flag.
    layer_->SetVariable("selectedItem", 30);
    layer_->SetVariable("item_30", 1);
    CLockpick* lock = Open();
    EXPECT_EQ(Var("selectedItem"), 0);
    EXPECT_EQ(Var("item_30"), 0);
    SwingTo(-57.5f);
    Turn(lock);  // its frame and the next
    EXPECT_EQ(lock->getPick()->getParent(), lock->getKeyhole());
    EXPECT_EQ(ImageOf(lock->getPick()), "Mg3_Lockpick_0.png");
    EXPECT_FALSE(lock->isTouchEnabled());
    EXPECT_TRUE(lock->isSuccess());
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg2_successOpen.wav"), 1);
    engine_->advance(0.4);
    EXPECT_FLOAT_EQ(lock->getKeyhole()->getRotation(), 90);
    // The pick is now a child of the keyhole and its own rotation reads 90 less, about -147.5. The
    // tolerance leaves room for the jiggle's final offset of up to 1 degree.
    EXPECT_NEAR(lock->getPick()->getRotation(), -57.5f - 90, 1.5);
    EXPECT_FALSE(DialogShown(lock->getSuccessDialog()));
    engine_->advance(0.75);  // the dialog appears 0.1 s after it is opened
    ASSERT_TRUE(DialogShown(lock->getSuccessDialog()));
    EXPECT_EQ(lock->getSuccessDialog()->GetMessageLabel()->getString(), "문이 열렸습니다.");
    ConfirmSuccess(lock);
    EXPECT_EQ(Var("mg_clear"), 1);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

TEST_F(LockpickTest, ThreeFailedTurnsEndThePuzzleAndALaunchStartsAfresh) {
    CLockpick* lock = Open();
    // Just above the right zone, just below it, and the upright rest position; none of them lies
    // in a zone.
    const float misses[] = {-54.9f, -60.1f, -90};
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(misses[turn]);
        SwingTo(misses[turn]);
        EXPECT_NEAR(lock->getPick()->getRotation(), misses[turn], 1.1);
        Turn(lock);
        // Three tries at the start: the first miss leaves 2, the last leaves 0.
        EXPECT_EQ(lock->getTriesLeft(), 2 - turn);
        EXPECT_EQ(CountAudio("effect-play", "fxs_mg2_failOpen.wav"), turn + 1);
        engine_->advance(0.3);
        EXPECT_FLOAT_EQ(lock->getKeyhole()->getRotation(), 0);  // shaken and back
    }
    EXPECT_FALSE(lock->isTouchEnabled());
    EXPECT_FALSE(lock->getTurnMenu()->isTouchEnabled());
    engine_->advance(0.7);
    // Failure is announced through the same dialog as success, so only the message and mg_clear
    // tell the outcomes apart.
    ASSERT_TRUE(DialogShown(lock->getSuccessDialog()));
    EXPECT_EQ(lock->getSuccessDialog()->GetMessageLabel()->getString(), "실패 하였습니다.");
    ConfirmSuccess(lock);
    EXPECT_EQ(Var("mg_clear"), 0);
    EXPECT_FALSE(lock->isVisible());

    layer_->SetVariable("item_30", 1);
    Launch("LockPick");
    EXPECT_EQ(Var("item_30"), 0);
    EXPECT_EQ(lock->getTriesLeft(), 3);
    EXPECT_EQ(lock->getPick()->getParent(), lock->getKeyhole()->getParent());  // out of the keyhole
    EXPECT_FLOAT_EQ(lock->getPick()->getRotation(), -90);
    EXPECT_FALSE(DialogShown(lock->getSuccessDialog()));
}

TEST_F(LockpickTest, TurnsRightAfterEachOtherCountAndAnOpeningAfterTwoMissesIsSolved) {
    CLockpick* lock = Open();
    Turn(lock);
    EXPECT_TRUE(lock->isTurning());
    // The pick still points up, outside every zone, so both turns miss. The second is not dropped
    // while the first is pending, and the tries go from 3 to 1.
    Turn(lock);  // during the first one's wait
    EXPECT_EQ(lock->getTriesLeft(), 1);
    engine_->advance(0.3);
    EXPECT_FALSE(lock->isTurning());
    SwingTo(-57);
    // This uses the last try, which must still be able to open the lock.
    Turn(lock);
    engine_->advance(1.1);
    ConfirmSuccess(lock);
    EXPECT_EQ(Var("mg_clear"), 1);
}

}  // namespace
