// The combination dial: the player turns the dial with a finger and enters three numbers by lifting it
// over the dial, each in its own turning direction (8 counter-clockwise, 5 clockwise, 2
// counter-clockwise). A right number vibrates at once; the third one opens the safe or offers a retry.
#pragma once

#include <array>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

class CSafeDialLayer : public CMiniGameLayer {
public:
    explicit CSafeDialLayer(CPlayContext& play);

    bool init() override;
    void initSetting();
    // Builds the picture and the close menu, replacing the previous ones.
    void initSpriteApply();
    void initScheduleSetting() {}

    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;

    void touchMovingDirectionCheck();
    void touchMovingDial(const lf::Vec2& point);
    void checkDialNum();
    void touchEndDegreeSave();
    void touchEndNumBoxChange();
    void touchEndVibration();
    void touchEndCheck();
    void touchEndDialNormalization();
    void touchEndCheckResult();

    void popupRechange(lf::Ref* sender) override;

    lf::Sprite* getDial() const { return m_pDial; }
    lf::Sprite* getSlotBackground(int slot) const { return m_pSlotBack[slot]; }
    lf::Sprite* getSlotNumber(int slot) const { return m_pSlotNumber[slot]; }
    int getCurrentNumber() const { return m_iCurrentNumber; }
    bool isEntered(int slot) const { return m_bEntered[slot]; }
    float getEnteredValue(int slot) const { return m_fEnteredValue[slot]; }
    bool getEnteredDirection(int slot) const { return m_bEnteredClockwise[slot]; }

protected:
    void reset() override;

private:
    // The first slot not yet entered, or 3 when all are.
    int activeSlot() const;

    lf::Sprite* m_pDial = nullptr;  // the only sprite that turns
    std::array<lf::Sprite*, 3> m_pSlotBack{};
    std::array<lf::Sprite*, 3> m_pSlotNumber{};
    std::array<float, 3> m_fAnswerValue{};
    std::array<bool, 3> m_bAnswerClockwise{};
    std::array<bool, 3> m_bEntered{};
    std::array<float, 3> m_fEnteredValue{};  // number x 5
    std::array<bool, 3> m_bEnteredClockwise{};
    int m_iCurrentNumber = 0;  // under the pointer while turning; 12 is the zero position
    float m_fStartAngle = 0;   // the dial's rotation when the touch began
    float m_fAngleBeforeStep = 0;
    bool m_bClockwise = false;  // the net direction of the current gesture
    bool m_bCounterClockwise = false;
    lf::Vec2 m_pointTouch;
    lf::Vec2 m_pointPrevTouch;
    int m_iRotationStep = 0;  // kept for a move exactly level with or above the centre
    float m_fClickAngle = 0;  // where the turning click sounded last
};
