// The inventory screen in a running play scene: what it shows when it opens, selecting, using,
// combining (mix button and hold-and-drop, on the scene clock), splitting and the description overlay.
#include <gtest/gtest.h>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "screens/CInformationLayer.h"
#include "screens/CInventoryLayer.h"
#include "screens/CItemGettingLayer.h"
#include "tests/play/PlayTestSupport.h"

namespace {

// Drives the inventory by touches over a running play scene and reads the results from the layer's
// item list, the script's item variables and the state of the buttons. Open() comes first in most
// cases, because it plays the script that grants the items and then taps the inventory button. The
// inventory manager, the variables and the event list outlive one opening, so a case that opens
// the screen twice resets them between rounds. A mix or a split brings up an announcement, which
// CloseAnnouncement has to clear before the back button is tapped.
class InventoryTest : public lf_test::PlayTest {
protected:
    // The fixture script "Act" grants items 3, 4 and 6 and waits at an "Act_" bookmark.
    CInventoryLayer* Open() {
        Play("Act", 0.6);
        // EXPECT and not ASSERT: a fatal assertion can only stand in a function returning void.
        EXPECT_TRUE(control_->GetInventoryButton()->isVisible());
        TapOn(control_->GetInventoryButton());
        return control_->GetInventoryLayer();
    }
    // Keeps the order of the layer's list, so comparing the result checks the order of the items
    // as well as which ones are there.
    std::vector<int> Shown(const CInventoryLayer* inventory) const {
        std::vector<int> items;
        for (const CInventoryLayer::Item& item : inventory->GetItems()) items.push_back(item.index);
        return items;
    }
    // Null when the item is not in the list, so callers ask only for items granted beforehand and
    // not yet used up.
    const lf::Sprite* SpriteOf(const CInventoryLayer* inventory, int index) const {
        for (const CInventoryLayer::Item& item : inventory->GetItems())
            if (item.index == index) return item.sprite;
        return nullptr;
    }
    static lf::Vec2 Middle(const lf::Node* node) {
        const lf::Size& size = node->getContentSize();
        return node->convertToWorldSpace(lf::Vec2(size.width / 2, size.height / 2));
    }
    // Waits out the announcement of a new item and closes it.
    void CloseAnnouncement(CInventoryLayer* inventory) {
        ASSERT_TRUE(inventory->GetItemGettingLayer()->isShowing());
        // The popup ignores touches until it has faded in, so the tap has to wait; the extra 0.05
        // s carries the clock past the end of the fade. The second wait does the same for the
        // fade-out, before isShowing is read.
        engine_->advance(CItemGettingLayer::kFadeSeconds + 0.05);
        TapAt(640, 360);
        engine_->advance(CItemGettingLayer::kFadeSeconds + 0.05);
        EXPECT_FALSE(inventory->GetItemGettingLayer()->isShowing());
    }
};

TEST_F(InventoryTest, OpensWithTheGrantedItemsInAGridAndPausesTheScript) {
    CInventoryLayer* inventory = Open();
    ASSERT_TRUE(inventory->isVisible());
    EXPECT_EQ(Shown(inventory), (std::vector<int>{3, 4, 6}));
    // Item 4 is the second of three. GridPosition(7) has the same x, 294, and lies 539 - 389 = 150
    // lower, so the two checks pin one column at two heights.
    EXPECT_EQ(SpriteOf(inventory, 4)->getPosition(), lf::Vec2(294, 539));
    EXPECT_EQ(CInventoryLayer::GridPosition(7), lf::Vec2(294, 389));
    EXPECT_FALSE(layer_->isTouchEnabled()) << "the script is paused behind the inventory";
    TapOn(inventory->GetBackButton());
    EXPECT_FALSE(inventory->isVisible());
    EXPECT_TRUE(layer_->isTouchEnabled());
}

TEST_F(InventoryTest, AnItemGrantedJustBeforeOpeningIsShownAndOneJustTakenIsNot) {
    Play("Act", 0.6);
    layer_->SetVariable("item_07", 1);
    layer_->SetVariable("item_03", 0);
    // The handler is called directly so that no frame runs after the two variables change. The
    // list must therefore come from the live variables: 7 is in, 3 is out.
    control_->onClickInventory(nullptr);  // before the next tick writes the continue slot
    EXPECT_EQ(Shown(control_->GetInventoryLayer()), (std::vector<int>{4, 6, 7}));
    // Opening must not put an older value back: a taken item stays taken.
    EXPECT_EQ(layer_->GetVariable("item_03"), 0);
}

TEST_F(InventoryTest, SelectionOffersOnlyWhatTheCatalogAllows) {
    CInventoryLayer* inventory = Open();
    EXPECT_FALSE(inventory->GetUseButton()->isEnabled()) << "nothing selected";
    const struct {
        const char* label;
        int item;
        bool mix, division;
    } rows[] = {{"combinable torch", 3, true, false}, {"splittable frame", 6, false, true}};
    // The second row taps its item while the first is still selected, so it also covers moving the
    // selection straight from one item to another.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TapOn(SpriteOf(inventory, row.item));
        EXPECT_EQ(inventory->GetSelectedItem(), row.item);
        EXPECT_TRUE(inventory->GetUseButton()->isEnabled());
        EXPECT_TRUE(inventory->GetExplanationButton()->isEnabled());
        EXPECT_EQ(inventory->GetMixButton()->isEnabled(), row.mix);
        EXPECT_EQ(inventory->GetDivisionButton()->isEnabled(), row.division);
    }
    TapAt(600, 40);  // empty space
    EXPECT_EQ(inventory->GetSelectedItem(), -1);
}

