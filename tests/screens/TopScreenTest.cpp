// The screen on top of the play, whatever opened it: it alone takes the touches, gives them back to the
// screen it covered when it closes, and the back key closes it as its own close or back button does;
// with nothing open the back key asks to go to the main menu, and during the credits it does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "screens/CDialogLayer.h"
#include "screens/CEndingCredit.h"
#include "screens/CHistory.h"
#include "screens/CInformationLayer.h"
#include "screens/CInventoryLayer.h"
#include "screens/COptionLayer.h"
#include "screens/CSaveLoadLayer.h"
#include "screens/CSystemMenuLayer.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

// Each test drives one or more fresh play scenes. A table row opens a chain of screens in `open`
// and then compares in `check` which layers take touches, so a screen that keeps or loses its
// touches wrongly shows up as a different list.
class TopScreenTest : public lf_test::PlayTest {
protected:
    // A new play scene waiting at the fixture's "Act" bookmark, where both play buttons work.
    void NewPlay() {
        // The step comes before the lookups so that the new scene is running when its layers are
        // fetched. All three pointers are replaced together; one left from the scene before would
        // make the next row act on the wrong play.
        scene_ = SwitchScene<CScriptScene>();
        engine_->step(1);
        layer_ = CScriptScene::getScriptLayer();
        control_ = scene_->getControlLayer();
        Play("Act", 0.6);
    }
    CInventoryLayer* Inventory() const { return control_->GetInventoryLayer(); }
    CSystemMenuLayer* Menu() const { return control_->GetSystemMenuLayer(); }
    void OpenMenu() {
        TapOn(control_->GetSystemMenuButton());
        engine_->advance(0.2);
    }
    // The description of the inventory's first item (the torch), faded in.
    CInformationLayer* OpenDescription() {
        TapOn(control_->GetInventoryButton());
        // An item must be selected before the explanation button is tapped. front() needs a filled
        // inventory, which the "Act" bookmark provides.
        TapOn(Inventory()->GetItems().front().sprite);
        TapOn(Inventory()->GetExplanationButton());
        // Waits out the fade-in, because a description that is still fading in ignores the back
        // key and touches.
        engine_->advance(0.5);
        return Inventory()->GetInformationLayer();
    }
    // Sends the key, runs one step so that it is handled, then lets closing animations run for
    // `seconds`. The default 0.2 s is enough for the menu and the dialogs, but not for the
    // description's fade-out.
    void Back(double seconds = 0.2) {
        engine_->backKey();
        engine_->step(1);
        engine_->advance(seconds);
    }
    // The layers of `layers` that take touches now.
    static std::vector<const lf::Layer*> Touchable(std::initializer_list<const lf::Layer*> layers) {
        std::vector<const lf::Layer*> on;
        for (const lf::Layer* layer : layers) {
            // A null layer is skipped, so a screen that has not been created counts as taking no
            // touches. The result keeps the order of the arguments, and the expected lists must
            // use the same order.
            if (layer != nullptr && layer->isTouchEnabled()) on.push_back(layer);
        }
        return on;
    }
    // The dialog may not exist until the question is first asked, so null counts as not asking.
    bool Asking() const {
        return control_->GetBackKeyDialog() != nullptr && control_->GetBackKeyDialog()->isShow();
    }
};

using Layers = std::vector<const lf::Layer*>;

