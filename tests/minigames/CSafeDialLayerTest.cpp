// The combination dial driven by finger gestures on the fixed-step clock: readings and directions of
// single gestures, the whole combination with its vibrations and snaps, a wrong one and its retry.
#include "minigames/CSafeDialLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/DeviceConfig.h"
#include "engine/core/Menu.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

// A finger that walks a 200 x 200 square round the dial's centre (590.08, 264.96), 20 units a move:
// every move turns the dial 10 degrees, clockwise when it walks the square clockwise.
class Finger {
public:
    explicit Finger(lf::HeadlessEngine& engine) : engine_(engine) {}

    // One gesture: down, a walk of `segments` (degrees, + clockwise), up. Ends over the dial. A stride
    // of n makes each move n times as long (it must not turn a corner of the square).
    void Gesture(const std::vector<int>& segments, int stride = 1) {
        Send(&lf::HeadlessEngine::touchBegin);
        for (int degrees : segments) {
            for (int moves = std::abs(degrees) / (10 * stride); moves > 0; --moves) {
                index_ = (index_ + (degrees > 0 ? stride : kPoints - stride)) % kPoints;
                Send(&lf::HeadlessEngine::touchMove);
            }
        }
        Send(&lf::HeadlessEngine::touchEnd);
    }

private:
    static constexpr int kPoints = 40;  // ten a side, clockwise from the top-left corner
    lf::Vec2 Point() const {
        const int side = index_ / 10, along = index_ % 10 * 20;
        switch (side) {
            case 0:
                return {490.0f + along, 365};  // top, rightwards
            case 1:
                return {690, 365.0f - along};  // right, downwards
            case 2:
                return {690.0f - along, 165};  // bottom, leftwards
            default:
                return {490, 165.0f + along};  // left, upwards
        }
    }
    void Send(void (lf::HeadlessEngine::*action)(float, float)) {
        const lf::Vec2 p = Point();
        (engine_.*action)(p.x, 720 - p.y);
        engine_.step(1);
    }
    lf::HeadlessEngine& engine_;
    int index_ = 0;
};

class SafeDialTest : public lf_test::MiniGameTest {
protected:
    CSafeDialLayer* Dial() { return dynamic_cast<CSafeDialLayer*>(scene_->GetLayer("SafeDialLayer")); }
    void Snap() { engine_->advance(1.4); }
    void Close() { TapOn(Dial()->getCloseMenu()->getChildren().front()); }
    Finger finger_{*engine_};
};

