// The save and load screen's pictures: a dark paper backdrop, a bar along the top, translucent slot rows
// (the selected one lit and framed in gold), the slot numbers and an empty thumbnail for a slot without
// a picture.
#include "tools/gen/PicturesScreens.h"

#include "tools/gen/Palette.h"

namespace lf::gen {

namespace {

const Rgba kGrey = Hex(0x7b7b7b);

}  // namespace

void ScreenBackdrop(Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) {
    if (e.style != "data") {
        ok = false;
        return;
    }
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.VerticalGradient(0, h, Hex(0x1a1410), Hex(0x060504));
    // Faint ruled lines, like the pages of a ledger.
    for (float y = 130; y < h; y += 36) c.Line(60, y, w - 60, y, 1, Hex(0xd8c8a0, 0.05f));
    c.Glow(w * 0.5f, h * 0.45f, w * 0.5f, Hex(0x602010, 0.18f));
    c.Vignette(0.6f);
    c.Grain(0.03f, 13);
}

void TopBar(Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) {
    if (e.style != "top") {
        ok = false;
        return;
    }
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.VerticalGradient(0, h, Hex(0x000000, 0.92f), Hex(0x14100c, 0.86f));
    c.Line(0, h - 3, w, h - 3, 2, kGold);
    c.Line(0, h - 7, w, h - 7, 1, Hex(0xd8b060, 0.35f));
}

void SlotRow(Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) {
    if (e.style != "normal" && e.style != "selected") {
        ok = false;
        return;
    }
    bool selected = e.style == "selected";
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Rect(8, 2, w - 16, h - 4, selected ? Hex(0x3a2a14, 0.9f) : Hex(0x0c0e12, 0.78f), 10);
    c.Frame(8, 2, w - 16, h - 4, selected ? 3 : 1.5f, selected ? kGold : Hex(0x6a6e74, 0.8f), 10);
    // The thumbnail's frame and the date's underline.
    c.Frame(116, 4, 128, h - 8, 1, Hex(0xffffff, selected ? 0.35f : 0.15f), 4);
    c.Line(1000, h - 22, w - 24, h - 22, 1, selected ? WithAlpha(kGold, 0.7f) : Hex(0xffffff, 0.12f));
}

void SlotNumber(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    if (e.style != "normal" && e.style != "focus") {
        ok = false;
        return;
    }
    bool focus = e.style == "focus";
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Text(fonts, Caption(e), static_cast<int>(h * 0.5f), w / 2, h * 0.45f, focus ? kGold : kGrey,
           Align::Centre, static_cast<int>(w - 4), kInk);
    if (focus) c.Line(w * 0.2f, h * 0.8f, w * 0.8f, h * 0.8f, 3, kGold);
}

void EmptyThumbnail(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    if (e.style != "empty") {
        ok = false;
        return;
    }
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Rect(0, 0, w, h, Hex(0x101010, 0.95f), 4);
    c.Frame(1, 1, w - 2, h - 2, 1.5f, Hex(0x808080, 0.8f), 4);
    c.Line(8, h - 8, w - 8, 8, 1, Hex(0xffffff, 0.12f));
    c.Text(fonts, Caption(e), static_cast<int>(h * 0.2f), w / 2, h / 2, kWhite, Align::Centre,
           static_cast<int>(w - 10), kInk);
}

}  // namespace lf::gen
