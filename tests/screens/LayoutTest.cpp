// The screens at 1280 x 720 as the tree dump boxes them: each named part inside the screen, texts inside
// their boxes, no part over another that it must leave visible, and every puzzle's close button under
// the dimming of the puzzle's success notice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/CInventoryManager.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "minigames/CMiniGameLayer.h"
#include "player/TreeDump.h"
#include "screens/CCommentDialogLayer.h"
#include "screens/CDialogLayer2.h"
#include "screens/CHistory.h"
#include "screens/CInformationLayer.h"
#include "screens/CInventoryLayer.h"
#include "screens/CScrollLayer.h"
#include "screens/CSystemMenuLayer.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

// Checks layout by measuring boxes instead of comparing pictures. Nodes are found by image file or
// through an accessor, turned into window boxes by the tree dump, and tested for lying inside one
// another or apart. The first test opens each screen in a play scene of its own. The second
// launches the puzzles one after another in a single scene and compares positions in the drawing
// order as well as boxes. Window boxes count y from the top, so rectangles in design units must be
// flipped before they are compared.
const lf::Rect kScreen(0, 0, 1280, 720);

// A part of a screen under the name a tester gives it, with its box in window points.
struct Part {
    std::string name;
    lf::Rect box;
};

// Prints x, y, width and height, so that a failed check shows by how much a part is off.
std::ostream& operator<<(std::ostream& out, const Part& part) {
    const lf::Rect& b = part.box;
    return out << part.name << " [" << b.origin.x << ", " << b.origin.y << ", " << b.size.width << ", "
               << b.size.height << "]";
}

// Within half a point: boxes come through float transforms.
bool Inside(const lf::Rect& inner, const lf::Rect& outer) {
    constexpr float e = 0.5f;
    // The outer box is widened by the tolerance on every side: against the screen, a left edge at
    // -0.4 passes and one at -0.6 fails.
    return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
           inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
}
bool Overlap(const lf::Rect& a, const lf::Rect& b) {
    constexpr float e = 0.5f;
    // Here the tolerance shrinks the overlap: boxes must run into each other by more than half a
    // point on both axes. If one ends at x = 100 and the next starts there, 100 < 99.5 is false
    // and they count as apart.
    return a.getMinX() < b.getMaxX() - e && b.getMinX() < a.getMaxX() - e && a.getMinY() < b.getMaxY() - e &&
           b.getMinY() < a.getMaxY() - e;
}

// The first visible node under `root` whose dump picture is `file`, as a tester finds a button.
const lf::Node* ByImage(const lf::Node* root, const std::string& file) {
    // A hidden node ends the search for its whole subtree, so a visible child of a hidden parent
    // is not found. A null root simply finds nothing.
    if (root == nullptr || !root->isVisible()) return nullptr;
    if (lf::play::DumpImage(*root) == file) return root;
    for (const lf::Node* child : root->getChildren()) {
        if (const lf::Node* found = ByImage(child, file)) return found;
    }
    return nullptr;
}

// The nodes in the order they are drawn (children by z-order, then as added, after their parent).
void DrawOrder(const lf::Node* node, std::vector<const lf::Node*>& order) {
    // Nothing is sorted here: the order relies on getChildren already being in z-order. A later
    // place in the list means drawn on top.
    order.push_back(node);
    for (const lf::Node* child : node->getChildren()) DrawOrder(child, order);
}

class LayoutTest : public lf_test::PlayTest {
protected:
    // The part of `root` drawn with `file`; a missing one fails the row.
    Part Named(const std::string& name, const lf::Node* root, const std::string& file) {
        const lf::Node* node = ByImage(root, file);
        EXPECT_NE(node, nullptr) << name << " (" << file << ") not found";
        // When the node is missing, the row goes on with an empty box instead of reading through
        // null; the failure is already recorded above.
        return {name, node != nullptr ? lf::play::DumpBox(*node) : lf::Rect()};
    }
    static Part Of(const std::string& name, const lf::Node* node) { return {name, lf::play::DumpBox(*node)}; }
    // A rectangle in design units (origin at the lower left), as the window shows it at 1280 x 720.
    static Part Design(const std::string& name, const lf::Rect& r) {
        // The lower left origin becomes the upper left one: the history list at (250, 50), 400 by
        // 550, gets a top of 720 - 50 - 550 = 120.
        return {name, lf::Rect(r.origin.x, 720 - r.origin.y - r.size.height, r.size.width, r.size.height)};
    }

