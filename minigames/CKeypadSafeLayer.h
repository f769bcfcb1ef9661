// What the two keypad safes share: ten digit keys and two inert ones, a four-digit display, and the
// check of the typed code after the fourth digit. The safes differ only in their code, pictures,
// sounds, success effect and the way a new launch resets them (CSafeButton1Layer, CSafeButton3Layer).
#pragma once

#include <array>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

class CKeypadSafeLayer : public CMiniGameLayer {
public:
    // One safe's pictures, sounds and layout (design coordinates, origin at the lower left).
    struct Look {
        const char* background;
        const char* lock;
        const char* open;
        bool openShownAtStart;  // the open picture at full opacity, else at 0
        const char* panel;      // behind the display; null for none
        const char* emptySlot;
        const char* digitPrefix;  // + digit + ".png"
        const char* keyPrefix;    // + key number + one of the suffixes; 10 and 11 are the inert keys
        const char* keyNormalSuffix;
        const char* keyPressedSuffix;
        const char* keySound;
        const char* rightSound;  // null for none
        const char* wrongSound;  // null for none
        lf::Vec2 lockPosition, lockAnchor;
        lf::Vec2 openPosition, openAnchor;
        lf::Vec2 panelPosition;
        std::array<float, 4> slotX;
        float slotY;
        std::array<float, 3> keyX;
        std::array<float, 4> keyY;  // rows 1-2-3, 4-5-6, 7-8-9, inert-0-inert
    };

    CKeypadSafeLayer(const Frame& frame, const Look& look, const std::array<int, 4>& code,
                     CPlayContext& play);

    bool init() override;
    void initSetting();
    // Builds the picture, the keypad and the close menu, replacing the previous ones.
    void initSpriteApply();
    void initScheduleSetting() {}

    // Digit d pressed: the steps below, in this order.
    void touchButton(int digit);
    void touchSaveNum();
    void touchCheck();
    void touchChangeNum();
    void checkResult();
    void popupRechange(lf::Ref* sender) override;
    // The layer's touch, the close menu's and the keypad's.
    void setTouchEnabled(bool enabled) override;

    lf::MenuItemImage* getKey(int digit) const { return m_pKey[digit]; }
    lf::MenuItemImage* getInertKey(int which) const { return m_pInertKey[which]; }
    lf::Menu* getKeypad() const { return m_pKeypad; }
    lf::Sprite* getDisplaySlot(int slot) const { return m_pSlot[slot]; }
    lf::Sprite* getLockPicture() const { return m_pLock; }
    lf::Sprite* getOpenPicture() const { return m_pOpen; }
    int getDigitCount() const { return m_iDigitCount; }

protected:
    // How this safe shows that it opened.
    virtual void actionWinChangeLED() = 0;
    void actionFade(lf::Sprite* sprite, bool in);

    lf::Sprite* m_pLock = nullptr;
    lf::Sprite* m_pOpen = nullptr;

private:
    const Look& m_look;
    std::array<int, 4> m_iCodeAtStart;
    std::array<int, 4> m_iCode{};
    std::array<int, 4> m_iTyped{};
    int m_iDigitCount = 0;
    int m_iLastDigit = 0;
    std::array<lf::Sprite*, 4> m_pSlot{};
    std::array<lf::MenuItemImage*, 10> m_pKey{};
    std::array<lf::MenuItemImage*, 2> m_pInertKey{};
    lf::Menu* m_pKeypad = nullptr;
};
