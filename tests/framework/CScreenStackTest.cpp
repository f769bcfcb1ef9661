// The screens open over a scene: the touch goes back to the screen that was on top, whichever layer asked
// for the screen over it, a screen closed under another leaves the touch to the one still above, and the
// back key reaches the top screen alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CScreenStack.h"
#include "framework/SceneSwitch.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

// A screen that records the back keys it is given.
class ScreenProbe : public ProbeLayer {
public:
    explicit ScreenProbe(const std::string& name, std::vector<std::string>& backs)
        : ProbeLayer(name), backs_(backs) {}
    void OnBackKey() override { backs_.push_back(GetName()); }

private:
    std::vector<std::string>& backs_;
};

class ScreenStackTest : public testing::Test {
protected:
    ScreenStackTest() {
        scene_ = SwitchScene<DesignScene>();
        base_ = Add("Base");
        base_->setTouchEnabled(true);
    }

    // A layer of the scene, or a child of `parent` (a dialog made by a screen).
    ScreenProbe* Add(const std::string& name, CLayerBase* parent = nullptr) {
        auto* layer = new ScreenProbe(name, backs_);
        if (parent == nullptr) {
            scene_->AddLayer(layer, 10);
        } else {
            layer->autorelease();
            parent->addChild(layer, 10);
            layer->init();
        }
        return layer;
    }
    // Shown as every screen shows: open over `owner`, then its own touch on.
    static void Show(CLayerBase* screen, CLayerBase* owner) {
        screen->OpenScreen(owner);
        screen->setTouchEnabled(true);
    }
    static void Hide(CLayerBase* screen) {
        screen->CloseScreen();
        screen->setTouchEnabled(false);
    }
    // The layers that take touches now, by name.
    std::vector<std::string> Touchable(std::initializer_list<CLayerBase*> layers) const {
        std::vector<std::string> names;
        for (CLayerBase* layer : layers) {
            if (layer->isTouchEnabled()) names.push_back(layer->GetName());
        }
        return names;
    }

    lf::HeadlessEngine engine_{WindowOf(1280, 720)};
    DesignScene* scene_ = nullptr;
    ScreenProbe* base_ = nullptr;
    std::vector<std::string> backs_;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(ScreenStackTest, TheTouchGoesBackToTheScreenThatWasOnTopWhicheverLayerAskedForTheOneOverIt) {
    ScreenProbe* settings = Add("Settings");
    ScreenProbe* question = Add("Question");
    Show(settings, base_);
    // The base layer asks its question while the settings screen is on top: the question covers that.
    Show(question, base_);
    EXPECT_EQ(Touchable({base_, settings, question}), Names{"Question"});
    Show(question, base_);  // asked again: it keeps its place
    Hide(question);
    EXPECT_EQ(Touchable({base_, settings, question}), Names{"Settings"});
    EXPECT_EQ(scene_->GetScreenStack().Top(), settings);
    Hide(question);  // closed twice: the second time is nothing
    EXPECT_EQ(Touchable({base_, settings, question}), Names{"Settings"});
    Hide(settings);
    EXPECT_EQ(Touchable({base_, settings, question}), Names{"Base"});
    EXPECT_EQ(scene_->GetScreenStack().Top(), nullptr);
}

TEST_F(ScreenStackTest, AScreenClosedUnderAnotherLeavesTheTouchToTheOneAboveAndTakesItsOwnDialogsAlong) {
    ScreenProbe* puzzle = Add("Puzzle");
    ScreenProbe* dialog = Add("PuzzleDialog", puzzle);
    ScreenProbe* popup = Add("Popup");
    Show(puzzle, base_);
    Show(dialog, puzzle);
    Show(popup, base_);
    // The puzzle closes under the popup: its dialog goes with it, the popup stays on top.
    Hide(puzzle);
    EXPECT_EQ(Touchable({base_, puzzle, dialog, popup}), Names{"Popup"});
    EXPECT_FALSE(dialog->IsScreenOpen());
    EXPECT_TRUE(popup->IsScreenOpen());
    Hide(popup);
    EXPECT_EQ(Touchable({base_, puzzle, dialog, popup}), Names{"Base"});
}

TEST_F(ScreenStackTest, AScreenDrawnUnderAnOpenOneOpensUnderItAndGetsTheTouchWhenThatOneCloses) {
    ScreenProbe* puzzle = Add("Puzzle");
    ScreenProbe* popup = Add("Popup");  // added later at the same z-order: drawn over the puzzle
    Show(puzzle, base_);
    Show(popup, base_);
    // The puzzle's answer arrives while its popup still shows: the popup stays on top.
    ScreenProbe* dialog = Add("PuzzleDialog", puzzle);
    dialog->OpenScreen(puzzle);
    EXPECT_EQ(scene_->GetScreenStack().Top(), popup);
    EXPECT_EQ(Touchable({base_, puzzle, dialog, popup}), Names{"Popup"});
    Hide(popup);
    EXPECT_EQ(scene_->GetScreenStack().Top(), dialog);
    EXPECT_EQ(Touchable({base_, puzzle, dialog, popup}), Names{"PuzzleDialog"});
}

TEST_F(ScreenStackTest, TheBackKeyReachesTheTopScreenAlone) {
    CScreenStack& stack = scene_->GetScreenStack();
    EXPECT_FALSE(stack.Back()) << "no screen open: the scene's own layer decides";
    ScreenProbe* menu = Add("Menu");
    ScreenProbe* saves = Add("Saves", menu);
    Show(menu, base_);
    Show(saves, menu);
    EXPECT_TRUE(stack.Back());
    Hide(saves);
    EXPECT_TRUE(stack.Back());
    EXPECT_EQ(backs_, (Names{"Saves", "Menu"}));
}