TEST_F(InventoryTest, MixButtonCombinesEitherWayRoundAsTheCatalogSays) {
    for (const auto& [first, second] : {std::pair{3, 4}, std::pair{4, 3}}) {
        SCOPED_TRACE(std::to_string(first) + " with " + std::to_string(second));
        // The manager is a singleton and keeps the last round's items. The variables are cleared
        // too, or item_05 made in the first round would still be owned in the second. Item 6 needs
        // no reset, since neither round uses it up.
        CInventoryManager::getInstance()->setItems({});
        for (const char* name : {"item_05", "item_03", "item_04", "selectedItem"})
            layer_->SetVariable(name, 0);
        CInventoryLayer* inventory = Open();
        TapOn(SpriteOf(inventory, first));
        TapOn(inventory->GetMixButton());
        EXPECT_TRUE(inventory->IsMixMode());
        TapOn(SpriteOf(inventory, second));
        // From {3, 4, 6} the mix removes 3 and 4, which leaves {6}, and the product 5 goes to the
        // end: {6, 5}. The result is the same whichever item was selected first.
        EXPECT_EQ(Shown(inventory), (std::vector<int>{6, 5}));
        EXPECT_EQ(layer_->GetVariable("item_05"), 1);
        EXPECT_EQ(layer_->GetVariable("item_03"), 0);
        EXPECT_EQ(layer_->GetVariable("item_04"), 0);
        CloseAnnouncement(inventory);
        EXPECT_EQ(g_bEvent, false) << "the inventory's announcement does not move the script on";
        TapOn(inventory->GetBackButton());
        // Drops events still queued from this round, so that the next Play starts with an empty
        // list.
        g_listEventList.clear();
    }
}