TEST_F(SafeDialTest, EachGestureReadsItsNumberAndDirectionAndOnlyTheRightOneVibrates) {
    const struct {
        const char* label;
        std::vector<int> segments;
        const char* image;  // the active slot's number picture
        float value;        // number x 5
        bool clockwise;
        bool vibrates;
        int stride = 1;
    } cases[] = {
        {"60 clockwise reads 10", {60}, "dial_select_10.png", 50, true, false},
        {"300 counter-clockwise reads 10", {-300}, "dial_select_10.png", 50, false, false},
        {"240 counter-clockwise is the right first number", {-240}, "dial_select_08.png", 40, false, true},
        {"120 clockwise reads 8 as well, but clockwise", {120}, "dial_select_08.png", 40, true, false},
        {"a tap enters the number read last, counter-clockwise", {}, "dial_select_wait.png", 40, false, true},
        {"back past the start counts counter-clockwise", {60, -90}, "dial_select_01.png", 5, false, false},
        {"back short of the start stays clockwise", {60, -30}, "dial_select_11.png", 55, true, false},
        {"back to 0 shows the zero, keeping the number", {-20, 20}, "dial_select_00.png", 5, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Launch("SafeDial");
        DeviceConfig::SetStatus(0);
        auto* dial = Dial();
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(dial->getDial()->getRotation(), 0);
        finger_.Gesture(c.segments, c.stride);
        EXPECT_EQ(ImageOf(dial->getSlotNumber(0)), c.image);
        EXPECT_EQ(ImageOf(dial->getSlotBackground(0)), "dial_select_after_bg.png");
        EXPECT_TRUE(dial->isEntered(0));
        EXPECT_EQ(dial->getEnteredValue(0), c.value);
        EXPECT_EQ(dial->getEnteredDirection(0), c.clockwise);
        EXPECT_EQ(DeviceConfig::GetStatus(), c.vibrates ? 501 : 0);
        Snap();
        Close();
        EXPECT_EQ(Var("mg_clear"), 0);
    }
}

TEST_F(SafeDialTest, TheCombinationVibratesOnEachNumberSnapsAndOpensTheSafe) {
    Launch("SafeDial");
    auto* dial = Dial();
    DeviceConfig::SetStatus(0);
    finger_.Gesture({-240});  // 8
    EXPECT_EQ(DeviceConfig::GetStatus(), 501);
    EXPECT_FALSE(dial->isTouchEnabled());
    finger_.Gesture({90});  // while the dial settles: nothing
    EXPECT_FALSE(dial->isEntered(1));
    Snap();
    EXPECT_EQ(dial->getDial()->getRotation(), 120);  // settled on the 8
    EXPECT_TRUE(dial->isTouchEnabled());

    for (int degrees : {90, -270}) {  // 5 clockwise, 2 counter-clockwise
        DeviceConfig::SetStatus(0);
        finger_.Gesture({degrees});
        EXPECT_EQ(DeviceConfig::GetStatus(), 501) << degrees;
        Snap();
    }
    EXPECT_EQ(ImageOf(dial->getSlotNumber(1)), "dial_select_05.png");
    EXPECT_EQ(ImageOf(dial->getSlotNumber(2)), "dial_select_02.png");
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg1_successOpen.wav"), 1);
    EXPECT_FALSE(dial->isTouchEnabled());  // the last snap leaves touch to the dialog
    ConfirmSuccess(dial);
    EXPECT_EQ(Var("mg_clear"), 1);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

TEST_F(SafeDialTest, AWrongCombinationOffersARetryThatEmptiesTheSlotsAndTurnsTheDialBack) {
    Launch("SafeDial");
    auto* dial = Dial();
    for (int degrees : {-240, 90, 270}) {  // the last number the wrong way round
        finger_.Gesture({degrees});
        Snap();
    }
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg1_failOpen.wav"), 1);
    EXPECT_FALSE(dial->isTouchEnabled());
    AnswerRetry(dial, true);
    engine_->advance(0.3);
    EXPECT_EQ(dial->getDial()->getRotation(), 0);
    EXPECT_TRUE(dial->isTouchEnabled());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(dial->isEntered(slot));
        EXPECT_EQ(ImageOf(dial->getSlotBackground(slot)), "dial_select_before_bg.png");
        EXPECT_EQ(ImageOf(dial->getSlotNumber(slot)), "dial_select_wait.png");
    }
    for (int degrees : {-240, 90, -270}) {
        finger_.Gesture({degrees});
        Snap();
    }
    ConfirmSuccess(dial);
    EXPECT_EQ(Var("mg_clear"), 1);
}

TEST_F(SafeDialTest, ASecondLaunchRebuildsOneFreshPictureAndIgnoresTinyMoves) {
    Launch("SafeDial");
    finger_.Gesture({-240});
    Snap();
    Close();
    const size_t children = Dial()->getChildrenCount();
    Launch("SafeDial");
    auto* dial = Dial();
    EXPECT_EQ(dial->getChildrenCount(), children);
    EXPECT_EQ(dial->getDial()->getRotation(), 0);
    EXPECT_FALSE(dial->isEntered(0));
    EXPECT_EQ(ImageOf(dial->getSlotNumber(0)), "dial_select_wait.png");

    // One unit at a time, in both axes: each move is under two units, so nothing turns.
    engine_->touchBegin(600, 720 - 400);
    for (int i = 1; i <= 20; ++i) {
        engine_->touchMove(600.0f + i, 720.0f - 400 - i);
        engine_->step(1);
    }
    EXPECT_EQ(dial->getDial()->getRotation(), 0);
}

}  // namespace