TEST_F(TopScreenTest, ADialogOrOverlayOverAScreenOverAnotherGivesTheTouchBackToThatScreen) {
    struct Case {
        const char* label;
        std::function<void()> open;   // the chain, answered or closed at its top
        std::function<void()> check;  // who takes the touches afterwards
    };
    // The lambdas reach the scene through the fixture's members when they run, not when the table
    // is built. That is why the table can stand before the first NewPlay() and still work on each
    // row's own scene.
    const Case cases[] = {
        {"system menu, save screen, its question answered no",
         [&] {
             OpenMenu();
             TapOn(Menu()->GetSaveButton());
             TapOn(Menu()->GetSaveLoadLayer()->GetSlotBackground(0));
             engine_->advance(0.2);
             TapOn(Menu()->GetSaveLoadLayer()->GetDialog()->GetNoItem());
             engine_->advance(0.2);
         },
         [&] {
             CSaveLoadLayer* saves = Menu()->GetSaveLoadLayer();
             EXPECT_EQ(Touchable({control_, layer_, Menu(), Menu()->GetMenu(), saves}), Layers{saves});
             // Had the menu still taken touches, this tap would have reached its load button; the
             // unchanged mode shows that it did not.
             TapOn(Menu()->GetLoadButton());  // covered by the save screen
             EXPECT_EQ(saves->GetMode(), CSaveLoadLayer::kModeSave);
         }},
        {"inventory, description closed by a touch",
         [&] {
             OpenDescription();
             TapAt(640, 400);
             engine_->advance(0.5);
         },
         [&] {
             EXPECT_FALSE(Inventory()->GetInformationLayer()->isVisible());
             EXPECT_EQ(Touchable({control_, layer_, Inventory(), Inventory()->GetInformationLayer()}),
                       Layers{Inventory()});
         }},
    };
    // A new play for each row keeps screens left open by one row out of the next.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        NewPlay();
        cases[i].open();
        cases[i].check();
    }
}

