// Choice buttons and areas on the headless engine: press, slide and release during a choice wait,
// overlapping and re-created buttons, enabled menus, the touch wait, the feedback images and the cursor.
#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "tests/script/ScriptHarness.h"
#include "tests/support/TableRow.h"

namespace {

class ChoiceTest : public ScriptHarness {
protected:
    void SetUp() override {
        ScriptHarness::SetUp();
        // Each choice's script records which one fired.
        for (const auto& [script, value] : {std::pair{"PickA", "1"}, {"PickB", "2"}, {"PickC", "3"}}) {
            g_mapScript[script] = {{"변수", "picked", value}};
        }
    }
    void TearDown() override {
        for (const char* script : {"PickA", "PickB", "PickC"}) g_mapScript.erase(script);
    }
    void Run(std::initializer_list<ScriptEvent> events, double seconds = 0.2) {
        Queue(events);
        engine_.advance(seconds);
    }
    // Touches in design points (origin lower left; the test window is the design area).
    void Begin(float x, float y) { engine_.touchBegin(x, 720 - y); }
    void Move(float x, float y) { engine_.touchMove(x, 720 - y); }
    void End(float x, float y) { engine_.touchEnd(x, 720 - y); }
    int Picked() { return layer_->GetVariable("picked"); }
    lf::Menu* MenuOf(const std::string& name) { return dynamic_cast<lf::Menu*>(layer_->GetNode(name)); }
    lf::MenuItem* ItemOf(const std::string& name) {
        return dynamic_cast<lf::MenuItem*>(MenuOf(name)->getChildByTag(10));
    }
    // Area A covers x 100..200, B covers x 300..400, both y 100..150.
    void TwoAreasAndWait() {
        Run({{"선택지범위", "A", "100", "100", "0", "0", "5", "100", "50", "PickA"},
             {"선택지범위", "B", "300", "100", "0", "0", "5", "100", "50", "PickB"},
             {"선택지대기"}});
    }
};

TEST_F(ChoiceTest, PressSlideAndReleaseDuringAChoiceWait) {
    struct Point {
        float x, y;
    };
    struct Case {
        const char* what;
        std::vector<Point> path;  // begin, moves..., end
        int picked;
    };
    const Point a{150, 120}, b{350, 120}, outside{250, 300}, edgeA{200, 150};
    const Case cases[] = {
        {"tap on A", {a, a}, 1},
        {"tap on the edge of A", {edgeA, edgeA}, 1},
        // Only moves re-test the finger: a release is judged by where the last move left it.
        {"press A, release on B with no move between", {a, b}, 1},
        {"press A, slide onto B, release", {a, b, b}, 0},
        {"press A, slide onto B and back, release", {a, b, a, a}, 1},
        {"press A, slide off, release outside", {a, outside, outside}, 0},
        {"press A, slide off, release on A without moving back", {a, outside, a}, 0},
        {"press outside, slide onto B, release", {outside, b, b}, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(RowLabel(i, test.what));
        layer_->SetVariable("picked", 0);
        TwoAreasAndWait();
        Begin(test.path.front().x, test.path.front().y);
        for (size_t i = 1; i + 1 < test.path.size(); ++i) Move(test.path[i].x, test.path[i].y);
        End(test.path.back().x, test.path.back().y);
        Step(3);
        EXPECT_EQ(Picked(), test.picked);
        // A choice ends the wait; otherwise the wait goes on.
        EXPECT_EQ(layer_->GetButtonWaitEventState(), test.picked == 0);
        g_bTouchMenu = false;
    }
}

TEST_F(ChoiceTest, PressedButtonIsHighlightedUntilTheFingerLeavesIt) {
    Run({{"선택지버튼", "A", "100", "100", "0", "0", "5", "red.png", "blue.png", "PickA", "n"},
         {"선택지대기"}});
    lf::MenuItem* item = ItemOf("A");
    // The invisible button still answers with the size of its picture (40 x 20).
    EXPECT_EQ(item->getOpacity(), 0);
    EXPECT_EQ(item->getContentSize(), lf::Size(40, 20));
    Begin(120, 110);
    Step();
    EXPECT_TRUE(item->isSelected());
    Move(150, 110);
    Step();
    EXPECT_FALSE(item->isSelected());
    Move(139, 119);
    Step();
    EXPECT_TRUE(item->isSelected());
    End(139, 119);
    Step(3);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(Picked(), 1);
}

TEST_F(ChoiceTest, OverlappingAndRecreatedButtons) {
    // B lies over A; the button later in the list is the pressed one.
    Run({{"선택지범위", "A", "100", "100", "0", "0", "5", "100", "50", "PickA"},
         {"선택지범위", "B", "150", "100", "0", "0", "4", "100", "50", "PickB"},
         {"선택지대기"}});
    engine_.tapGL(lf::Vec2(175, 120));
    Step(3);
    EXPECT_EQ(Picked(), 2);

    // Re-creating a name keeps its first script; the name moves to the end of the list.
    Run({{"선택지범위", "A", "100", "100", "0", "0", "5", "100", "50", "PickC"}, {"선택지대기"}});
    EXPECT_EQ(g_listButtonCG, (std::list<std::string>{"B", "A"}));
    engine_.tapGL(lf::Vec2(175, 120));
    Step(3);
    EXPECT_EQ(Picked(), 1);

    // Scaled and anchored: the rectangle follows the item's scale and anchor point.
    Run({{"ALLDCG"},
         {"선택지범위", "C", "500", "500", "0.5", "0.5", "5", "20", "20", "PickC"},
         {"선택지대기"}});
    ItemOf("C")->setScale(2);
    engine_.tapGL(lf::Vec2(481, 519));
    Step(3);
    EXPECT_EQ(Picked(), 3);
}

TEST_F(ChoiceTest, EnabledMenusFireThroughTheButton) {
    TwoAreasAndWait();
    g_bTouchMenu = false;
    Run({{"선택지", "y"}});
    EXPECT_TRUE(MenuOf("A")->isEnabled());
    engine_.tapGL(lf::Vec2(350, 120));
    Step(3);
    EXPECT_EQ(Picked(), 2);
    // After one tap every button's menu is disabled again, and taps reach the layer.
    EXPECT_FALSE(MenuOf("A")->isEnabled());
    EXPECT_FALSE(MenuOf("B")->isEnabled());
    Run({{"선택지", "Y"}, {"선택지", "yes"}});
    EXPECT_FALSE(MenuOf("A")->isEnabled());
}

// A touch wait ends at the first release, wherever it is; a choice wait in progress is not evaluated.
TEST_F(ChoiceTest, TouchWaitEndsOnTheFirstRelease) {
    TwoAreasAndWait();
    Run({{"대기"}, {"변수", "after", "1"}});
    ASSERT_TRUE(g_bTouchEvent);
    engine_.tapGL(lf::Vec2(150, 120));  // on button A
    Step(3);
    EXPECT_EQ(layer_->GetVariable("after"), 1);
    EXPECT_EQ(Picked(), 0);
    EXPECT_TRUE(g_bTouchMenu);
}

TEST_F(ChoiceTest, FeedbackImagesFollowTheFinger) {
    Run({{"터치이미지", "red.png"}, {"버튼터치이미지", "blue.png"}});
    lf::Node* normal = layer_->GetNode("#NormalTouch#");
    lf::Node* select = layer_->GetNode("#SelectTouch#");
    ASSERT_TRUE(normal && select);
    EXPECT_EQ(normal->getOpacity(), 0);
    EXPECT_EQ(normal->getZOrder(), 1000);
    TwoAreasAndWait();
    Begin(500, 500);
    Step();
    EXPECT_EQ(normal->getPosition(), lf::Vec2(500, 500));
    EXPECT_EQ(normal->getOpacity(), 255);
    EXPECT_EQ(select->getOpacity(), 0);
    Move(150, 120);  // onto a button it did not press
    Step();
    EXPECT_EQ(normal->getOpacity(), 255);
    End(150, 120);
    engine_.advance(0.2);
    // The release puffs the shown image out.
    EXPECT_EQ(normal->getOpacity(), 0);
    EXPECT_FLOAT_EQ(normal->getScale(), 1.5f);

    Begin(500, 500);  // a quick second touch is not faded out by the first one's puff
    End(500, 500);
    Step();
    Begin(500, 500);
    engine_.advance(0.2);
    EXPECT_EQ(normal->getOpacity(), 255);
    EXPECT_FLOAT_EQ(normal->getScale(), 1);
    End(500, 500);
    Step();

    Begin(150, 120);  // pressing a button shows the button image instead
    Step();
    EXPECT_EQ(normal->getOpacity(), 0);
    EXPECT_EQ(select->getOpacity(), 255);
    End(150, 120);
    Step(3);
    EXPECT_EQ(Picked(), 1);

    // Without a button image the finger image stays until the first move that stays on the button.
    Run({{"버튼터치이미지삭제"}, {"선택지대기"}});
    EXPECT_EQ(layer_->GetNode("#SelectTouch#"), nullptr);
    Begin(150, 120);
    Step();
    EXPECT_EQ(normal->getOpacity(), 255);
    Move(151, 120);
    Step();
    EXPECT_EQ(normal->getOpacity(), 0);

    Run({{"터치이미지삭제"}});
    EXPECT_EQ(layer_->GetNode("#NormalTouch#"), nullptr);
}

TEST_F(ChoiceTest, CursorBlinksEverySecondDuringATouchWait) {
    Run({{"커서", "red.png"}, {"대사정렬", "가운데"}, {"대사", "기다림"}}, 2);
    lf::Node* cursor = layer_->GetNode("#00#");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getAnchorPoint(), lf::Vec2(0.2f, 0.5f));
    Run({{"대기"}}, 0.02);
    // At the right end of the centred row's text.
    const float width = layer_->GetNode("Line_0")->getContentSize().width;
    EXPECT_EQ(cursor->getPosition(), lf::Vec2(10 + width / 2, 310));
    // Shown over a quarter second, held, hidden over a quarter second, held: then again.
    const std::pair<double, int> samples[] = {{0.3, 255}, {0.45, 255}, {0.8, 0}, {1.3, 255}, {1.8, 0}};
    double at = 0.02;
    for (const auto& [time, opacity] : samples) {
        engine_.advance(time - at);
        at = time;
        EXPECT_NEAR(cursor->getOpacity(), opacity, 30) << time;
    }
    engine_.tapGL(lf::Vec2(10, 10));
    Step(3);
    EXPECT_EQ(cursor->getOpacity(), 0);
    EXPECT_EQ(cursor->numberOfRunningActions(), 0u);

    Run({{"커서", ""}});
    EXPECT_EQ(layer_->GetNode("#00#"), nullptr);
}

// Pictures that cannot be loaded make no node; the script carries on.
TEST_F(ChoiceTest, MissingPicturesCreateNothing) {
    Run({{"커서", "missing.png"},
         {"터치이미지", "missing.png"},
         {"버튼터치이미지", "missing.png"},
         {"선택지버튼", "A", "0", "0", "0", "0", "5", "missing.png", "blue.png", "PickA", ""},
         {"선택지버튼", "B", "0", "0", "0", "0", "5", "red.png", "", "PickB", ""},
         {"변수", "after", "1"}});
    for (const char* name : {"#00#", "#NormalTouch#", "#SelectTouch#", "A", "B"}) {
        EXPECT_EQ(layer_->GetNode(name), nullptr) << name;
    }
    EXPECT_TRUE(g_listButtonCG.empty());
    EXPECT_EQ(layer_->GetVariable("after"), 1);
}

}  // namespace
