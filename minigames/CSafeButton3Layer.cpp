// The second keypad safe's look and its lamp change.
#include "minigames/CSafeButton3Layer.h"

namespace {

const CMiniGameLayer::Frame kFrame = {"CSafeButton3Layer", "bgm_miniGame.ogg", "금고가 열렸습니다.",
                                      "wire_button_ESC_n.png", "wire_button_ESC_p.png"};

// Both lamps are anchored at their top left corner (0, 1), at one height and 12.8 apart in x. The
// four slotX values match the four digits of the code; three keyX columns by four keyY rows give
// twelve key places.
const CKeypadSafeLayer::Look kLook = {
    .background = "mg9_bg.png",
    .lock = "mg9_img_lock.png",
    .open = "mg9_img_open.png",
    .openShownAtStart = false,
    .panel = "mg9_panel.png",
    .emptySlot = "mg9_number_.png",
    .digitPrefix = "mg9_number",
    .keyPrefix = "mg9_btn_no",
    .keyNormalSuffix = "n.png",
    .keyPressedSuffix = "n_s.png",
    .keySound = "fxs_mg9_touchedNumBtn.wav",
    .rightSound = nullptr,
    .wrongSound = nullptr,
    .lockPosition = {608, 590.4f},
    .lockAnchor = {0, 1},
    .openPosition = {595.2f, 590.4f},
    .openAnchor = {0, 1},
    .panelPosition = {748.8f, 561.6f},
    .slotX = {684.8f, 736, 787.2f, 838.4f},
    .slotY = 590.4f,
    .keyX = {576, 704, 832},
    .keyY = {488.88f, 393.84f, 297.36f, 201.6f},
};

}  // namespace

CSafeButton3Layer::CSafeButton3Layer(CPlayContext& play)
    : CKeypadSafeLayer(kFrame, kLook, {7, 4, 1, 8}, play) {}

// The two fades start back to back instead of being chained, so the lock lamp goes down while the
// open lamp comes up.
void CSafeButton3Layer::actionWinChangeLED() {
    actionCloseLEDFadeOut();
    actionOpenLEDFadeIn();
}
