// The scroll list on the headless engine: where entries and the bar sit, tap versus drag, the glide
// and its stops, touches at other window sizes, and drawing limited to the window.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "screens/CScrollLayer.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

const lf::Rect kWindow(440, 50, 400, 600);
const lf::Color4B kHighlight{255, 255, 255, 150};

class ListScene : public CSceneBase {
public:
    ListScene() : CSceneBase("List", 1280, 720, false) {}
};

// The list's owner: remembers every tapped entry's tag.
class OwnerLayer : public CLayerBase {
public:
    OwnerLayer() : CLayerBase("Owner") {}
    void OnPick(lf::Node* list, void* data) {
        EXPECT_NE(dynamic_cast<CScrollLayer*>(list), nullptr);
        picks.push_back(static_cast<ScrollNodeTag*>(data)->tag);
    }
    std::vector<int> picks;
};

// A row of the given height that draws one plain quad.
lf::Node* Row(float height) {
    lf::Node* row = lf::Node::create();
    row->setContentSize(lf::Size(kWindow.size.width, height));
    row->addChild(lf::LayerColor::create(lf::Color4B{40, 40, 40, 255}, kWindow.size.width, height));
    return row;
}

// A running scene with the list's owner; the list is built as its owners build it.
struct ListHarness {
    explicit ListHarness(lf::Size window = {1280, 720})
        : engine(ScreenOptions(window, {LANTERNFLY_RESOURCE_DIR})) {
        owner = new OwnerLayer();
        scene->AddLayer(owner, 1);
    }

    // Added, given the owner's geometry, initialised and placed; `rows` rows of `height`.
    void MakeList(int rows, float height = 100) {
        if (list != nullptr) owner->DelNode("ScrollView", true);
        owner->picks.clear();
        list = new CScrollLayer();
        list->autorelease();
        owner->AddNode("ScrollView", list, 10);
        list->SetRate(owner->GetRateX(), owner->GetRateY());
        list->SetBasePosition(owner->GetBasePosition());
        list->init();
        list->SetScrollRect(kWindow);
        list->SetSelectorTarget(owner, &OwnerLayer::OnPick);
        for (int i = 0; i < rows; ++i) list->AddScrollButton(Row(height), kHighlight, i * 10);
    }

    float ContentY() const { return list->GetContentNode()->getPositionY(); }
    lf::Node* Highlight() const { return list->GetContentNode()->getChildByTag(0); }
    // Presses at `from`, moves to `to` when they differ, releases there.
    void Gesture(lf::Vec2 from, lf::Vec2 to) {
        touch.begin(from);
        engine.step(1);
        if (to != from) {
            touch.move(to);
            engine.step(1);
        }
        touch.end(to);
        engine.step(3);
    }

    lf::HeadlessEngine engine;
    ListScene* scene = SwitchScene<ListScene>();
    OwnerLayer* owner = nullptr;
    CScrollLayer* list = nullptr;
    DesignTouch touch{engine, *scene};
};

// The design point in the middle of the n-th row (from 1) while the list is at its top.
lf::Vec2 RowCentre(int n) {
    return {640, kWindow.getMaxY() - 100.0f * n + 50};
}

TEST(ScrollList, EntriesHangFromTheContentNodeAtTheTopOfTheWindow) {
    ListHarness h;
    h.MakeList(12);
    EXPECT_EQ(h.list->getPosition(), kWindow.origin);
    EXPECT_EQ(h.ContentY(), 600);
    EXPECT_EQ(h.list->GetContentHeight(), 1200);
    ASSERT_EQ(h.list->GetEntries().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const ScrollNodeTag& entry = *h.list->GetEntries()[i];
        EXPECT_EQ(entry.kind, SCROLL_NODE_BUTTON);
        EXPECT_EQ(entry.tag, i + 1);
        EXPECT_EQ(entry.value, i * 10);
        lf::Node* node = h.list->GetContentNode()->getChildByTag(entry.tag);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getPosition(), lf::Vec2(0, -100.0f * i));
        EXPECT_EQ(node->getAnchorPoint(), lf::Vec2(0, 1));
    }
}

