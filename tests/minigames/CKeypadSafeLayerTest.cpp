// The two keypad safes, typed on with taps on their keys: the right code opens each with its own sounds
// and lamps, a wrong one offers a retry that empties the display, the inert keys do nothing, and a new
// launch starts locked.
#include "minigames/CKeypadSafeLayer.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/Menu.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

// One row describes one keypad, so the three tests below run the same steps on both. An empty
// sound name means that safe plays nothing at that point, and the expected count then drops to 0.
struct Safe {
    const char* script;
    const char* layer;
    std::array<int, 4> code;
    const char* keySound;
    const char* rightSound;  // "" for none
    const char* wrongSound;
    const char* emptySlot;
    const char* digitPrefix;
    const char* lockAfter;  // the lock lamp's picture once open
    const char* openAfter;
};

// Both rows run inside one test body and share its audio log. The exact count of four key sounds
// therefore needs a different key sound file in each row.
const Safe kSafes[] = {
    {"SafeButton1",
     "CSafeButton1Layer",
     {3, 8, 5, 9},
     "fxs_mg5_pushedNumBtn.wav",
     "fxs_mg5_correctNum.wav",
     "fxs_mg5_wrongNum.wav",
     "mg7_under.png",
     "mg7_number",
     "mg7_closeLED_off.png",
     "mg7_openLED_on.png"},
    {"SafeButton3",
     "CSafeButton3Layer",
     {7, 4, 1, 8},
     "fxs_mg9_touchedNumBtn.wav",
     "",
     "",
     "mg9_number_.png",
     "mg9_number",
     "mg9_img_lock.png",
     "mg9_img_open.png"},
};

class KeypadSafeTest : public lf_test::MiniGameTest {
protected:
    // Launches the safe's script and looks its layer up by name. The cast gives null when that
    // layer is absent or of another class, which only the first test asserts.
    CKeypadSafeLayer* Open(const Safe& safe) {
        Launch(safe.script);
        return dynamic_cast<CKeypadSafeLayer*>(scene_->GetLayer(safe.layer));
    }
    void Type(CKeypadSafeLayer* keypad, std::initializer_list<int> digits) {
        for (int digit : digits) TapOn(keypad->getKey(digit));
    }
    // An empty name returns 0 without searching the log, so callers can use one expectation for
    // safes with and without the sound.
    int Sounds(const char* file) const { return *file == '\0' ? 0 : CountAudio("effect-play", file); }
};

TEST_F(KeypadSafeTest, TheRightCodeOpensEachSafeWithItsSoundsAndLamps) {
    for (const Safe& safe : kSafes) {
        SCOPED_TRACE(safe.layer);
        auto* keypad = Open(safe);
        ASSERT_NE(keypad, nullptr);
        Type(keypad, {safe.code[0], safe.code[1], safe.code[2]});
        EXPECT_EQ(keypad->getSuccessDialog(), nullptr);  // three digits never check
        EXPECT_EQ(keypad->getFailDialog(), nullptr);
        Type(keypad, {safe.code[3]});
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(ImageOf(keypad->getDisplaySlot(slot)),
                      safe.digitPrefix + std::to_string(safe.code[slot]) + ".png");
        EXPECT_EQ(Sounds(safe.keySound), 4);
        // The character test turns the name into a count: SafeButton1 expects one play,
        // SafeButton3 none.
        EXPECT_EQ(Sounds(safe.rightSound), *safe.rightSound != '\0' ? 1 : 0);
        engine_->advance(0.6);
        EXPECT_EQ(ImageOf(keypad->getLockPicture()), safe.lockAfter);
        EXPECT_EQ(ImageOf(keypad->getOpenPicture()), safe.openAfter);
        EXPECT_EQ(keypad->getOpenPicture()->getOpacity(), 255);
        // The two safes show an open lock differently. SafeButton1 swaps in the off picture at
        // full opacity, while SafeButton3 keeps its lock picture at opacity 0. Having a right
        // sound serves as the switch between the two cases.
        EXPECT_EQ(keypad->getLockPicture()->getOpacity(), *safe.rightSound != '\0' ? 255 : 0);
        ConfirmSuccess(keypad);
        EXPECT_EQ(Var("mg_clear"), 1);
        engine_->step(2);
        EXPECT_EQ(Var("after"), 1);

        // Launched again: locked, empty, one keypad.
        const size_t children = keypad->getChildrenCount();
        // The returned pointer is dropped and the old one is read on, so a relaunch has to reuse
        // the same layer. An equal child count shows that nothing was added a second time.
        Open(safe);
        EXPECT_EQ(keypad->getChildrenCount(), children);
        EXPECT_EQ(ImageOf(keypad->getDisplaySlot(0)), safe.emptySlot);
        EXPECT_EQ(keypad->getDigitCount(), 0);
        TapOn(keypad->getCloseMenu()->getChildren().front());
        EXPECT_EQ(Var("mg_clear"), 0);
    }
}

TEST_F(KeypadSafeTest, AWrongCodeOffersARetryThatEmptiesTheDisplay) {
    for (const Safe& safe : kSafes) {
        SCOPED_TRACE(safe.layer);
        auto* keypad = Open(safe);
        // Only the last digit is wrong, and the remainder keeps it a real key: 3859 becomes 3850
        // and 7418 becomes 7419.
        Type(keypad, {safe.code[0], safe.code[1], safe.code[2], (safe.code[3] + 1) % 10});
        EXPECT_EQ(Sounds(safe.wrongSound), *safe.wrongSound != '\0' ? 1 : 0);
        ASSERT_NE(keypad->getFailDialog(), nullptr);
        engine_->advance(0.15);
        Type(keypad, {0});  // the open dialog holds the keypad
        EXPECT_EQ(keypad->getDigitCount(), 4);

        AnswerRetry(keypad, true);
        EXPECT_EQ(keypad->getDigitCount(), 0);
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(ImageOf(keypad->getDisplaySlot(slot)), safe.emptySlot);
        Type(keypad, {6});
        EXPECT_EQ(keypad->getDigitCount(), 1);
        EXPECT_NE(ImageOf(keypad->getDisplaySlot(0)), safe.emptySlot);

        // With the 6 typed above this makes 6666, wrong for both safes, so the fail dialog comes
        // back and can be declined this time.
        Type(keypad, {6, 6, 6});
        AnswerRetry(keypad, false);
        EXPECT_FALSE(keypad->isVisible());
        EXPECT_EQ(Var("mg_clear"), 0);
    }
}

TEST_F(KeypadSafeTest, TheInertKeysDoNothingAndPlayNothing) {
    for (const Safe& safe : kSafes) {
        SCOPED_TRACE(safe.layer);
        auto* keypad = Open(safe);
        // A baseline taken before the taps, so the check holds whatever the log already contains.
        const int sounds = Sounds(safe.keySound);
        TapOn(keypad->getInertKey(0));
        TapOn(keypad->getInertKey(1));
        EXPECT_EQ(keypad->getDigitCount(), 0);
        EXPECT_EQ(Sounds(safe.keySound), sounds);
        EXPECT_EQ(ImageOf(keypad->getDisplaySlot(0)), safe.emptySlot);
        TapOn(keypad->getCloseMenu()->getChildren().front());
    }
}

}  // namespace
