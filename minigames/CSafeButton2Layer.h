// The light-button safe: twelve buttons that each toggle their light; the safe opens as soon as exactly
// the buttons 0, 2, 3, 4, 9 and 10 are lit. There is no wrong pattern and no retry.
#pragma once

#include <array>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

class CSafeButton2Layer : public CMiniGameLayer {
public:
    explicit CSafeButton2Layer(CPlayContext& play);

    bool init() override;
    void initSetting();
    // Builds the picture and the close menu, replacing the previous ones.
    void initSpriteApply();
    void initScheduleSetting() {}

    void OnTouchesEnded(const lf::Vec2& point) override;
    // Shows button `button`'s new state, with its sound, and counts it.
    void actionButtonChange(int button);
    void resultCheck();
    void actionWinChangeLED();
    void winGame();

    lf::Sprite* getButton(int button) const { return m_pButton[button]; }
    bool isLit(int button) const { return m_bLit[button]; }
    int getLitCount() const { return m_iLitCount; }
    lf::Sprite* getLockPicture() const { return m_pLock; }
    lf::Sprite* getOpenPicture() const { return m_pOpen; }

protected:
    void reset() override;

private:
    lf::Sprite* m_pLock = nullptr;
    lf::Sprite* m_pOpen = nullptr;
    std::array<lf::Sprite*, 12> m_pButton{};
    std::array<bool, 12> m_bLit{};
    int m_iLitCount = 0;
    int m_iTargetCount = 6;
    lf::Vec2 m_pointLastTouch;
};
