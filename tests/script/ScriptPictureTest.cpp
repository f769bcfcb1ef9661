// Picture commands, the texture cache, choice buttons' tag-10 items and the cursor of the touch wait.
#include "engine/core/Menu.h"
#include "engine/core/ProgressTimer.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "tests/script/ScriptHarness.h"
#include "tests/support/TableRow.h"

namespace {

// Dispatches picture commands directly and examines the nodes they leave in the layer, stepping
// frames only where a command takes time. Choice buttons are built by hand: they are known by
// their node and by two global records, and the tests check that commands keep these in agreement.
// The last tests cover the cursor "#00#", which the touch wait places beside the last typed row
// and the driver hides again when the next event runs.
class PictureTest : public ScriptHarness {
protected:
    // A choice button as the choice commands build it: a menu whose tag-10 item is the visible part.
    lf::MenuItem* AddButton(const std::string& name) {
        lf::MenuItem* item = lf::MenuItem::create();
        item->setContentSize(lf::Size(50, 20));
        item->setPosition(200, 100);
        lf::Menu* menu = lf::Menu::create();
        // The tag is what timed commands find the item by; the menu around it is only the holder.
        menu->addChild(item, 0, 10);
        layer_->AddNode(name, menu, 5);
        // Both records are filled so that tests can see them dropped together with the node.
        g_listButtonCG.push_back(name);
        g_mapButtonScript[name] = "Chosen";
        return item;
    }
};

TEST_F(PictureTest, CGPlacesAPictureAndReplacesOneOfTheSameName) {
    // The words after the file are x, y, the anchor's x and y, the z order and whether the picture
    // is visible at once.
    Dispatch({{"CG", "bg", "red.png", "640", "360", "0.5", "0.5", "3", "y"}});
    auto* first = dynamic_cast<lf::Sprite*>(layer_->GetNode("bg"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), lf::Vec2(640, 360));
    EXPECT_EQ(first->getAnchorPoint(), lf::Vec2(0.5f, 0.5f));
    EXPECT_EQ(first->getZOrder(), 3);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(first->getContentSize(), lf::Size(40, 20));

    Dispatch({{"CG", "bg", "", "0", "0", "0", "0", "1", "y"}});  // no file: the picture stays
    EXPECT_EQ(layer_->GetNode("bg"), first);

    // A picture that is not shown at once is still added to the layer, with opacity 0. The flag is
    // read without regard to case.
    Dispatch({{"CG", "bg", "blue.png", "0", "0", "0", "0", "1", "N"}});
    lf::Node* second = layer_->GetNode("bg");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getOpacity(), 0);  // present, ready for a fade in

    // The path map is global, so the alias is cleared again right after its use.
    layer_->AddResourcePathFile("alias.png", "red.png");
    Dispatch({{"CG", "aliased", "alias.png", "0", "0", "0", "0", "1", "y"}});
    EXPECT_NE(layer_->GetNode("aliased"), nullptr);
    g_mapFilePath.clear();

    // A file that cannot be loaded leaves no node under the name.
    Dispatch({{"CG", "broken", "no-such-picture.png", "0", "0", "0", "0", "1", "y"}});
    EXPECT_EQ(layer_->GetNode("broken"), nullptr);
}

