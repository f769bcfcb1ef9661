// The frame every puzzle shares, on a puzzle of its own that only has the close button: music and
// touches taken and given back, the result in "mg_clear", the two dialogs, a second launch and the back
// key.
#include <gtest/gtest.h>

#include <functional>

#include "tests/minigames/MiniGameTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

class CTestPuzzle : public CMiniGameLayer {
public:
    explicit CTestPuzzle(CPlayContext& play)
        : CMiniGameLayer(
              {"TestPuzzle", "bgm_miniGame.ogg", "풀었다.", "wire_button_ESC_n.png", "wire_button_ESC_p.png"},
              play) {}
    void popupRechange(lf::Ref*) override { ++retries; }
    int resets = 0;
    int retries = 0;
    bool withClose = true;  // as the kick, the lockpick and the dark room, when false

protected:
    void reset() override {
        ++resets;
        newPicture(-1, true);
        addSprite("wire_background.png", {640, 360}, {0.5f, 0.5f}, 1);
        if (withClose) {
            buildCloseMenu({1000, 600}, {0.5f, 0.5f}, 2);
        } else {
            removeCloseMenu();
        }
    }
};

class MiniGameFrameTest : public lf_test::MiniGameTest {
protected:
    MiniGameFrameTest() {
        puzzle_ = new CTestPuzzle(*scene_);
        scene_->AddLayer(puzzle_, 100);
        layer_->AddCallFunC("callTest", puzzle_, [this] { puzzle_->show(); });
        g_listEventList = {};
    }

    // The fixture's way of running a puzzle script: the call, then a mark that the script went on.
    void LaunchTest() {
        layer_->SetVariable("after", 0);
        g_listEventList = {{"함수호출", "callTest"}, {"변수", "after", "1"}};
        layer_->OnEvent();
        engine_->step(2);
    }
    void TapClose() { TapOn(puzzle_->getCloseMenu()->getChildren().front()); }

    CTestPuzzle* puzzle_ = nullptr;
};

