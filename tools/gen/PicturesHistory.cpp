// The history screen's pictures.
#include "tools/gen/PicturesHistory.h"

namespace lf::gen {

void ScrollBarPicture(Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) {
    // An unknown style clears `ok` and draws nothing; `ok` is never set to true here, so the
    // caller must do that first.
    if (e.style != "dark") {
        ok = false;
        return;
    }
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Rect(1, 0, w - 2, h, Hex(0xf0ece4, 0.55f), (w - 2) / 2);
    // Drawn second and slightly smaller, so the lighter strip beneath stays visible as a thin rim.
    c.Rect(2, 0.5f, w - 4, h - 1, Hex(0x282420, 0.9f), (w - 4) / 2);
}

void ListRowPicture(Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) {
    if (e.style != "paper") {
        ok = false;
        return;
    }
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.VerticalGradient(0, h, Hex(0xf2ece0), Hex(0xdcd2c0));
    c.Rect(0, 0, 6, h, Hex(0x8a1c18));
    c.Frame(0.5f, 0.5f, w - 1, h - 1, 1, Hex(0x6a5a48, 0.6f));
    // Starts at 10 to stay clear of the 6-wide red strip.
    c.Line(10, h - 3, w - 10, h - 3, 2, Hex(0x5a4a38, 0.5f));
    c.Grain(0.02f, 12);
}

}  // namespace lf::gen
