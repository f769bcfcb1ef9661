// The play scene's heads-up layer ("ItemUse"): the inventory and system-menu buttons, the item in use,
// the location box and the back-key question. Every 0.4 s it keeps the continue slot up to date and
// decides whether the buttons may be used: only at "Act_" bookmarks while the script waits for the
// player. Sub-screens (inventory, system menu, puzzles) take its touch with setTouchEnabled(false),
// which also pauses the script, and give it back with setTouchEnabled(true).
#pragma once

#include <string>

#include "framework/CLayerBase.h"

namespace lf {
class LabelTTF;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace lf

class CDialogLayer;
class CInventoryLayer;
class CScriptScene;
class CSystemMenuLayer;

class CControlLayer : public CLayerBase {
public:
    // Seconds between two continue-slot updates and button decisions.
    static constexpr float kTickSeconds = 0.4f;

    explicit CControlLayer(CScriptScene* scene);

    bool init() override;
    void OnUpdate(float dt) override;
    // The layer's and its buttons' touch; off pauses the script, on resumes it.
    void setTouchEnabled(bool on) override;

    void onClickInventory(lf::Ref* sender);
    void onClickSystemMenu(lf::Ref* sender);
    void hideInventory(bool save);
    void hideSystemMenu();
    // Shows `picture` as the item in use, with the cross that puts it away.
    void showItem(const std::string& picture);
    // Puts the item in use away and sets "selectedItem" to 0.
    void hideItem();
    // Hides the item in use once the script has set "selectedItem" to 0 or less.
    void updateUsingItem();
    // Writes the continue slot: its variables every time, its summary when the scene has changed.
    void updateNewestSave();
    // Shows `name` in the location box: the box fades in after 1 s and the text after 1.3 s, both stay
    // 1.2 s and fade out over 0.3 s.
    void showLocation(const std::string& name);
    void OnTouchesBegan(const lf::Vec2& point) override;
    // Closes the screen on top of play as its own close button does; with none open, asks whether to
    // go to the main menu.
    void keyBackClicked() override;
    // The back-key question's yes: sound off, then the main menu scene.
    void goToMainMenu(lf::Ref* sender);
    // True while the script waits for the player to act.
    bool isButtonWaitEventState();

    lf::Sprite* GetLocationBox() const { return m_pLocationBox; }
    lf::LabelTTF* GetLocationLabel() const { return m_pLocationLabel; }
    lf::MenuItemImage* GetInventoryButton() const { return m_pInventoryButton; }
    lf::MenuItemImage* GetSystemMenuButton() const { return m_pSystemMenuButton; }
    lf::Sprite* GetItemSprite() const { return m_pItemSprite; }
    lf::Sprite* GetItemCloseSprite() const { return m_pItemCloseSprite; }
    CInventoryLayer* GetInventoryLayer() const { return m_pInventoryLayer; }
    CSystemMenuLayer* GetSystemMenuLayer() const { return m_pSystemMenuLayer; }
    CDialogLayer* GetBackKeyDialog() const { return m_pBackKeyDialog; }
    CScriptScene* GetScene() const { return m_pScene; }
    bool IsSubScreenOpen() const { return m_bSubScreenOpen; }
    bool IsItemShown() const { return m_bItemShown; }

private:
    lf::Menu* m_pMenu = nullptr;                       // child, z 7
    lf::MenuItemImage* m_pInventoryButton = nullptr;   // in the menu
    lf::MenuItemImage* m_pSystemMenuButton = nullptr;  // in the menu
    lf::Sprite* m_pItemSprite = nullptr;               // child, created by the first showItem
    lf::Sprite* m_pItemCloseSprite = nullptr;          // child, created with the item sprite
    CInventoryLayer* m_pInventoryLayer = nullptr;      // child, z 11
    CSystemMenuLayer* m_pSystemMenuLayer = nullptr;    // child, z 12
    float m_fTickTime = 0;                             // seconds toward the next tick
    lf::Sprite* m_pLocationBox = nullptr;              // child; null when its picture is missing
    lf::LabelTTF* m_pLocationLabel = nullptr;          // child
    CDialogLayer* m_pBackKeyDialog = nullptr;          // child, created by the first back key
    bool m_bSubScreenOpen = false;                     // the inventory or the system menu has taken over
    bool m_bItemShown = false;                         // the item in use is on screen
    CScriptScene* m_pScene;                            // borrowed: the owning play scene
};
