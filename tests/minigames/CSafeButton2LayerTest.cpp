// The light-button safe, toggled with taps: the six right lights open it on the completing touch and
// the success dialog follows 4 s later; extra lights, double taps and drags across buttons; a new launch.
#include "minigames/CSafeButton2Layer.h"

#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

class LightButtonSafeTest : public lf_test::MiniGameTest {
protected:
    CSafeButton2Layer* Open() {
        Launch("SafeButton2");
        return dynamic_cast<CSafeButton2Layer*>(scene_->GetLayer("CSafeButton2Layer"));
    }
    // Each press is a full tap that toggles a light, so naming a button twice restores it.
    void Press(CSafeButton2Layer* safe, std::initializer_list<int> buttons) {
        for (int button : buttons) TapOn(safe->getButton(button));
    }
    // The completing touch switches the layer's touch off, and that is what is read here as the
    // safe having opened.
    bool Opening(const CSafeButton2Layer* safe) const { return !safe->isTouchEnabled(); }
};

TEST_F(LightButtonSafeTest, TheSixRightLightsOpenTheSafeAndTheDialogFollowsAfterFourSeconds) {
    auto* safe = Open();
    ASSERT_NE(safe, nullptr);
    // Five of the six right lights, pressed out of numerical order since only the final set
    // matters. Button 0 completes it below.
    Press(safe, {10, 9, 4, 3, 2});
    EXPECT_FALSE(Opening(safe));
    EXPECT_EQ(ImageOf(safe->getButton(10)), "mg8_btn_no10n_s.png");
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg8_pushedBtnLightOn.wav"), 5);
    Press(safe, {0});
    EXPECT_TRUE(Opening(safe));
    EXPECT_FALSE(safe->getCloseMenu()->isTouchEnabled());
    EXPECT_EQ(safe->getLitCount(), 6);

    // The three waits add up to 2.6, 3.8 and 4.1 s, so the last two fall on either side of the
    // dialog's 4 s delay.
    engine_->advance(2.6);
    EXPECT_EQ(safe->getLockPicture()->getOpacity(), 0);
    EXPECT_EQ(safe->getOpenPicture()->getOpacity(), 255);
    engine_->advance(1.2);  // 3.8 s
    EXPECT_EQ(safe->getSuccessDialog(), nullptr);
    engine_->advance(0.3);
    ConfirmSuccess(safe);
    EXPECT_EQ(Var("mg_clear"), 1);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

TEST_F(LightButtonSafeTest, OnlyExactlyTheSixOpenItAndOnlyTheButtonUnderTheLiftedFingerToggles) {
    auto* safe = Open();
    // Six lights, but 11 stands in for 10, so the number lit alone must not open the safe.
    Press(safe, {0, 2, 3, 4, 9, 11});
    Press(safe, {5, 5});  // on and off again
    EXPECT_FALSE(safe->isLit(5));
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg8_pushedBtnLightOff.wav"), 1);
    EXPECT_EQ(safe->getLitCount(), 6);
    EXPECT_FALSE(Opening(safe));

    // Down on 1, up on 10.
    const lf::Vec2 from = safe->getButton(1)->getPosition(), to = safe->getButton(10)->getPosition();
    // Node positions count y from the bottom and touches from the top of the 720-high screen,
    // hence the flip.
    engine_->touchBegin(from.x, 720 - from.y);
    engine_->step(1);
    engine_->touchEnd(to.x, 720 - to.y);
    engine_->step(1);
    EXPECT_FALSE(safe->isLit(1));
    EXPECT_TRUE(safe->isLit(10));
    EXPECT_FALSE(Opening(safe));  // seven lit

    TapAt(300, 600);  // beside every button
    EXPECT_EQ(safe->getLitCount(), 7);
    // Switching 11 off leaves exactly 0, 2, 3, 4, 9 and 10, so turning a light off can complete
    // the set too.
    Press(safe, {11});
    EXPECT_TRUE(Opening(safe));
}

TEST_F(LightButtonSafeTest, ClosingReportsZeroAndASecondLaunchStartsDarkAndLocked) {
    auto* safe = Open();
    // Three lights leave the safe unsolved but not blank, which gives the relaunch something to
    // clear.
    Press(safe, {0, 2, 3});
    const size_t children = safe->getChildrenCount();
    TapOn(safe->getCloseMenu()->getChildren().front());
    EXPECT_EQ(Var("mg_clear"), 0);

    // The result is ignored because the relaunch reuses the layer that safe already points to.
    Open();
    EXPECT_EQ(safe->getChildrenCount(), children);
    EXPECT_EQ(safe->getLitCount(), 0);
    for (int button = 0; button < 12; ++button) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(safe->isLit(button));
        // An unlit picture ends in n.png and a lit one in n_s.png, so this also catches a light
        // whose flag was cleared but whose picture was not.
        EXPECT_EQ(ImageOf(safe->getButton(button)), "mg8_btn_no" + std::to_string(button) + "n.png");
    }
    EXPECT_EQ(safe->getLockPicture()->getOpacity(), 255);
    EXPECT_EQ(safe->getOpenPicture()->getOpacity(), 0);
}

}  // namespace
