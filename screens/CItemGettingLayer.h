// The popup that announces an item: a box with the item's picture and name fades in, waits for a touch
// and fades out. It only displays; the item reaches the inventory elsewhere. While it shows, its parent
// layer's touch is off; the play scene's popup may let the script run on when it closes.
#pragma once

#include "framework/CLayerBase.h"

namespace lf {
class LabelTTF;
class Sprite;
}  // namespace lf

class CInventoryManager;
class CPlayContext;

class CItemGettingLayer : public CLayerBase {
public:
    static constexpr float kFadeSeconds = 0.6f;

    // `parent` is the layer whose touch it takes while it shows; `play` the play whose script it resumes.
    CItemGettingLayer(CLayerBase* parent, CPlayContext& play);

    bool init() override;
    // Shows `item`; `advanceScript` lets the play scene's script run its next event when it closes.
    void show(int item, bool advanceScript);
    void start(int item);
    void actionVisibleItem();
    void afterActionVisibleItem();
    void OnTouchesBegan(const lf::Vec2& point) override;
    void actionInvisibleItem();
    void hide();
    void setParentLayer(CLayerBase* parent) { m_pParentLayer = parent; }
    bool isShowing() const { return m_bShowing; }

    lf::Sprite* GetBox() const { return m_pBox; }
    lf::Sprite* GetItemSprite() const { return m_pItemSprite; }
    lf::LabelTTF* GetNameLabel() const { return m_pNameLabel; }

private:
    CLayerBase* m_pParentLayer;                 // borrowed: its touch is off while the popup shows
    CPlayContext& m_play;                       // the play scene, which outlives it
    lf::Sprite* m_pBox = nullptr;               // child
    lf::Sprite* m_pItemSprite = nullptr;        // child
    lf::LabelTTF* m_pNameLabel = nullptr;       // child
    CInventoryManager* m_pInventory = nullptr;  // the inventory singleton, for catalog lookups
    bool m_bAdvanceScript = false;
    bool m_bShowing = false;
};
