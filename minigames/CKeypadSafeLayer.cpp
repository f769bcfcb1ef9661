// The keypad safes' shared rules: a key press stores its digit, shows it in the next display window and,
// at the fourth digit, compares the code.
#include "minigames/CKeypadSafeLayer.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"

namespace {

// Handles typing a four-digit code on a safe whose looks and code come from the derived class.
// Each digit key calls touchButton(), which stores, counts, shows and checks in that order, with
// m_iDigitCount as the shared position. The fourth digit opens a success or a fail dialog, and
// popupRechange() clears the typing and builds a fresh picture.
constexpr lf::Vec2 kCentre{0.5f, 0.5f};
constexpr lf::Vec2 kTopLeft{0, 1};
constexpr lf::Vec2 kBottomLeft{0, 0};

}  // namespace

// The look is kept as a reference, not copied, so the object passed in must outlive the layer. The
// code is copied.
CKeypadSafeLayer::CKeypadSafeLayer(const Frame& frame, const Look& look, const std::array<int, 4>& code,
                                   CPlayContext& play)
    : CMiniGameLayer(frame, play), m_look(look), m_iCodeAtStart(code) {}

bool CKeypadSafeLayer::init() {
    if (!CMiniGameLayer::init()) return false;
    initSetting();
    initSpriteApply();
    initScheduleSetting();
    return true;
}

void CKeypadSafeLayer::initSetting() {
    m_iDigitCount = 0;
    m_iLastDigit = 0;
    m_iTyped = {};
    m_iCode = m_iCodeAtStart;
}

void CKeypadSafeLayer::initSpriteApply() {
    // The keypad goes with the picture, so an earlier copy's keys cannot stay pressable.
    newPicture(0, true);

    addSprite(m_look.background, {640, 360}, kCentre, 1);
    m_pLock = addSprite(m_look.lock, m_look.lockPosition, m_look.lockAnchor, 1);
    m_pOpen = addSprite(m_look.open, m_look.openPosition, m_look.openAnchor, 1);
    m_pOpen->setOpacity(m_look.openShownAtStart ? 255 : 0);
    if (m_look.panel != nullptr) addSprite(m_look.panel, m_look.panelPosition, kCentre, 1);
    for (int slot = 0; slot < 4; ++slot)
        m_pSlot[slot] = addSprite(m_look.emptySlot, {m_look.slotX[slot], m_look.slotY}, kTopLeft, 2);

    auto key = [this](int number, lf::MenuItem::Callback press) {
        const std::string name = m_look.keyPrefix + std::to_string(number);
        const bool inert = number >= 10;
        // An inert key gets its normal picture for the pressed state too, so pressing it shows no
        // change.
        auto* item = lf::MenuItemImage::create(
            name + m_look.keyNormalSuffix, name + (inert ? m_look.keyNormalSuffix : m_look.keyPressedSuffix),
            std::move(press));
        item->setAnchorPoint(kTopLeft);
        return item;
    };
    m_pKeypad = lf::Menu::create();
    m_pKeypad->setPosition(0, 0);
    // Keys 1 to 9 row by row, then inert, 0, inert.
    constexpr int kLayout[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 0, 11}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int number = kLayout[row][column];
            lf::MenuItemImage* item = number >= 10
                                          ? key(number, nullptr)
                                          : key(number, [this, number](lf::Ref*) { touchButton(number); });
            item->setPosition(m_look.keyX[column], m_look.keyY[row]);
            m_pKeypad->addChild(item);
            if (number >= 10) {
                // Numbers 10 and 11 go to indices 0 and 1; the digit keys use their digit as the
                // index.
                m_pInertKey[number - 10] = item;
            } else {
                m_pKey[number] = item;
            }
        }
    }
    m_pPicture->addChild(m_pKeypad, 1);
    buildCloseMenu({960, 549.36f}, kBottomLeft, 2, m_pPicture);
    // The keypad and close menu have just been made, so the layer's present touch state is passed
    // on to them.
    setTouchEnabled(isTouchEnabled());
}

void CKeypadSafeLayer::setTouchEnabled(bool enabled) {
    CMiniGameLayer::setTouchEnabled(enabled);
    // Null until initSpriteApply() has first built the keypad.
    if (m_pKeypad != nullptr) m_pKeypad->setTouchEnabled(enabled);
}

void CKeypadSafeLayer::touchButton(int digit) {
    playEffect(m_look.keySound);
    m_iLastDigit = digit;
    // Saving uses the count as the index before it goes up; showing uses the count minus one
    // afterwards. If the second key is 7, m_iTyped[1] becomes 7, the count becomes 2 and window 1
    // shows the 7.
    touchSaveNum();
    touchCheck();
    touchChangeNum();
    checkResult();
}

void CKeypadSafeLayer::touchSaveNum() {
    // The open dialog takes the keypad's touch, so a fifth digit never comes; this guards the array all
    // the same.
    if (m_iDigitCount < 4) m_iTyped[m_iDigitCount] = m_iLastDigit;
}

void CKeypadSafeLayer::touchCheck() {
    if (m_iDigitCount < 4) ++m_iDigitCount;
}

void CKeypadSafeLayer::touchChangeNum() {
    // touchCheck() must have run first: at a count of 0 the index would be -1.
    showImage(m_pSlot[m_iDigitCount - 1], m_look.digitPrefix + std::to_string(m_iLastDigit) + ".png");
}

void CKeypadSafeLayer::checkResult() {
    if (m_iDigitCount != 4) return;
    // Compares place by place, so the right digits in the wrong order fail.
    if (m_iTyped == m_iCode) {
        if (m_look.rightSound != nullptr) playEffect(m_look.rightSound);
        actionWinChangeLED();
        showSuccessDialog();
    } else {
        if (m_look.wrongSound != nullptr) playEffect(m_look.wrongSound);
        showFailDialog();
    }
}

void CKeypadSafeLayer::popupRechange(lf::Ref* /*sender*/) {
    lf::Log("게임 설정 초기화");
    // Typed digits and count are cleared along with the picture, so the empty windows match the
    // state and the next key fills window 0.
    initSetting();
    initSpriteApply();
}

void CKeypadSafeLayer::actionFade(lf::Sprite* sprite, bool in) {
    // The cast gives both branches of the conditional one common type.
    sprite->runAction(in ? static_cast<lf::FiniteTimeAction*>(lf::FadeIn::create(0.5f))
                         : lf::FadeOut::create(0.5f));
}