TEST_F(MiniGameFrameTest, ShowTakesMusicAndTouchesAndTheCloseButtonGivesThemBackWithZero) {
    Play("Theme", 0.1);
    layer_->SetVariable("mg_clear", 7);
    LaunchTest();
    EXPECT_TRUE(puzzle_->isVisible());
    EXPECT_TRUE(puzzle_->isTouchEnabled());
    EXPECT_FALSE(control_->isTouchEnabled());
    EXPECT_EQ(engine_->audio().music(), "bgm_miniGame.ogg");
    EXPECT_TRUE(engine_->audio().musicLoops());
    EXPECT_EQ(puzzle_->resets, 1);
    engine_->step(5);
    EXPECT_EQ(Var("after"), 0);  // the script waits for the puzzle

    TapClose();
    EXPECT_FALSE(puzzle_->isVisible());
    EXPECT_FALSE(puzzle_->isTouchEnabled());
    EXPECT_TRUE(control_->isTouchEnabled());
    EXPECT_EQ(engine_->audio().music(), "bgm_hospital.ogg");
    EXPECT_TRUE(engine_->audio().musicLoops());
    EXPECT_EQ(Var("mg_clear"), 0);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

TEST_F(MiniGameFrameTest, ClosingStopsThePuzzleMusicWhenNoneWasPlayingBefore) {
    LaunchTest();
    const int stops = engine_->audio().countOps("music-stop");
    TapClose();
    EXPECT_EQ(engine_->audio().countOps("music-stop"), stops + 1);
    EXPECT_EQ(CountAudio("music-play", "bgm_miniGame.ogg"), 1);
}

TEST_F(MiniGameFrameTest, ConfirmingSuccessReportsOneAndAnOpenDialogFreezesTheCloseButton) {
    LaunchTest();
    puzzle_->showSuccessDialog();
    engine_->advance(0.15);
    TapClose();  // under the dialog's touch hand-over
    EXPECT_TRUE(puzzle_->isVisible());
    ConfirmSuccess(puzzle_);
    EXPECT_FALSE(puzzle_->isVisible());
    EXPECT_EQ(Var("mg_clear"), 1);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

TEST_F(MiniGameFrameTest, TheRetryDialogRetriesWithTouchOnOrStopsWithZero) {
    LaunchTest();
    puzzle_->showFailDialog();
    AnswerRetry(puzzle_, true);
    EXPECT_EQ(puzzle_->retries, 1);
    EXPECT_TRUE(puzzle_->isVisible());
    EXPECT_TRUE(puzzle_->isTouchEnabled());
    EXPECT_TRUE(puzzle_->getCloseMenu()->isTouchEnabled());
    EXPECT_EQ(Var("after"), 0);

    puzzle_->showSuccessDialog();  // a success flag left over must not leak into the next verdict
    engine_->advance(0.15);
    puzzle_->getSuccessDialog()->hide();
    puzzle_->showFailDialog();
    AnswerRetry(puzzle_, false);
    EXPECT_EQ(puzzle_->retries, 1);
    EXPECT_FALSE(puzzle_->isVisible());
    EXPECT_EQ(Var("mg_clear"), 0);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

TEST_F(MiniGameFrameTest, ASecondLaunchStartsFreshWithOneCloseMenuAndNoDialogLeftOpen) {
    LaunchTest();
    puzzle_->showSuccessDialog();
    puzzle_->showFailDialog();
    engine_->advance(0.15);
    puzzle_->show();
    EXPECT_EQ(puzzle_->resets, 2);
    EXPECT_FALSE(puzzle_->isSuccess());
    EXPECT_FALSE(DialogShown(puzzle_->getSuccessDialog()));
    EXPECT_FALSE(DialogShown(puzzle_->getFailDialog()));
    EXPECT_TRUE(puzzle_->isTouchEnabled());
    // One close menu, one shadow and one picture, the picture drawn over the shadow at the same z-order.
    int menus = 0, shadows = 0, pictures = 0;
    for (lf::Node* child : puzzle_->getChildren()) {
        menus += dynamic_cast<lf::Menu*>(child) != nullptr;
        const bool shadow = ImageOf(dynamic_cast<lf::Sprite*>(child)) == "common_img_shadow.png";
        shadows += shadow;
        if (!shadow && child->getZOrder() == -1) {
            EXPECT_EQ(shadows, 1) << "the shadow comes first";
            ++pictures;
        }
    }
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(shadows, 1);
    EXPECT_EQ(pictures, 1);
    TapClose();
    EXPECT_EQ(Var("mg_clear"), 0);
}

TEST_F(MiniGameFrameTest, TheBackKeyDoesWhatTheCloseButtonOrTheOpenDialogsAnswerDoes) {
    struct Case {
        const char* label;
        std::function<void()> open;  // after the launch
        bool closed;                 // the puzzle closed and the script went on
        int result;                  // "mg_clear" (7: left as it was)
    };
    const Case cases[] = {
        {"with its close button: closed, as the button does", [] {}, true, 0},
        {"busy (its touch off while a move or its answer plays out): nothing",
         [&] { puzzle_->setTouchEnabled(false); }, false, 7},
        {"without a close button: nothing",
         [&] {
             puzzle_->withClose = false;
             puzzle_->show();
         },
         false, 7},
        {"retry question: answered stop",
         [&] {
             puzzle_->showFailDialog();
             engine_->advance(0.15);
         },
         true, 0},
        {"success notice: confirmed",
         [&] {
             puzzle_->showSuccessDialog();
             engine_->advance(0.15);
         },
         true, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        puzzle_->withClose = true;
        layer_->SetVariable("mg_clear", 7);
        LaunchTest();
        c.open();
        engine_->backKey();
        engine_->advance(0.2);
        EXPECT_EQ(puzzle_->isVisible(), !c.closed);
        EXPECT_EQ(Var("mg_clear"), c.result);
        EXPECT_EQ(Var("after"), c.closed ? 1 : 0);
        EXPECT_EQ(control_->GetBackKeyDialog(), nullptr) << "no question over a puzzle";
        if (puzzle_->isVisible()) puzzle_->hide(nullptr);
        engine_->step(2);
    }
}

}  // namespace
