// The play scene's inventory screen, owned by the control layer: the held items in a grid of six a row,
// and buttons to use the selected item, combine it with another (by the mix button, or by holding it
// for more than a second and dropping it on the partner), read its description and split it. Every
// opening rebuilds the inventory from the continue slot's variables, so items the script granted show.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/CLayerBase.h"

namespace lf {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace lf

class CPlayContext;
class CInformationLayer;
class CInventoryManager;
class CItemGettingLayer;
class CSoundManager;

class CInventoryLayer : public CLayerBase {
public:
    // One drawn grid entry.
    struct Item {
        std::int32_t index;
        lf::Sprite* sprite;  // child of the layer
    };

    static constexpr int kColumns = 6;
    static constexpr float kPitch = 150;
    // Seconds of game time a selected item must be held before a drag combines it.
    static constexpr float kHoldSeconds = 1.0f;

    // Over the play of `play`, taking its control layer's touch while it shows.
    explicit CInventoryLayer(CPlayContext& play);

    bool init() override;
    // The layer's and its buttons' touch.
    void setTouchEnabled(bool on) override;
    void showInventory();
    void hideInventory(bool save);
    void drawItems();
    void releaseItems();
    void releaseFocus();
    void enableButtons();
    void disableButtons();
    void setMixState(bool on);
    void showSelctedItem(float x, float y);
    void hideSelectedItem();
    void onClickBack(lf::Ref* sender);
    // The back key presses the back button.
    void OnBackKey() override { onClickBack(nullptr); }
    void onClickUse(lf::Ref* sender);
    void onClickMix(lf::Ref* sender);
    void onClickExplanation(lf::Ref* sender);
    void onClickDivision(lf::Ref* sender);
    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;

    // The centre of grid place `i` (0-based, inventory order).
    static lf::Vec2 GridPosition(int i);

    const std::vector<Item>& GetItems() const { return m_listItems; }
    std::int32_t GetSelectedItem() const { return m_iSelectedItem; }
    bool IsMixMode() const { return m_bMixMode; }
    lf::MenuItemImage* GetBackButton() const { return m_pBackButton; }
    lf::MenuItemImage* GetUseButton() const { return m_pUseButton; }
    lf::MenuItemImage* GetMixButton() const { return m_pMixButton; }
    lf::MenuItemImage* GetExplanationButton() const { return m_pExplanationButton; }
    lf::MenuItemImage* GetDivisionButton() const { return m_pDivisionButton; }
    lf::Sprite* GetDragSprite() const { return m_pDragSprite; }
    lf::Sprite* GetFocusSprite() const { return m_pFocusSprite; }
    CInformationLayer* GetInformationLayer() const { return m_pInformationLayer; }
    CItemGettingLayer* GetItemGettingLayer() const { return m_pItemGetting; }

private:
    // The first drawn item whose sprite holds the point, or null.
    const Item* HitItem(const lf::Vec2& point) const;
    const Item* FindItem(std::int32_t index) const;
    // The announcement and the redrawn grid after a combination or a split produced `result`.
    void showChangedItem(int result);
    // The scene clock: seconds the play scene has run.
    float Now() const;
    void SetScriptVariable(const char* name, int value);

    CPlayContext& m_play;                               // the play scene, which outlives it
    CInventoryManager* m_pInventory = nullptr;          // the inventory singleton
    lf::Menu* m_pMenu = nullptr;                        // child, z 20
    lf::MenuItemImage* m_pBackButton = nullptr;         // in the menu
    lf::MenuItemImage* m_pUseButton = nullptr;          // in the menu
    lf::MenuItemImage* m_pMixButton = nullptr;          // in the menu
    lf::MenuItemImage* m_pExplanationButton = nullptr;  // in the menu
    lf::MenuItemImage* m_pDivisionButton = nullptr;     // in the menu
    std::vector<Item> m_listItems;
    bool m_bMixMode = false;
    float m_fTouchDownTime = 0;  // scene clock at the last touch down
    std::int32_t m_iSelectedItem = -1;
    lf::Sprite* m_pSelectedItemSprite = nullptr;       // one of the drawn items' sprites
    lf::Sprite* m_pDragSprite = nullptr;               // child, z 16
    CInformationLayer* m_pInformationLayer = nullptr;  // child, z 30
    lf::Sprite* m_pFocusSprite = nullptr;              // child, z 14
    lf::Sprite* m_pMixFocusSprite = nullptr;           // child, z 14
    lf::Sprite* m_pTopBar = nullptr;                   // child, z 8
    lf::Sprite* m_pTitle = nullptr;                    // child, z 9
    CSoundManager* m_pSoundManager = nullptr;          // the sound singleton
    CItemGettingLayer* m_pItemGetting = nullptr;       // child, z 51
};