    static void ExpectOnScreen(const std::vector<Part>& parts) {
        for (const Part& part : parts) EXPECT_TRUE(Inside(part.box, kScreen)) << part << " leaves the screen";
    }
    static void ExpectWithin(const Part& inner, const Part& outer) {
        EXPECT_TRUE(Inside(inner.box, outer.box)) << inner << " is not inside " << outer;
    }
    // Compares across the two groups only. Parts within one group may overlap unnoticed, so
    // callers check those with the other overload.
    static void ExpectApart(const std::vector<Part>& parts, const std::vector<Part>& others) {
        for (const Part& a : parts) {
            for (const Part& b : others) EXPECT_FALSE(Overlap(a.box, b.box)) << a << " overlaps " << b;
        }
    }
    static void ExpectApart(const std::vector<Part>& parts) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Starting at i + 1 takes each pair once and keeps a part from being compared with
            // itself; three parts give three pairs.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(parts[i].box, parts[j].box)) << parts[i] << " overlaps " << parts[j];
        }
    }

    CInventoryLayer* Inventory() const { return control_->GetInventoryLayer(); }
    CSystemMenuLayer* Menu() const { return control_->GetSystemMenuLayer(); }
    std::vector<Part> MenuButtons() {
        std::vector<Part> buttons;
        for (const char* file : {"menu_btn_save_n.png", "menu_btn_load_n.png", "menu_btn_config_n.png",
                                 "menu_btn_main_n.png", "system_button_back_out.png"})
            buttons.push_back(Named(file, Menu(), file));
        // This button hangs under the control layer and not under the system menu, so the search
        // has to start there.
        buttons.push_back(Named("bag button", control_, "common_btn_inventory_out.png"));
        return buttons;
    }
};