// Content 1200 in a window of 600: the body is 592 x 592 / 1200 long and the bar runs from the top of
// the window (list at its top) to the bottom (list at its end).
TEST(ScrollList, BarLengthAndPositionFollowTheList) {
    ListHarness h;
    h.MakeList(12);
    const float length = 592.0f * 592.0f / 1200.0f;
    const float slack = 600 - (length + 8);
    const struct {
        const char* what;
        float contentY, offset;
    } cases[] = {{"list at its top", 600, 0}, {"halfway", 900, slack / 2}, {"list at its end", 1200, slack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.list->GetContentNode()->setPositionY(c.contentY);
        h.list->reinitScroll();
        lf::Node* top = h.list->GetNode("ScrollTop");
        lf::Node* middle = h.list->GetNode("ScrollMiddle");
        lf::Node* bottom = h.list->GetNode("ScrollBottom");
        ASSERT_TRUE(top && middle && bottom);
        EXPECT_FLOAT_EQ(top->getPositionY(), 596 - c.offset);
        EXPECT_FLOAT_EQ(middle->getPositionY(), 596 - length - c.offset);
        EXPECT_FLOAT_EQ(middle->getScaleY(), length);
        EXPECT_NEAR(bottom->getPositionY(), 592 - length - c.offset, 1e-3);
        for (lf::Node* piece : {top, middle, bottom}) {
            EXPECT_EQ(piece->getPositionX(), 395);
            EXPECT_TRUE(piece->isVisible());
            EXPECT_EQ(piece->getOpacity(), 255);
        }
    }
    EXPECT_NEAR(length, 292.05, 0.01);
    EXPECT_NEAR(h.list->GetNode("ScrollBottom")->getPositionY(), 0, 1e-3);
}

TEST(ScrollList, BarShowsForAFifthOfASecondThenFadesOverAnother) {
    ListHarness h;
    h.MakeList(12);
    h.list->reinitScroll();
    lf::Node* top = h.list->GetNode("ScrollTop");
    h.engine.step(12);
    EXPECT_EQ(top->getOpacity(), 255);
    h.engine.step(1);
    EXPECT_GT(top->getOpacity(), 0);
    EXPECT_LT(top->getOpacity(), 255);
    h.engine.step(11);
    EXPECT_EQ(top->getOpacity(), 0);
}

// Press on the third row, maybe move, release: the highlight shows while pressed and goes on release;
// the owner hears of the row once, and only when the finger travelled 10 units or less. A
// tap leaves the list where it was.
TEST(ScrollList, TapVersusDrag) {
    const struct {
        const char* what;
        float moveBy;
        bool cancel;
        std::vector<int> picks;
        float contentAfterMove;
    } cases[] = {
        {"tap in place", 0, false, {3}, 600},
        {"10 up is still a tap", 10, false, {3}, 600},
        {"10 down is still a tap", -10, false, {3}, 600},
        {"11 up is a drag: the list follows from the press point", 11, false, {}, 611},
        {"a cancelled touch taps nothing", 0, true, {}, 600},
    };
    ListHarness h;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.MakeList(12);
        const lf::Vec2 press = RowCentre(3), release = press + lf::Vec2(0, c.moveBy);
        h.touch.begin(press);
        h.engine.step(1);
        ASSERT_NE(h.Highlight(), nullptr);
        EXPECT_EQ(h.Highlight()->getContentSize(), lf::Size(400, 100));
        EXPECT_EQ(h.Highlight()->getPosition(), lf::Vec2(0, -300));
        EXPECT_EQ(h.Highlight()->getOpacity(), 150);
        h.touch.move(release);
        h.engine.step(1);
        EXPECT_EQ(h.ContentY(), c.contentAfterMove);
        c.cancel ? h.touch.cancel(release) : h.touch.end(release);
        h.engine.step(1);
        EXPECT_EQ(h.Highlight(), nullptr);
        h.engine.step(3);
        EXPECT_EQ(h.owner->picks, c.picks);
        if (!c.picks.empty()) {
            EXPECT_EQ(h.ContentY(), 600);
        }
    }
}

TEST(ScrollList, TouchBeginningOutsideTheWindowIsIgnored) {
    ListHarness h;
    h.MakeList(12);
    h.Gesture({200, 400}, {640, 480});
    EXPECT_EQ(h.ContentY(), 600);
    EXPECT_TRUE(h.owner->picks.empty());
}