TEST_F(PictureTest, DeletingPicturesEmptiesTheTextureCacheButKeepsTexturesInUse) {
    Dispatch({{"CG", "a", "red.png", "0", "0", "0", "0", "1", "y"},
              {"CG", "b", "blue.png", "0", "0", "0", "0", "1", "y"}});
    AddButton("button");
    // One cache entry per file. Deleting "a" then empties the whole cache, including the entry of
    // "b", whose sprite still holds its texture.
    ASSERT_EQ(lf::TextureCache::getInstance()->size(), 2u);

    Dispatch({{"DCG", "a"}});
    EXPECT_EQ(layer_->GetNode("a"), nullptr);
    EXPECT_EQ(lf::TextureCache::getInstance()->size(), 0u);
    auto* b = dynamic_cast<lf::Sprite*>(layer_->GetNode("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->getTexture(), nullptr);

    // Deleting a button by name has to drop its records too, or they would name a node that is
    // gone.
    Dispatch({{"DCG", "button"}});
    EXPECT_TRUE(g_listButtonCG.empty());
    EXPECT_TRUE(g_mapButtonScript.empty());

    // Added again so that deleting everything has button records to clear.
    AddButton("button");
    Dispatch({{"ALLDCG"}});
    EXPECT_EQ(layer_->GetNode("b"), nullptr);
    EXPECT_TRUE(layer_->getChildren().empty());
    EXPECT_TRUE(g_listButtonCG.empty());
    EXPECT_TRUE(g_mapButtonScript.empty());
}

TEST_F(PictureTest, CGOnAChoiceButtonMakesItAPlainPicture) {
    AddButton("choice");
    // The name now belongs to a picture, so the button's records must go even though a node of
    // that name remains.
    Dispatch({{"CG", "choice", "red.png", "0", "0", "0", "0", "1", "y"}});
    EXPECT_TRUE(g_listButtonCG.empty());
    EXPECT_EQ(g_mapButtonScript.count("choice"), 0u);
    EXPECT_NE(dynamic_cast<lf::Sprite*>(layer_->GetNode("choice")), nullptr);
}

TEST_F(PictureTest, TimedCommandsActOnAChoiceButtonsItem) {
    struct Case {
        ScriptEvent event;
        std::function<void(lf::Node*)> check;
    };
    const Case cases[] = {
        {{"페이드아웃", "choice", "0.5"}, [](lf::Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {{"이동", "choice", "30", "40", "0.5"},
         [](lf::Node* n) { EXPECT_EQ(n->getPosition(), lf::Vec2(30, 40)); }},
        {{"색조", "choice", "256", "16", "511", "0.5"},
         [](lf::Node* n) {
             // Each channel keeps its low eight bits: 256 becomes 0, 16 stays, and 511 becomes
             // 255.
             EXPECT_EQ(n->getColor(), (lf::Color3B{0, 16, 255}));
         }},
        {{"스케일", "choice", "2", "3", "0.5"},
         [](lf::Node* n) {
             EXPECT_EQ(n->getScaleX(), 2);
             EXPECT_EQ(n->getScaleY(), 3);
         }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.event));
        Dispatch({{"ALLDCG"}});
        lf::MenuItem* item = AddButton("choice");
        lf::Node* menu = layer_->GetNode("choice");
        Dispatch({c.event});
        // Half a second is 30 frames, plus one to spare.
        Step(31);
        c.check(item);
        // The menu must stay as it was: moving or scaling it as well would apply the effect to the
        // item twice.
        EXPECT_EQ(menu->getPosition(), lf::Vec2(0, 0));
        EXPECT_EQ(menu->getScaleX(), 1);
        EXPECT_EQ(menu->getOpacity(), 255);
    }
}

TEST_F(PictureTest, FadeInAndOutReachTheirOpacity) {
    Dispatch({{"CG", "p", "red.png", "0", "0", "0", "0", "1", "n"}, {"페이드인", "p", "1"}});
    // Halfway through the 60 frames the opacity must lie strictly between the ends; the next 31
    // frames carry it past the end.
    Step(30);
    lf::Node* p = layer_->GetNode("p");
    EXPECT_GT(p->getOpacity(), 0);
    EXPECT_LT(p->getOpacity(), 255);
    Step(31);
    EXPECT_EQ(p->getOpacity(), 255);
    // A fade of 0 seconds is complete after a single frame.
    Dispatch({{"페이드아웃", "p", "0"}});
    Step();
    EXPECT_EQ(p->getOpacity(), 0);
}

TEST_F(PictureTest, TouchWaitPutsTheCursorAfterTheLastTypedRow) {
    struct Case {
        float anchorX;
        float percentage;
        std::uint8_t opacity;
        lf::Vec2 cursor;
    };
    // The right end of the text is 10 + (1 - anchorX) x 100: 110 for a left anchor, 60 for the
    // middle and 10 for a right one.
    const Case cases[] = {
        {0.0f, 100, 255, {110, 300}},                               // right of the row's text
        {0.5f, 100, 255, {60, 300}},  {1.0f, 100, 255, {10, 300}},  // not moved
        {0.0f, 0, 255, {-1, -1}},                                   // nothing typed yet: no cursor
        {0.0f, 100, 0, {-1, -1}},                                   // hidden row: no cursor
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, "anchor", c.anchorX, "typed", c.percentage, "opacity", int(c.opacity)));
        Dispatch({{"ALLDCG"}});
        lf::Sprite* cursor = lf::Sprite::create("blue.png");
        // A position that no case expects of a placed cursor, so an untouched one can be
        // recognised.
        cursor->setPosition(-1, -1);
        layer_->AddNode("#00#", cursor, 21);
        lf::ProgressTimer* row = lf::ProgressTimer::create(lf::Sprite::create("red.png"));
        // Sets a width of 100 in place of the picture's own, which keeps the sums simple.
        row->setContentSize(lf::Size(100, 20));
        row->setAnchorPoint(lf::Vec2(c.anchorX, 0.5f));
        row->setPosition(10, 300);
        row->setPercentage(c.percentage);
        row->setOpacity(c.opacity);
        layer_->AddNode("Line_2", row, 21);
        // The count is one more than the index of the last row, so 3 makes "Line_2" the row to
        // follow. It is global and is put back to 0 after the loop.
        g_iLCount = 3;
        Dispatch({{"대기"}});
        EXPECT_EQ(cursor->getPosition(), c.cursor);
    }
    g_iLCount = 0;
    Step();
    EXPECT_TRUE(layer_->GetWaitEventState());
}

TEST_F(PictureTest, TouchWaitAfterATypedRowPutsTheCursorAtTheTextsRightEnd) {
    struct Case {
        const char* align;
        float rightEndFromStart;  // in widths of the row's text, from the dialogue position
    };
    // With a text 120 wide starting from x = 10, the cursor belongs at 130 for left, 70 for
    // centred and 10 for right alignment.
    const Case cases[] = {Case{"왼쪽", 1.0f}, Case{"가운데", 0.5f}, Case{"오른쪽", 0.0f}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.align));
        ASSERT_TRUE(layer_->init());
        Dispatch({{"ALLDCG"}});
        // The cursor and the alignment come before the dialogue, so they are in force when its row
        // is made.
        Queue({{"커서", "blue.png"}, {"대사정렬", c.align}, {"대사", "안녕하세요"}, {"대기"}});
        // The touch flag is set once the wait is reached, after the row has been typed; -1 would
        // mean that this did not happen within 600 frames.
        ASSERT_NE(StepUntil([] { return g_bTouchEvent; }), -1);
        lf::Node* row = layer_->GetNode("Line_0");
        ASSERT_NE(row, nullptr);
        // Measured from the row, because the width depends on the font.
        float width = row->getContentSize().width;
        EXPECT_FLOAT_EQ(layer_->GetNode("#00#")->getPosition().x, 10 + c.rightEndFromStart * width);
        EXPECT_FLOAT_EQ(layer_->GetNode("#00#")->getPosition().y, 310);
    }
}

TEST_F(PictureTest, DriverHidesTheCursorWhenTheNextEventRuns) {
    lf::Sprite* cursor = lf::Sprite::create("blue.png");
    layer_->AddNode("#00#", cursor, 21);
    // After one frame a five-second fade would still leave the cursor almost opaque. Opacity 0
    // with no running action shows that the driver stopped the fade and hid the cursor itself.
    cursor->runAction(lf::FadeTo::create(5, 0));
    Queue({{"변수", "a", "1"}});
    Step();
    EXPECT_EQ(cursor->getOpacity(), 0);
    EXPECT_EQ(cursor->numberOfRunningActions(), 0u);
}

}  // namespace