TEST_F(InventoryTest, HoldingASelectedItemStartsADragOnlyAfterOneSecondOfGameTime) {
    const struct {
        const char* label;
        double hold;
        bool drags;
    } rows[] = {{"0.9 s", 0.9, false}, {"1.1 s", 1.1, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        CInventoryManager::getInstance()->setItems({});
        for (const char* name : {"item_05", "item_03", "item_04"}) layer_->SetVariable(name, 0);
        CInventoryLayer* inventory = Open();
        // Both points are taken before the touch begins, while both items are sure to be in the
        // list.
        const lf::Vec2 from = Middle(SpriteOf(inventory, 4)), to = Middle(SpriteOf(inventory, 3));
        // Touches count y down from the top of the window and world points count it up from the
        // bottom, hence 720 - y: a height of 539 goes in as 181.
        engine_->touchBegin(from.x, 720 - from.y);
        engine_->advance(row.hold);
        engine_->touchMove(to.x, 720 - to.y);
        engine_->step(1);
        EXPECT_EQ(inventory->IsMixMode(), row.drags);
        EXPECT_EQ(inventory->GetDragSprite()->isVisible(), row.drags);
        engine_->touchEnd(to.x, 720 - to.y);
        engine_->step(1);
        // A drag dropped on item 3 combines as the mix button does. After the short hold the same
        // movement must leave the list alone.
        const std::vector<int> want = row.drags ? std::vector<int>{6, 5} : std::vector<int>{3, 4, 6};
        EXPECT_EQ(Shown(inventory), want);
        EXPECT_FALSE(inventory->GetDragSprite()->isVisible());
        // Only a mix raises the announcement, and CloseAnnouncement fails when none is showing.
        if (row.drags) CloseAnnouncement(inventory);
        TapOn(inventory->GetBackButton());
        g_listEventList.clear();
    }
}

TEST_F(InventoryTest, DivisionSplitsTheFrameIntoThePhoto) {
    CInventoryLayer* inventory = Open();
    TapOn(SpriteOf(inventory, 6));
    TapOn(inventory->GetDivisionButton());
    // The split takes 6 out and adds 7 at the end.
    EXPECT_EQ(Shown(inventory), (std::vector<int>{3, 4, 7}));
    EXPECT_EQ(layer_->GetVariable("item_06"), 0);
    EXPECT_EQ(layer_->GetVariable("item_07"), 1);
    CloseAnnouncement(inventory);
    TapOn(inventory->GetBackButton());
    EXPECT_NE(lf_test::FileBytes(Stored("ValueData_5.dat")).find("item_07"), std::string::npos);
}

TEST_F(InventoryTest, UseShowsTheItemInUseAndATouchOnItAndItsCrossReopensAndPutsItAway) {
    CInventoryLayer* inventory = Open();
    TapOn(SpriteOf(inventory, 3));
    TapOn(inventory->GetUseButton());
    EXPECT_FALSE(inventory->isVisible());
    EXPECT_EQ(layer_->GetVariable("selectedItem"), 3);
    ASSERT_TRUE(control_->IsItemShown());
    // Compares texture pointers: the cache hands out one texture per file, so equal pointers mean
    // the same picture.
    EXPECT_EQ(control_->GetItemSprite()->getTexture(),
              lf::TextureCache::getInstance()->addImage("item_003.png"));
    engine_->advance(0.5);
    // A picture wide enough to reach under the cross beside the inventory button: a touch on both opens
    // the inventory and puts the item away.
    control_->showItem("item_001_ext.png");
    const lf::Vec2 point(120, 720 - 27);
    ASSERT_TRUE(control_->GetItemSprite()->boundingBox().containsPoint(point));
    ASSERT_TRUE(control_->GetItemCloseSprite()->boundingBox().containsPoint(point));
    // The point must miss the inventory button, otherwise the button and not the item's picture
    // could be what opens the inventory.
    ASSERT_FALSE(control_->GetInventoryButton()->boundingBox().containsPoint(point));
    TapAt(point.x, point.y);
    EXPECT_TRUE(inventory->isVisible());
    EXPECT_FALSE(control_->IsItemShown());
    EXPECT_EQ(layer_->GetVariable("selectedItem"), 0);
}

TEST_F(InventoryTest, DescriptionShowsItsLinesAndTheFirstTouchAfterTheFadeClosesIt) {
    // The script does not grant item 1, so it is set before opening.
    layer_->SetVariable("item_01", 1);
    CInventoryLayer* inventory = Open();
    TapOn(SpriteOf(inventory, 1));
    TapOn(inventory->GetExplanationButton());
    CInformationLayer* information = inventory->GetInformationLayer();
    ASSERT_TRUE(information->isVisible());
    EXPECT_EQ(information->GetDescriptionLabel()->getString(), "첫 줄\n둘째 줄");
    EXPECT_TRUE(information->GetExtensionSprite()->isVisible());
    EXPECT_EQ(information->GetExtensionLabel()->getString(), "자세히");
    TapAt(640, 360);  // during the fade: ignored
    EXPECT_TRUE(information->isVisible());
    engine_->advance(0.5);
    TapAt(640, 360);
    engine_->advance(0.5);
    EXPECT_FALSE(information->isVisible());
    EXPECT_TRUE(inventory->isTouchEnabled());
}

TEST(InformationText, BackslashNBreaksTheLineAndOtherBackslashesGo) {
    // In the raw string the backslash and the n are two characters, which become one line break.
    // In the next check the backslashes, one of them last in the text, are dropped and the b
    // stays.
    EXPECT_EQ(CInformationLayer::DescriptionText(R"(a\nb)"), "a\nb");
    EXPECT_EQ(CInformationLayer::DescriptionText(R"(a\b\)"), "ab");
}

}  // namespace
