// The history screen: every scene of the scene catalog in a scrolling list, title and script name, and
// after a confirmation a new play scene at the chosen one, with the player's progress so far (the
// continue slot) and the variables the scene needs. A tool for story authors, opened from the system
// menu in author mode.
#pragma once

#include <cstdint>
#include <string>

#include "framework/CLayerBase.h"

namespace lf {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace lf

class CDialogLayer;
class CPlayContext;
class CScrollLayer;

class CHistory : public CLayerBase {
public:
    // The question asked before play restarts at a scene: its title in square brackets, then this.
    static constexpr const char* kQuestion = "불러오시겠습니까?";

    // `owner` (borrowed) is the layer whose touches the screen takes while it shows; `play` the play it
    // restarts.
    CHistory(CLayerBase* owner, CPlayContext& play);
    ~CHistory() override;

    // Builds the close button, the list and one row per catalog scene. The list takes this screen's rate
    // and base position, so the creator sets them first (as for every screen nested in another).
    bool init() override;
    // Takes the owner's touches and shows the screen.
    void show();
    // The close button: gives the owner its touches back and hides the screen.
    void hide(lf::Ref* sender);
    // The back key presses the close button.
    void OnBackKey() override { hide(nullptr); }
    // The screen's, its menu's and its list's touches: a hidden screen, or one behind its question,
    // takes no touch.
    void setTouchEnabled(bool enabled) override;
    // The list's tap: asks whether to restart at the tapped row's scene.
    void OnScrollTouch(lf::Node* list, void* record);
    void showDialog(const std::string& text);
    // The question's yes: a new play scene at the chosen scene, then the continue slot's variables, the
    // scene's necessary variables, and the result written back to the continue slot.
    void loadScene(lf::Ref* sender);

    CScrollLayer* GetList() const { return m_pList; }
    CDialogLayer* GetDialog() const { return m_pDialog; }
    lf::MenuItemImage* GetCloseItem() const { return m_pCloseItem; }
    // The tag of the row chosen last: 1 for the catalog's first scene.
    std::int32_t GetChosenEntry() const { return m_iChosenEntry; }

private:
    CLayerBase* m_pOwner;                       // borrowed
    CPlayContext& m_play;                       // the play scene, which outlives it
    lf::Menu* m_pMenu = nullptr;                // child
    lf::MenuItemImage* m_pCloseItem = nullptr;  // child of the menu
    std::int32_t m_iChosenEntry = 0;
    CScrollLayer* m_pList = nullptr;    // child "ScrollView"
    CDialogLayer* m_pDialog = nullptr;  // child, made on first use
};
