// Drug mixing on the fixed-step clock: the good and the bad mixtures with their items, popups and
// tints, the drop sequence's timing and lock, closing before, during and after the verdict, and the
// touch handed back to the puzzle by its popup.
#include "minigames/CDrugMixLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Menu.h"
#include "screens/CItemGettingLayer.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

constexpr lf::Vec2 kLeftBottle{378, 220}, kRightBottle{909, 220};
constexpr double kDrop = 3.3;  // one drop's whole sequence takes 3.25 s

class DrugMixTest : public lf_test::MiniGameTest {
protected:
    CDrugMixLayer* Open() {
        Launch("DrugMix");
        return dynamic_cast<CDrugMixLayer*>(scene_->GetLayer("CDrugMixLayer"));
    }
    // "L" and "R" for the bottles, each drop waited out.
    void Drops(const std::string& bottles) {
        for (char bottle : bottles) {
            const lf::Vec2& at = bottle == 'L' ? kLeftBottle : kRightBottle;
            TapAt(at.x, at.y);
            engine_->advance(kDrop);
        }
    }
    void Close(CDrugMixLayer* mix) { TapOn(mix->getCloseMenu()->getChildren().front()); }
};

TEST_F(DrugMixTest, ThreeLeftDropsMakeTheGoodMixtureAndAnyOtherSplitTheBadOne) {
    const struct {
        const char* bottles;
        int item, otherItem;
        lf::Color3B tint;
    } mixtures[] = {
        {"LLLRR", 55, 56, {50, 125, 255}},
        {"RLRLL", 55, 56, {50, 125, 255}},
        {"RRRRR", 56, 55, {255, 0, 255}},
        {"LRLRR", 56, 55, {255, 0, 255}},
    };
    for (const auto& mixture : mixtures) {
        SCOPED_TRACE(mixture.bottles);
        layer_->SetVariable("item_55", 0);
        layer_->SetVariable("item_56", 0);
        layer_->SetVariable("after", 0);
        CDrugMixLayer* mix = Open();
        const size_t pictures = mix->getContainer()->getChildrenCount();
        Drops(mixture.bottles);
        EXPECT_EQ(mix->getTotalDrops(), 5);
        EXPECT_EQ(ImageOf(mix->getCounter()), "mg6_no05.png");
        EXPECT_FALSE(mix->isTouchEnabled());
        EXPECT_EQ(mix->getContainer()->getChildrenCount(), pictures);  // spent drops are gone
        engine_->advance(2);  // the fifth level has shown for 1 s and 1 s more has passed
        EXPECT_EQ(Var("item_" + std::to_string(mixture.item)), 1);
        EXPECT_EQ(Var("item_" + std::to_string(mixture.otherItem)), 0);
        EXPECT_TRUE(scene_->isShowingItem());
        EXPECT_TRUE(mix->isSuccess());
        engine_->advance(2.1);
        EXPECT_EQ(mix->getLevel(5)->getColor(), mixture.tint);
        // The popup does not move the script on: the puzzle does when it closes.
        TapAt(640, 600);
        engine_->advance(1);
        EXPECT_FALSE(scene_->isShowingItem());
        EXPECT_EQ(Var("after"), 0);
        ASSERT_TRUE(DialogShown(mix->getSuccessDialog()));
        ConfirmSuccess(mix);
        EXPECT_EQ(Var("mg_clear"), 1);
        engine_->step(2);
        EXPECT_EQ(Var("after"), 1);
    }
}

