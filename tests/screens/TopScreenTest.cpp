// The screen on top of the play, whatever opened it: it alone takes the touches and gives them back to
// the screen it covered when it closes.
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

class TopScreenTest : public lf_test::PlayTest {
protected:
    // A new play scene waiting at the fixture's "Act" bookmark, where both play buttons work.
    void NewPlay() {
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
        TapOn(Inventory()->GetItems().front().sprite);
        TapOn(Inventory()->GetExplanationButton());
        engine_->advance(0.5);
        return Inventory()->GetInformationLayer();
    }
    void Back(double seconds = 0.2) {
        engine_->backKey();
        engine_->step(1);
        engine_->advance(seconds);
    }
    // The layers of `layers` that take touches now.
    static std::vector<const lf::Layer*> Touchable(std::initializer_list<const lf::Layer*> layers) {
        std::vector<const lf::Layer*> on;
        for (const lf::Layer* layer : layers) {
            if (layer != nullptr && layer->isTouchEnabled()) on.push_back(layer);
        }
        return on;
    }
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
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        NewPlay();
        cases[i].open();
        cases[i].check();
    }
}

}  // namespace
