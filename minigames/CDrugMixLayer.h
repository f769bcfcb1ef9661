// Drug mixing: each touch on one of two bottles sends a dropper to fetch a drop from it into a beaker.
// After five drops the mixture is judged: three from the left bottle make the good one (item 55), any
// other split the bad one (item 56). Either counts as solved. The close button stays live throughout.
#pragma once

#include <array>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

class CDrugMixLayer : public CMiniGameLayer {
public:
    explicit CDrugMixLayer(CPlayContext& play);

    bool init() override;
    // Touch on, no drops yet.
    void initSetting();
    // Builds the picture and the close menu, replacing the previous ones.
    void initSpriteApply();
    void initScheduleSetting() {}
    // The counter shows the drops made so far.
    void drawNumber();

    void OnTouchesEnded(const lf::Vec2& point) override;
    void touchLeftDrug();
    void touchRightDrug();

    void actionSpoid();
    void actionLeft();
    void actionRight();
    void actionFadeInSpoid();
    void actionFadeOutSpoid();
    void actionFadeInSpoidDrug();
    void actionFadeOutSpoidDrug();
    void actionPlayDropWater();
    void actionDrug();
    void resetBool();
    void checkFinal();
    void checkResult();
    void goodMix();
    void badMix();
    // Opens the success dialog, 3 s after the verdict.
    void popupRechange(lf::Ref* sender) override;

    // Only the layer's own switch: the close button is not tied to it.
    void setTouchEnabled(bool enabled) override;

    lf::Sprite* getBottle(bool left) const { return left ? m_pLeftBottle : m_pRightBottle; }
    lf::Sprite* getDropper() const { return m_pDropper; }
    lf::Sprite* getLevel(int level) const { return m_pLevel[level - 1]; }
    lf::Sprite* getCounter() const { return m_pCounter; }
    lf::Node* getContainer() const { return m_pPicture; }
    int getLeftDrops() const { return m_iLeftDrops; }
    int getTotalDrops() const { return m_iTotalDrops; }

protected:
    void reset() override;

private:
    // The dropper's trip to the bottle at `x` and back above the beaker (2 s).
    void tripTo(float x);
    // The verdict's tint, item and sound.
    void mixed(int item, const lf::Color3B& tint);

    lf::Sprite* m_pLeftBottle = nullptr;
    lf::Sprite* m_pRightBottle = nullptr;
    lf::Sprite* m_pDropper = nullptr;
    lf::Sprite* m_pDropperLiquid = nullptr;  // child of the dropper
    std::array<lf::Sprite*, 5> m_pLevel{};
    lf::Sprite* m_pCounter = nullptr;
    bool m_bLeftBusy = false;
    bool m_bRightBusy = false;
    int m_iLeftDrops = 0;
    int m_iTotalDrops = 0;
    int m_iTarget = 3;
    lf::Vec2 m_pointLastTouch;
};