TEST_F(TopScreenTest, TheBackKeyClosesTheScreenOnTopAsItsOwnButtonDoes) {
    struct Case {
        const char* label;
        std::function<void()> open;
        std::function<void()> check;  // after the back key
    };
    const Case cases[] = {
        {"inventory: closed, the continue slot written, play goes on",
         [&] {
             TapOn(control_->GetInventoryButton());
             // Removed once the inventory is open, so that the file found afterwards can only have
             // been written by closing it. A file that is not there is no error for remove().
             std::filesystem::remove(Stored("ValueData_5.dat"));
         },
         [&] {
             EXPECT_FALSE(Inventory()->isVisible());
             EXPECT_TRUE(std::filesystem::exists(Stored("ValueData_5.dat")));
             // The parentheses keep the comma inside the braces from being read as a separator of
             // macro arguments.
             EXPECT_EQ(Touchable({control_, layer_, Inventory()}), (Layers{control_, layer_}));
         }},
        {"description: closed, the inventory stays", [&] { OpenDescription(); },
         [&] {
             // Together with the 0.2 s already spent in Back() this makes 0.5 s.
             engine_->advance(0.3);  // its fade-out
             EXPECT_FALSE(Inventory()->GetInformationLayer()->isVisible());
             EXPECT_TRUE(Inventory()->isVisible());
             EXPECT_EQ(Touchable({control_, layer_, Inventory()}), Layers{Inventory()});
         }},
        {"system menu: closed, its music stopped as the script played none", [&] { OpenMenu(); },
         [&] {
             EXPECT_FALSE(Menu()->isVisible());
             EXPECT_FALSE(engine_->audio().isMusicPlaying());
             EXPECT_EQ(Touchable({control_, layer_, Menu()}), (Layers{control_, layer_}));
         }},
        {"save screen: closed, the menu stays",
         [&] {
             OpenMenu();
             TapOn(Menu()->GetSaveButton());
         },
         [&] {
             EXPECT_FALSE(Menu()->GetSaveLoadLayer()->isVisible());
             EXPECT_EQ(Touchable({control_, Menu(), Menu()->GetSaveLoadLayer()}), Layers{Menu()});
         }},
        {"save question: answered no, nothing saved",
         [&] {
             OpenMenu();
             TapOn(Menu()->GetSaveButton());
             TapOn(Menu()->GetSaveLoadLayer()->GetSlotBackground(0));
             engine_->advance(0.2);
         },
         [&] {
             CSaveLoadLayer* saves = Menu()->GetSaveLoadLayer();
             EXPECT_FALSE(saves->GetDialog()->isShow());
             // Answering no also drops the choice: slot 0 was tapped, and -1 stands for no slot.
             EXPECT_EQ(saves->GetSelectedSlot(), -1);
             // No row before this one answers yes, so the file cannot be a leftover.
             EXPECT_FALSE(std::filesystem::exists(Stored("ValueData_0.dat")));
             EXPECT_EQ(Touchable({Menu(), saves, saves->GetDialog()}), Layers{saves});
         }},
        {"settings: closed, the settings written",
         [&] {
             OpenMenu();
             TapOn(Menu()->GetConfigurationButton());
             // Opening the settings sets every switch, so that change is waited out before the key
             // is pressed.
             engine_->advance(COptionLayer::kSwitchSeconds);
         },
         [&] {
             EXPECT_FALSE(Menu()->GetOptionLayer()->isVisible());
             EXPECT_TRUE(std::filesystem::exists(Stored("Config.dat")));
             EXPECT_EQ(Touchable({Menu(), Menu()->GetOptionLayer()}), Layers{Menu()});
         }},
        {"history: closed, the menu stays",
         [&] {
             OpenMenu();
             // Calls the button's handler directly instead of tapping; the null is the sender.
             Menu()->onClickEditScene(nullptr);
         },
         [&] {
             EXPECT_FALSE(Menu()->GetHistory()->isVisible());
             EXPECT_EQ(Touchable({Menu(), Menu()->GetHistory()}), Layers{Menu()});
         }},
        {"nothing open: the question to go to the main menu", [] {},
         [&] {
             EXPECT_TRUE(Asking());
             // While the question is up, neither the play's controls nor the script layer may take
             // touches.
             EXPECT_EQ(Touchable({control_, layer_}), Layers{});
         }},
        {"that question: answered no, play goes on",
         [&] {
             // The first press brings up the question; the one from Back() in the loop then
             // answers it with no.
             engine_->backKey();
             engine_->advance(0.2);
         },
         [&] {
             EXPECT_FALSE(Asking());
             EXPECT_EQ(CScriptScene::s_pScriptScene, scene_);
             EXPECT_EQ(Touchable({control_, layer_}), (Layers{control_, layer_}));
         }},
        {"ending credits: nothing", [&] { scene_->callGameOver(); },
         [&] {
             EXPECT_FALSE(Asking());
             auto* credits = dynamic_cast<CEndingCredit*>(scene_->GetLayer("EndingCredit"));
             // dynamic_cast gives null for a missing layer as well as for one of another type. A
             // failing ASSERT returns from this lambda only, and the loop goes on with the next
             // row.
             ASSERT_NE(credits, nullptr);
             EXPECT_TRUE(credits->isVisible());
             // The page is still the first, so the key did not turn it either.
             EXPECT_EQ(credits->getPage(), 0);
         }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        NewPlay();
        cases[i].open();
        // Back() has already advanced 0.2 s when the checks run, so a row adds time only if its
        // screen needs longer to close.
        Back();
        cases[i].check();
    }
}

TEST_F(TopScreenTest, TheBackKeyLeavesTheDescriptionAloneWhileItFadesInAsATouchDoes) {
    NewPlay();
    TapOn(control_->GetInventoryButton());
    TapOn(Inventory()->GetItems().front().sprite);
    TapOn(Inventory()->GetExplanationButton());
    // Pressed with no wait after the tap that opens the description. The 0.5 s afterwards would be
    // long enough for a fade-out to finish, so a description still visible shows that the key was
    // ignored and not merely slow to act.
    Back(0.5);
    EXPECT_TRUE(Inventory()->GetInformationLayer()->isVisible());
    // The ignored key must not fall through to the question about the main menu.
    EXPECT_FALSE(Asking());
}

}  // namespace
