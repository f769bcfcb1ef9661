// The item popup as the script calls it ("callItemGetting"), and the back-key question it silences.
#include <gtest/gtest.h>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "screens/CDialogLayer.h"
#include "screens/CInventoryLayer.h"
#include "screens/CItemGettingLayer.h"
#include "tests/play/PlayTestSupport.h"

namespace {

// Shows the item popup in a play scene, once from the script and once by a direct call, and
// follows who may act while it is up. The popup takes no touch before its fade-in ends, holds the
// script until it is closed and keeps the back key from asking its question. Time moves only when
// a case advances the engine, so each fade has to be waited out before the next tap or check.
class ItemGettingTest : public lf_test::PlayTest {
protected:
    CItemGettingLayer* Popup() const {
        return dynamic_cast<CItemGettingLayer*>(scene_->GetLayer("ItemGetting"));
    }
};

TEST_F(ItemGettingTest, ScriptWaitsForThePopupWhichIgnoresTouchesUntilItHasFadedIn) {
    Play("Give", 0.1);
    CItemGettingLayer* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(scene_->isShowingItem());
    EXPECT_EQ(popup->GetNameLabel()->getString(), "손전등");
    EXPECT_EQ(popup->getZOrder(), 101);
    TapAt(640, 360);  // still fading in
    engine_->advance(CItemGettingLayer::kFadeSeconds);
    // Had the early tap been taken, the box would be fading out by now instead of being fully
    // opaque.
    EXPECT_EQ(popup->GetBox()->getOpacity(), 255);
    EXPECT_EQ(layer_->GetVariable("after"), 0) << "the script must wait for the popup";

    engine_->backKey();
    engine_->step(1);
    EXPECT_EQ(control_->GetBackKeyDialog(), nullptr) << "the back key is silent while the popup shows";

    TapAt(640, 360);
    engine_->advance(CItemGettingLayer::kFadeSeconds + 0.05);
    EXPECT_FALSE(scene_->isShowingItem());
    EXPECT_EQ(popup->GetBox()->getOpacity(), 0);
    EXPECT_EQ(layer_->GetVariable("after"), 1);
}

TEST_F(ItemGettingTest, AnItemTheCatalogLacksShowsNoNameAndNoPictureAndResumesOnlyWhenAsked) {
    Play("NoAct", 0.1);
    // Cleared first, so that a true value at the end could only come from closing the popup, which
    // is called here with false.
    g_bEvent = false;
    scene_->callItemGetting(99, false);
    EXPECT_EQ(Popup()->GetNameLabel()->getString(), "");
    EXPECT_EQ(Popup()->GetItemSprite()->getTexture(), nullptr);
    engine_->advance(CItemGettingLayer::kFadeSeconds + 0.05);
    TapAt(640, 360);
    engine_->advance(CItemGettingLayer::kFadeSeconds + 0.05);
    EXPECT_FALSE(scene_->isShowingItem());
    EXPECT_FALSE(g_bEvent);
}

TEST_F(ItemGettingTest, BackKeyAsksBeforeGoingToTheMainMenu) {
    Play("Act", 0.6);
    engine_->backKey();
    engine_->step(1);
    CDialogLayer* dialog = control_->GetBackKeyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->GetMessageLabel()->getString(), "메인화면으로 이동하시겠습니까?");
    // The question needs a moment before it can be answered, so the tap on its button waits.
    engine_->advance(0.2);
    TapOn(dialog->GetNoItem());
    engine_->advance(0.2);
    EXPECT_NE(CScriptScene::s_pScriptScene, nullptr);
    EXPECT_TRUE(layer_->isTouchEnabled()) << "the script runs again after no";

    // Over the inventory the question would give play its touch back behind the open screen: no question.
    TapOn(control_->GetInventoryButton());
    engine_->backKey();
    engine_->step(1);
    // The dialog from the first question is kept, so the same pointer tells whether it was shown
    // again.
    EXPECT_FALSE(dialog->isShow());
    TapOn(control_->GetInventoryLayer()->GetBackButton());

    engine_->backKey();
    engine_->advance(0.2);
    TapOn(dialog->GetYesItem());
    engine_->advance(0.2);
    // This answer has to come last: it ends the play scene that the control layer and its dialog
    // belong to.
    EXPECT_EQ(CScriptScene::s_pScriptScene, nullptr);
}

}  // namespace
