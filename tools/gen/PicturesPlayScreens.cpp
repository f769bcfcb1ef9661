// The screens' pictures, drawn to fit where the screens place them: the inventory background carries
// the grid's slots under the item places (six a row, 150 apart), buttons fill their whole hit areas,
// and a disabled button or a switch that is off is plainly dimmer than one that acts.
#include "tools/gen/PicturesPlayScreens.h"

#include <algorithm>
#include <string>

#include "tools/gen/Palette.h"

namespace lf::gen {

namespace {

// The inventory's grid, as the screen places its items (centres from the bottom of the design area).
constexpr int kColumns = 6, kRows = 4;
constexpr float kFirstX = 144, kFirstY = 720 - 539, kPitch = 150, kSlot = 136;

void InventoryBackground(Canvas& c, Fonts& fonts) {
    c.VerticalGradient(0, 720, Hex(0x2a2018), Hex(0x120e0b));
    c.Grain(0.03f, 7);
    // The grid of slots, left; the column of function buttons, right.
    c.Rect(40, 105, 920, 610, Hex(0x000000, 0.35f), 18);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            float x = kFirstX + kPitch * column - kSlot / 2, y = kFirstY + kPitch * row - kSlot / 2;
            c.Rect(x, y, kSlot, kSlot, Hex(0x3a2e24, 0.9f), 12);
            c.Frame(x, y, kSlot, kSlot, 1.5f, Hex(0x8a7050, 0.6f), 12);
        }
    }
    c.Rect(990, 105, 270, 610, Hex(0x000000, 0.45f), 18);
    c.Frame(990, 105, 270, 610, 1.5f, WithAlpha(kGold, 0.5f), 18);
    c.Text(fonts, "아이템을 고르세요", 22, 1125, 690, Hex(0xc8b898), Align::Centre, 250);
    c.Vignette(0.4f);
}

void OptionsBackground(Canvas& c) {
    c.VerticalGradient(0, 720, Hex(0x182028), Hex(0x0a0d12));
    c.Grain(0.03f, 11);
    // One band behind each setting's label and switch (rows centred at 180, 364 and 540 from the top).
    for (float y : {180.0f, 364.0f, 540.0f}) {
        c.Rect(460, y - 70, 600, 140, Hex(0x000000, 0.4f), 20);
        c.Frame(460, y - 70, 600, 140, 1.5f, Hex(0x8090a0, 0.5f), 20);
    }
    c.Vignette(0.4f);
}

void MenuPanel(Canvas& c, Fonts& fonts) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.VerticalGradient(0, h, Hex(0x14161c, 0.97f), Hex(0x0a0b0e, 0.97f));
    c.Rect(0, 0, 4, h, kGold);
    c.Text(fonts, "메뉴", 40, w / 2, 80, kGold, Align::Centre, 0, kInk);
    c.Line(60, 118, w - 60, 118, 1.5f, WithAlpha(kGold, 0.6f));
}

void TextBox(Canvas& c) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Rect(0, 0, w, h, Hex(0x06080c, 0.85f));
    c.Rect(0, 0, w, 3, kGold);
    c.Rect(0, h - 3, w, 3, WithAlpha(kGold, 0.5f));
}

}  // namespace

void ScreenPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    if (e.style == "inventory") {
        InventoryBackground(c, fonts);
    } else if (e.style == "options") {
        OptionsBackground(c);
    } else if (e.style == "shadow") {
        // Deeper towards the bottom, where an overlay puts its text.
        c.VerticalGradient(0, static_cast<float>(c.height()), Hex(0x000000, 0.5f), Hex(0x000000, 0.72f));
    } else if (e.style == "panel") {
        MenuPanel(c, fonts);
    } else if (e.style == "textbox") {
        TextBox(c);
    } else if (e.style == "popup") {
        float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
        c.Rect(2, 2, w - 4, h - 4, Hex(0x0c0e12, 0.94f), 20);
        c.Frame(6, 6, w - 12, h - 12, 3, kGold, 18);
        c.Frame(16, 16, w - 32, h - 32, 1, Hex(0xffffff, 0.18f), 12);
        // The caption above the item's name; the picture's place on the left gets a slot.
        c.Text(fonts, Caption(e), 26, 310, 70, kGold, Align::Left, static_cast<int>(w - 330), kInk);
        c.Rect(148, 48, 144, 144, Hex(0x2a2620, 0.9f), 14);
    } else {
        ok = false;
    }
}

void ControlPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    int size = static_cast<int>(std::min(h * 0.4f, 38.0f));
    if (e.style == "normal" || e.style == "pressed" || e.style == "disabled") {
        const bool pressed = e.style == "pressed", disabled = e.style == "disabled";
        const Rgba fill = pressed    ? Hex(0x5a1212, 0.95f)
                          : disabled ? Hex(0x202226, 0.7f)
                                     : Hex(0x1c2630, 0.95f);
        const Rgba edge = pressed ? kGold : disabled ? Hex(0x50545a, 0.8f) : Hex(0xb8c4d0);
        const Rgba text = pressed ? kGold : disabled ? Hex(0x6a6e74) : kWhite;
        float r = std::min(w, h) * 0.18f;
        c.Rect(2, 2, w - 4, h - 4, fill, r);
        if (!disabled) c.Rect(6, 6, w - 12, h * 0.4f, Hex(0xffffff, pressed ? 0.1f : 0.07f), r * 0.8f);
        c.Frame(2, 2, w - 4, h - 4, pressed ? 3.5f : 2, edge, r);
        c.Text(fonts, Caption(e), size, w / 2, h / 2 + (pressed ? 2 : 0), text, Align::Centre,
               static_cast<int>(w - 20), disabled ? Rgba{0, 0, 0, 0} : kInk);
    } else if (e.style == "on" || e.style == "off") {
        // A sliding switch: the knob right and lit when on, left and grey when off.
        const bool on = e.style == "on";
        c.Rect(4, h * 0.15f, w - 8, h * 0.7f, on ? Hex(0x2f7a3a) : Hex(0x3a3c40), h * 0.35f);
        c.Frame(4, h * 0.15f, w - 8, h * 0.7f, 2, on ? Hex(0x90e0a0) : Hex(0x707478), h * 0.35f);
        float knob = h * 0.32f, kx = on ? w - 4 - h * 0.35f : 4 + h * 0.35f;
        c.Circle(kx, h / 2, knob, on ? kWhite : Hex(0x9a9ea4));
        c.Text(fonts, Caption(e), static_cast<int>(h * 0.3f),
               on ? (w - 8 - h * 0.7f) / 2 + 4 : w - 4 - (w - 8 - h * 0.7f) / 2, h / 2,
               on ? kWhite : Hex(0xb0b4b8), Align::Centre);
    } else {
        ok = false;
    }
}

void FocusPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (e.style == "select") {
        c.Glow(w / 2, h / 2, w * 0.6f, WithAlpha(kGold, 0.35f));
        c.Frame(3, 3, w - 6, h - 6, 5, kGold, 16);
    } else if (e.style == "mix") {
        c.Glow(w / 2, h / 2, w * 0.6f, Hex(0xff6030, 0.35f));
        c.Frame(3, 3, w - 6, h - 6, 5, Hex(0xff7040), 16);
        c.Rect(w / 2 - 34, h - 26, 68, 24, Hex(0x000000, 0.8f), 8);
        c.Text(fonts, Caption(e), 16, w / 2, h - 14, Hex(0xffa080), Align::Centre, 64);
    } else {
        ok = false;
    }
}

}  // namespace lf::gen
