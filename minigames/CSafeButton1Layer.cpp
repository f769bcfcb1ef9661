// The first keypad safe's look and its lamp change.
#include "minigames/CSafeButton1Layer.h"

#include "engine/core/Sprite.h"

namespace {

// Gives the shared keypad safe its pictures, sounds, positions and code, and adds the lamp change
// shown on opening. The constructor hands kLook and the four digits to CKeypadSafeLayer, and
// actionWinChangeLED later reads the lamp positions from the same kLook, so old and new lamps
// coincide.
const CMiniGameLayer::Frame kFrame = {"CSafeButton1Layer", "bgm_miniGame.ogg", "금고가 열렸습니다.",
                                      "wire_button_ESC_n.png", "wire_button_ESC_p.png"};

const CKeypadSafeLayer::Look kLook = {
    .background = "mg7_back.png",
    .lock = "mg7_closeLED_on.png",
    .open = "mg7_openLED_off.png",
    .openShownAtStart = true,
    .panel = nullptr,
    .emptySlot = "mg7_under.png",
    .digitPrefix = "mg7_number",
    .keyPrefix = "mg7_button_No",
    .keyNormalSuffix = "_n.png",
    .keyPressedSuffix = "_p.png",
    .keySound = "fxs_mg5_pushedNumBtn.wav",
    .rightSound = "fxs_mg5_correctNum.wav",
    .wrongSound = "fxs_mg5_wrongNum.wav",
    .lockPosition = {250.88f, 561.6f},
    .lockAnchor = {0, 0},
    .openPosition = {241.92f, 504},
    .openAnchor = {0, 0},
    .panelPosition = {},
    .slotX = {512, 588.8f, 665.6f, 742.4f},
    .slotY = 603.36f,
    .keyX = {497.92f, 616.96f, 737.28f},
    .keyY = {488.88f, 393.84f, 297.36f, 207.36f},
};

}  // namespace

CSafeButton1Layer::CSafeButton1Layer(CPlayContext& play)
    : CKeypadSafeLayer(kFrame, kLook, {3, 8, 5, 9}, play) {}

void CSafeButton1Layer::reset() {
    initSetting();
    initSpriteApply();
}

// The fades act on whatever m_pLock and m_pOpen point to at the call. The fade-outs must therefore
// start before the pointers move to the new sprites, and the fade-ins after.
void CSafeButton1Layer::actionWinChangeLED() {
    actionCloseLEDFadeOut();
    actionOpenLEDFadeOut();
    // The lit lamps give way to new sprites in their places: lock dark, open lit.
    m_pLock = addSprite("mg7_closeLED_off.png", kLook.lockPosition, kLook.lockAnchor, 1);
    m_pOpen = addSprite("mg7_openLED_on.png", kLook.openPosition, kLook.openAnchor, 1);
    // Invisible at first, so that the fade-in has something to bring up.
    for (lf::Sprite* lamp : {m_pLock, m_pOpen}) lamp->setOpacity(0);
    actionCloseLEDFadeIn();
    actionOpenLEDFadeIn();
}