// After a drag whose last move was `step` units, the list goes on by that step and then by 0.7 times
// the step before, each frame, until it falls below 0.1 or an end stops it.
TEST(ScrollList, GlideDecaysAndStopsAtEitherEnd) {
    const struct {
        const char* what;
        float step;
        float endY;  // 0: stops in between
    } cases[] = {{"slow, towards the end", 20, 0},
                 {"slow, towards the top", -20, 0},
                 {"fast, towards the end", 150, 1200},
                 {"fast, towards the top", -150, 600}};
    ListHarness h;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.MakeList(12);
        h.list->GetContentNode()->setPositionY(900);
        lf::Vec2 finger{640, 300};
        h.touch.begin(finger);
        h.engine.step(1);
        for (int i = 0; i < 3; ++i) {
            finger.y += c.step;
            h.touch.move(finger);
            h.engine.step(1);
        }
        EXPECT_EQ(h.list->GetSpeed(), c.step);
        std::vector<float> ys{h.ContentY()};
        h.touch.end(finger);
        for (int i = 0; i < 40; ++i) {
            h.engine.step(1);
            ys.push_back(h.ContentY());
        }
        EXPECT_EQ(h.list->GetSpeed(), 0);
        if (c.endY != 0) {
            EXPECT_EQ(ys.back(), c.endY);
            continue;
        }
        EXPECT_FLOAT_EQ(ys[1] - ys[0], c.step);
        for (size_t i = 2; i < 8; ++i)
            EXPECT_NEAR(ys[i] - ys[i - 1], 0.7f * (ys[i - 1] - ys[i - 2]), 1e-3) << "frame " << i;
        EXPECT_NEAR(ys.back() - ys.front(), c.step / 0.3f, 0.5f);
        EXPECT_EQ(ys[ys.size() - 2], ys.back());
    }
}

TEST(ScrollList, ListThatFitsNeitherScrollsNorShowsABarButReportsTaps) {
    ListHarness h;
    h.MakeList(3);
    for (const char* piece : {"ScrollTop", "ScrollMiddle", "ScrollBottom"})
        EXPECT_FALSE(h.list->GetNode(piece)->isVisible()) << piece;
    h.Gesture(RowCentre(2), {640, 200});
    EXPECT_EQ(h.ContentY(), 600);
    EXPECT_TRUE(h.owner->picks.empty());
    EXPECT_FALSE(h.list->GetNode("ScrollTop")->isVisible());
    h.Gesture(RowCentre(2), RowCentre(2));
    EXPECT_EQ(h.owner->picks, std::vector<int>{2});
}

// The owner passes its rate and base position on, so rows and the clip agree with the picture at every
// window size.
TEST(ScrollList, RowsAndClipFollowTheScenesFit) {
    const struct {
        const char* what;
        lf::Size window;
        lf::Rect scissor;
    } cases[] = {
        {"1280 x 720", {1280, 720}, {440, 50, 400, 600}},
        {"1920 x 1080", {1920, 1080}, {660, 75, 600, 900}},
        {"1280 x 800, bars above and below", {1280, 800}, {440, 90, 400, 600}},
        {"1600 x 720, bars left and right", {1600, 720}, {600, 50, 400, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListHarness h(c.window);
        h.MakeList(12);
        EXPECT_EQ(h.list->GetScissorRect(), c.scissor);
        h.Gesture(RowCentre(3), RowCentre(3));
        EXPECT_EQ(h.owner->picks, std::vector<int>{3});
        h.touch.begin(RowCentre(3));
        h.engine.step(1);
        h.touch.move(RowCentre(3) + lf::Vec2(0, 11));
        h.engine.step(1);
        EXPECT_FLOAT_EQ(h.ContentY(), 611);
        h.touch.end(RowCentre(3) + lf::Vec2(0, 11));
        h.engine.step(3);
        EXPECT_EQ(h.owner->picks, std::vector<int>{3});
    }
}

// Rows of 100 in a window of 600: six rows show at the top and at the end, seven in between.
TEST(ScrollList, OnlyRowsInsideTheWindowAreDrawn) {
    CountingRenderer renderer;
    ListHarness h;
    lf::Director::getInstance()->setRenderer(&renderer);
    h.MakeList(500);
    const struct {
        const char* what;
        float contentY;
        int rows;
    } cases[] = {{"top", 600, 6}, {"scrolled by half a row", 650, 7}, {"end", 50000, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.list->GetContentNode()->setPositionY(c.contentY);
        h.engine.step(1);
        EXPECT_EQ(renderer.plainQuads, c.rows);
    }
    lf::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