TEST_F(LayoutTest, EveryScreenKeepsItsPartsOnScreenAndApartAt1280x720) {
    struct Case {
        const char* label;
        std::function<void()> check;  // opens the screen and checks its parts
    };
    const Case cases[] = {
        {"history over the system menu: its close button and list clear of the menu's buttons",
         [&] {
             TapOn(control_->GetSystemMenuButton());
             engine_->advance(0.2);
             // Calls the handler directly, because outside author mode the menu has no button that
             // opens this screen.
             Menu()->onClickEditScene(nullptr);
             CHistory* history = Menu()->GetHistory();
             const Part close = Of("history close", history->GetCloseItem());
             const Part list = Design("history list", history->GetList()->GetScrollRect());
             ExpectOnScreen({close, list});
             ExpectApart({close, list});
             ExpectApart({close, list}, MenuButtons());
         }},
        {"description of an item with a detail text and picture",
         [&] {
             TapOn(control_->GetInventoryButton());
             CInformationLayer* info = Inventory()->GetInformationLayer();
             // A local copy, so the longer text set below does not reach the catalog that later
             // rows read.
             ItemInfoData letter = CInventoryManager::getInstance()->getItemInfo(ItemData{1});
             letter.information = "첫 줄\n둘째 줄\n셋째 줄";  // three lines fill the strip
             info->show(letter);
             engine_->advance(0.5);
             const Part strip = Named("description strip", info, "box_inven_inbox02.png");
             const Part panel = Named("detail panel", info, "box_inven_inbox03.png");
             const Part picture = Named("detail picture", info, "item_001_ext.png");
             const Part text = Of("description", info->GetDescriptionLabel());
             const Part detail = Of("detail text", info->GetExtensionLabel());
             ExpectOnScreen({strip, panel, picture, text, detail});
             ExpectWithin(text, strip);
             ExpectWithin(detail, panel);
             ExpectApart({strip, panel, picture});
             // The bar belongs to the inventory, which stays visible behind the description and
             // must not be covered.
             ExpectApart({strip, panel, picture}, {Named("top bar", Inventory(), "common_img_top.png")});
         }},
        {"description of an item with neither: the text inside its strip",
         [&] {
             TapOn(control_->GetInventoryButton());
             CInformationLayer* info = Inventory()->GetInformationLayer();
             info->show(CInventoryManager::getInstance()->getItemInfo(ItemData{3}));
             engine_->advance(0.5);
             const Part strip = Named("description strip", info, "box_inven_inbox02.png");
             ExpectOnScreen({strip});
             ExpectWithin(Of("description", info->GetDescriptionLabel()), strip);
             // ByImage skips hidden nodes, so this holds whether the panel is absent or merely
             // invisible.
             EXPECT_EQ(ByImage(info, "box_inven_inbox03.png"), nullptr) << "a panel without a text";
         }},
        {"comment prompt: both buttons inside its picture",
         [&] {
             auto* prompt = AddDialog<CCommentDialogLayer>(control_, 701);
             prompt->show("", nullptr, nullptr);
             engine_->advance(0.2);
             const Part back = Named("prompt", prompt, "comment_bg.png");
             const Part link = Of("댓글 쓰기", prompt->GetLinkItem());
             const Part exit = Of("종료", prompt->GetExitItem());
             // Only the picture is checked against the screen; the buttons follow from it, as they
             // must lie inside the picture.
             ExpectOnScreen({back});
             ExpectWithin(link, back);
             ExpectWithin(exit, back);
             ExpectApart({link, exit});
         }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        // A new scene for each row, so that no screen left open by the last one is found or
        // measured. The fixture's pointers still refer to the old scene and must all be set again
        // before Play. The checks read them through the fixture when they run, so they see the new
        // ones.
        scene_ = SwitchScene<CScriptScene>();
        engine_->step(1);
        layer_ = CScriptScene::getScriptLayer();
        control_ = scene_->getControlLayer();
        Play("Act", 0.6);
        cases[i].check();
    }
}

TEST_F(LayoutTest, EveryPuzzlesCloseButtonLiesUnderTheDimmingOfItsSuccessNotice) {
    struct Case {
        const char* layer;
        void (CScriptScene::*launch)();
    };
    const Case cases[] = {
        {"SafeDialLayer", &CScriptScene::callSafeDial},
        {"CSafeButton1Layer", &CScriptScene::callSafeButton1},
        {"CSafeButton2Layer", &CScriptScene::callSafeButton2},
        {"CSafeButton3Layer", &CScriptScene::callSafeButton3},
        {"WireConnectLayer", &CScriptScene::callWireConnect},
        {"CDrugMixLayer", &CScriptScene::callDrugMix},
        {"Box", &CScriptScene::callBox},
        {"WheelFit", &CScriptScene::callWheelFit},
        {"Spot_the_Difference", &CScriptScene::callSpot_the_Difference},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].layer));
        (scene_->*cases[i].launch)();
        auto* puzzle = dynamic_cast<CMiniGameLayer*>(scene_->GetLayer(cases[i].layer));
        ASSERT_NE(puzzle, nullptr);
        ASSERT_NE(puzzle->getCloseMenu(), nullptr);
        puzzle->showSuccessDialog();
        engine_->advance(0.2);
        // Measures the button inside the menu and not the menu node, whose own box need not match
        // it.
        const lf::Node* close = puzzle->getCloseMenu()->getChildren().front();
        const lf::Node* dim = ByImage(puzzle->getSuccessDialog(), "common_img_shadow.png");
        ASSERT_NE(dim, nullptr);
        // The dimming must cover the whole button, and the check on drawing order below must hold
        // too: either alone could leave the button looking bright.
        EXPECT_TRUE(Inside(lf::play::DumpBox(*close), lf::play::DumpBox(*dim)));
        std::vector<const lf::Node*> order;
        DrawOrder(scene_, order);
        // Compares places in the drawing order, a greater one being drawn later. Were the close
        // button not in the tree, its search would give end() and the check would fail.
        EXPECT_GT(std::find(order.begin(), order.end(), dim), std::find(order.begin(), order.end(), close))
            << "the close button is drawn over the dimming";
        // The puzzles share one scene, so each is closed before the next is launched.
        puzzle->hide(nullptr);
    }
}

}  // namespace