TEST_F(DrugMixTest, ADropTakesTheDropperToItsBottleAndLocksTheBottlesUntilItHasFallen) {
    CDrugMixLayer* mix = Open();
    TapAt(640, 400);  // beside both bottles
    EXPECT_EQ(mix->getTotalDrops(), 0);
    TapAt(kLeftBottle.x, kLeftBottle.y);
    EXPECT_EQ(mix->getLeftDrops(), 1);
    EXPECT_FALSE(mix->isTouchEnabled());
    TapAt(kRightBottle.x, kRightBottle.y);  // while the first drop is on its way
    EXPECT_EQ(mix->getTotalDrops(), 1);
    engine_->advance(0.95);  // faded in over the left bottle and dipped into it
    EXPECT_NEAR(mix->getDropper()->getPositionX(), 378.88f, 0.01);
    EXPECT_NEAR(mix->getDropper()->getPositionY(), 360, 2);
    EXPECT_EQ(mix->getDropper()->getOpacity(), 255);
    engine_->advance(1.0);  // above the beaker
    EXPECT_NEAR(mix->getDropper()->getPositionX(), 640, 2);
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg7_suckedLiquid.wav"), 1);
    EXPECT_EQ(ImageOf(mix->getCounter()), "mg6_no00.png");
    engine_->advance(1.35);
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg7_dropedLiquid.wav"), 1);
    EXPECT_EQ(ImageOf(mix->getCounter()), "mg6_no01.png");
    EXPECT_TRUE(mix->isTouchEnabled());
    Drops("RRRR");
    TapAt(kLeftBottle.x, kLeftBottle.y);  // a sixth drop
    EXPECT_EQ(mix->getTotalDrops(), 5);
    engine_->advance(6);
    EXPECT_EQ(Var("item_56"), 1);
}

TEST_F(DrugMixTest, TheCloseButtonWorksThroughoutAndReportsWhetherTheVerdictCame) {
    const struct {
        const char* label;
        const char* before;  // drops waited out before the close
        const char* during;  // a drop started just before it
        double afterwards;   // seconds waited after the close
        int clear, item55;
    } cases[] = {
        {"before any drop", "", "", 0, 0, 0},
        {"during the second drop", "L", "L", 4, 0, 0},
        {"during the fifth drop", "LLLR", "R", 6, 0, 1},
        {"after the verdict", "LLLRR", "", 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        layer_->SetVariable("item_55", 0);
        CDrugMixLayer* mix = Open();
        Drops(c.before);
        if (*c.during != '\0') {
            const lf::Vec2& at = *c.during == 'L' ? kLeftBottle : kRightBottle;
            TapAt(at.x, at.y);
        }
        if (*c.during == '\0' && std::string(c.before).size() == 5) engine_->advance(2.1);
        Close(mix);
        EXPECT_FALSE(mix->isVisible());
        EXPECT_EQ(Var("mg_clear"), c.clear);
        engine_->advance(c.afterwards);
        EXPECT_EQ(Var("item_55"), c.item55);
        // What goes on out of sight takes no taps meant for the story.
        const int drops = mix->getTotalDrops();
        TapAt(kLeftBottle.x, kLeftBottle.y);
        EXPECT_EQ(mix->getTotalDrops(), drops);
        EXPECT_FALSE(mix->isTouchEnabled());
        if (scene_->isShowingItem()) {
            engine_->advance(1);
            TapAt(640, 600);
            engine_->advance(1);
        }
    }
    // A launch starts from an empty beaker.
    CDrugMixLayer* mix = Open();
    EXPECT_EQ(mix->getTotalDrops(), 0);
    EXPECT_EQ(ImageOf(mix->getCounter()), "mg6_no00.png");
    EXPECT_EQ(mix->getLevel(5)->getOpacity(), 0);
    EXPECT_FALSE(DialogShown(mix->getSuccessDialog()));
}

TEST_F(DrugMixTest, TheItemPopupOverThePuzzleGivesTheTouchBackToThePuzzleNotToThePlayBehindIt) {
    CDrugMixLayer* mix = Open();
    Drops("LLLRR");
    engine_->advance(2 + CItemGettingLayer::kFadeSeconds + 0.1);  // the verdict, its popup faded in
    ASSERT_TRUE(scene_->isShowingItem());
    TapAt(640, 600);
    engine_->advance(CItemGettingLayer::kFadeSeconds + 0.1);  // gone, the success notice not yet come
    ASSERT_FALSE(scene_->isShowingItem());
    ASSERT_FALSE(DialogShown(mix->getSuccessDialog()));
    EXPECT_FALSE(control_->isTouchEnabled());
    EXPECT_FALSE(layer_->isTouchEnabled()) << "the script stays paused under the puzzle";
    TapAt(kLeftBottle.x, kLeftBottle.y);
    EXPECT_EQ(mix->getTotalDrops(), 5) << "the beaker is full";
    engine_->advance(2);
    ConfirmSuccess(mix);
    EXPECT_EQ(Var("mg_clear"), 1);
    EXPECT_TRUE(control_->isTouchEnabled());
}

}  // namespace
