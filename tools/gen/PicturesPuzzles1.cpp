// The first five puzzles' pictures. They are drawn to the places the puzzles put them: the dial's
// numbers 30 degrees apart clockwise from the pointer, keys that fill their hit areas, lit and unlit
// buttons of one size, loose wires whose plug lies in the 50 x 50 grab box at their bottom-left corner,
// and joined wires that run from their terminal to the middle of their socket.
#include "tools/gen/PicturesPuzzles1.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/gen/Palette.h"

namespace lf::gen {

namespace {

const Rgba kSteel = Hex(0x3a4048);
const Rgba kSteelDark = Hex(0x1c2026);
const Rgba kSteelLight = Hex(0x8a949e);

std::string Text(const ManifestEntry& e) {
    return e.lines.empty() ? "" : e.lines[0];
}

float W(const Canvas& c) {
    return static_cast<float>(c.width());
}
float H(const Canvas& c) {
    return static_cast<float>(c.height());
}

// A brushed steel plate with bolts in its corners.
void SteelPlate(Canvas& c, float radius) {
    c.Rect(2, 2, W(c) - 4, H(c) - 4, kSteel, radius);
    c.Rect(6, 6, W(c) - 12, H(c) * 0.35f, Hex(0xffffff, 0.05f), radius);
    c.Frame(2, 2, W(c) - 4, H(c) - 4, 4, kSteelLight, radius);
    c.Frame(14, 14, W(c) - 28, H(c) - 28, 2, kSteelDark, radius * 0.6f);
    for (float x : {30.0f, W(c) - 30}) {
        for (float y : {30.0f, H(c) - 30}) {
            c.Circle(x, y, 9, kSteelLight);
            c.Line(x - 5, y - 5, x + 5, y + 5, 2, kSteelDark);
        }
    }
    c.Grain(0.03f, 7);
}

// A key or button face with a caption; pressed keys sink and glow.
void Key(Canvas& c, Fonts& fonts, const std::string& caption, bool pressed, Rgba face) {
    const float w = W(c), h = H(c), r = std::min(w, h) * 0.18f;
    c.Rect(1, 3, w - 2, h - 4, Hex(0x000000, 0.7f), r);
    c.Rect(1, pressed ? 3 : 1, w - 2, h - 4, pressed ? Mix(face, Hex(0xffd060), 0.45f) : face, r);
    c.Frame(1, pressed ? 3 : 1, w - 2, h - 4, 2, pressed ? Hex(0xffe090) : kSteelLight, r);
    c.Rect(6, pressed ? 8 : 6, w - 12, h * 0.3f, Hex(0xffffff, 0.12f), r * 0.7f);
    if (pressed) c.Glow(w / 2, h / 2, std::min(w, h) * 0.6f, Hex(0xffd060, 0.35f));
    c.Text(fonts, caption, static_cast<int>(h * 0.55f), w / 2, h / 2 + (pressed ? 2 : 0), kWhite,
           Align::Centre, static_cast<int>(w - 10), kInk);
}

// A digit window: a dark recessed glass, with the digit in green or a dash when empty.
void Display(Canvas& c, Fonts& fonts, const std::string& digit) {
    const float w = W(c), h = H(c);
    c.Rect(1, 1, w - 2, h - 2, Hex(0x050a06), 6);
    c.Frame(1, 1, w - 2, h - 2, 2, kSteelLight, 6);
    if (digit.empty()) {
        c.Rect(w * 0.25f, h * 0.62f, w * 0.5f, 4, Hex(0x3a6a40), 2);
    } else {
        c.Glow(w / 2, h / 2, std::min(w, h) * 0.55f, Hex(0x40ff60, 0.25f));
        c.Text(fonts, digit, static_cast<int>(h * 0.72f), w / 2, h / 2, Hex(0x80ff90), Align::Centre,
               static_cast<int>(w - 6));
    }
}

// A lamp with its word: lit in its colour or dark.
void Lamp(Canvas& c, Fonts& fonts, const std::string& word, Rgba colour, bool lit) {
    const float w = W(c), h = H(c);
    c.Rect(1, 1, w - 2, h - 2, Hex(0x101214), h * 0.3f);
    c.Frame(1, 1, w - 2, h - 2, 2, kSteelLight, h * 0.3f);
    const Rgba glass = lit ? colour : Mix(colour, Hex(0x000000), 0.75f);
    c.Rect(5, 5, w - 10, h - 10, glass, h * 0.25f);
    if (lit) c.Glow(w / 2, h / 2, w * 0.45f, WithAlpha(Mix(colour, kWhite, 0.5f), 0.5f));
    c.Text(fonts, word, static_cast<int>(h * 0.5f), w / 2, h / 2, lit ? kWhite : Hex(0x808080), Align::Centre,
           static_cast<int>(w - 12), kInk);
}

}  // namespace

// The dial: "bg" the fixed ring with the pointer at the top, "main" the turning disc, "frame" the
// panel of the three slots, "slot-before"/"slot-after" a slot waiting or entered, "wait" and
// "number" the slot's number picture.
void DialPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = W(c), h = H(c), cx = w / 2, cy = h / 2;
    if (e.style == "bg") {
        c.Circle(cx, cy, cx - 2, kSteelDark);
        c.Ring(cx, cy, cx - 4, 6, kSteelLight);
        c.Ring(cx, cy, cx - 24, 2, Hex(0x000000, 0.6f));
        // The pointer: the number under its tip is the dial's number.
        c.Polygon({{cx - 16, 2}, {cx + 16, 2}, {cx, 30}}, Hex(0xd02020));
    } else if (e.style == "main") {
        const float r = cx - 4;
        c.Circle(cx, cy, r, Hex(0x2a2e34));
        c.Ring(cx, cy, r, 4, kSteelLight);
        c.Circle(cx, cy, r * 0.45f, kSteel);
        c.Ring(cx, cy, r * 0.45f, 3, kSteelLight);
        c.Circle(cx, cy, r * 0.12f, kSteelDark);
        constexpr float kDegree = std::numbers::pi_v<float> / 180;
        for (int tick = 0; tick < 60; ++tick) {
            const float a = tick * 6 * kDegree, inner = tick % 5 == 0 ? r - 26 : r - 14;
            c.Line(cx + inner * std::sin(a), cy - inner * std::cos(a), cx + (r - 4) * std::sin(a),
                   cy - (r - 4) * std::cos(a), tick % 5 == 0 ? 3 : 1.5f, kWhite);
        }
        // Number n stands 30 n degrees clockwise from the top, where the pointer is at rest.
        for (int n = 0; n < 12; ++n) {
            const float a = n * 30 * kDegree, rt = r - 52;
            c.Text(fonts, std::to_string(n), 34, cx + rt * std::sin(a), cy - rt * std::cos(a),
                   n == 0 ? Hex(0xff6060) : kWhite, Align::Centre, 0, kInk);
        }
    } else if (e.style == "frame") {
        SteelPlate(c, 14);
    } else if (e.style == "slot-before" || e.style == "slot-after") {
        const bool after = e.style == "slot-after";
        c.Rect(1, 1, w - 2, h - 2, after ? Hex(0x0c2a12) : Hex(0x0a0c10), 10);
        c.Frame(1, 1, w - 2, h - 2, 3, after ? Hex(0x60e070) : Hex(0x5a626c), 10);
        if (after) c.Glow(cx, cy, w * 0.5f, Hex(0x60e070, 0.2f));
    } else if (e.style == "wait") {
        c.Rect(w * 0.3f, h * 0.5f - 2, w * 0.4f, 4, Hex(0x8a949e), 2);
    } else if (e.style == "number") {
        c.Text(fonts, Text(e), static_cast<int>(h * 0.8f), cx, cy, Hex(0xfff0c0), Align::Centre,
               static_cast<int>(w - 4), kInk);
    } else {
        ok = false;
    }
}

// The keypad safes: "door" the safe's front, "panel" the display's frame, "key", "key-pressed" and
// "key-inert" the buttons, "slot" and "digit" a display window, "lock-on"/"lock-off" and
// "open-on"/"open-off" the lamps.
void KeypadPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const Rgba red = Hex(0xe02828), green = Hex(0x30d050);
    if (e.style == "door") {
        SteelPlate(c, 24);
        c.Text(fonts, Text(e), 26, W(c) / 2, H(c) - 34, kSteelLight, Align::Centre, 0);
    } else if (e.style == "panel") {
        // Only a frame: the lamp and the display windows drawn under and over it show through.
        c.Frame(1, 1, W(c) - 2, H(c) - 2, 3, kSteelLight, 12);
        c.Line(94, 10, 94, H(c) - 10, 2, kSteelLight);
    } else if (e.style == "key" || e.style == "key-pressed") {
        Key(c, fonts, Text(e), e.style == "key-pressed", Hex(0x4a525c));
    } else if (e.style == "key-inert") {
        Key(c, fonts, Text(e), false, Hex(0x2c3036));
    } else if (e.style == "slot") {
        Display(c, fonts, "");
    } else if (e.style == "digit") {
        Display(c, fonts, Text(e));
    } else if (e.style == "lock-on" || e.style == "lock-off") {
        Lamp(c, fonts, Text(e), red, e.style == "lock-on");
    } else if (e.style == "open-on" || e.style == "open-off") {
        Lamp(c, fonts, Text(e), green, e.style == "open-on");
    } else {
        ok = false;
    }
}

// The light-button safe: "door", "off" and "on" buttons of one size, "lock" and "open" lamps.
void LightsPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = W(c), h = H(c);
    if (e.style == "door") {
        SteelPlate(c, 24);
    } else if (e.style == "off" || e.style == "on") {
        const bool on = e.style == "on";
        c.Circle(w / 2, h / 2, w / 2 - 2, Hex(0x14181c));
        c.Ring(w / 2, h / 2, w / 2 - 3, 3, kSteelLight);
        c.Circle(w / 2, h / 2, w / 2 - 10, on ? Hex(0xffc840) : Hex(0x3a3420));
        if (on) c.Glow(w / 2, h / 2, w / 2 - 6, Hex(0xfff4c0, 0.7f));
        c.Text(fonts, Text(e), static_cast<int>(h * 0.4f), w / 2, h / 2, on ? Hex(0x402800) : Hex(0xa09070),
               Align::Centre, static_cast<int>(w - 24));
    } else if (e.style == "lock" || e.style == "open") {
        Lamp(c, fonts, Text(e), e.style == "lock" ? Hex(0xe02828) : Hex(0x30d050), true);
    } else {
        ok = false;
    }
}

namespace {

// Where the wires are fixed and where the sockets' middles are, in design coordinates (origin at the
// lower left), so that every wire picture reaches from one to the other.
constexpr float kRootX = 425;
constexpr float kRootY[3] = {548.8f, 386.8f, 232};
constexpr float kSocketX = 857.8f;
constexpr float kSocketY[3] = {541.8f, 379.8f, 225};
// The board's lower-left corner: it is 900 x 600, centred on the screen.
constexpr float kBoardLeft = 190, kBoardTop = 660;

// Where each joined wire picture sits: its anchor and position, as the puzzle places it.
struct Placement {
    float anchorY, x, y;
};
constexpr Placement kJoined[3][3] = {
    {{1, 409.6f, 568.8f}, {1, 409.6f, 558}, {1, 409.6f, 554.4f}},
    {{0, 409.6f, 325.44f}, {0.5f, 409.6f, 361.44f}, {1, 409.6f, 398.88f}},
    {{0, 409.6f, 165.6f}, {0, 409.6f, 169.2f}, {0, 409.6f, 165.6f}},
};

Rgba WireColour(int wire) {
    static const Rgba colours[3] = {Hex(0xd03030), Hex(0xe0c030), Hex(0x3070e0)};
    return colours[wire - 1];
}

// A cable from (x0, y0) to (x1, y1) leaving and arriving horizontally, in picture pixels.
void Cable(Canvas& c, float x0, float y0, float x1, float y1, Rgba colour) {
    constexpr int kSteps = 48;
    const float bend = (x1 - x0) * 0.45f;
    std::vector<SDL_FPoint> points;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps, u = 1 - t;
        points.push_back(
            {u * u * u * x0 + 3 * u * u * t * (x0 + bend) + 3 * u * t * t * (x1 - bend) + t * t * t * x1,
             u * u * u * y0 + 3 * u * u * t * y0 + 3 * u * t * t * y1 + t * t * t * y1});
    }
    // The dark edge first along the whole length, so the colour runs unbroken over it.
    for (const auto& [thickness, shade] : {std::pair{9.0f, Hex(0x000000, 0.8f)}, std::pair{6.0f, colour}}) {
        for (size_t i = 1; i < points.size(); ++i)
            c.Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, thickness, shade);
    }
}

// A plug head centred on (x, y), its pins pointing left (`direction` -1) or right (1).
void Plug(Canvas& c, float x, float y, Rgba colour, float direction) {
    c.Rect(x - 11, y - 11, 22, 22, Mix(colour, Hex(0x000000), 0.35f), 4);
    c.Frame(x - 11, y - 11, 22, 22, 1.5f, Hex(0x000000, 0.8f), 4);
    const float pins = direction < 0 ? x - 23 : x + 10;
    c.Rect(pins, y - 7, 13, 3, Hex(0xe0c070), 1);
    c.Rect(pins, y + 4, 13, 3, Hex(0xe0c070), 1);
}

}  // namespace

// The wiring board: "board" with the three terminals, "socket" numbered sockets, "loose-N" wire N
// hanging free, "joined-N-S" wire N plugged into socket S.
void WirePicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = W(c), h = H(c);
    if (e.style == "board") {
        SteelPlate(c, 24);
        for (int wire = 1; wire <= 3; ++wire) {
            const float y = kBoardTop - kRootY[wire - 1];
            const float x = kRootX - kBoardLeft;
            c.Rect(x - 70, y - 24, 62, 48, kSteelDark, 6);
            c.Frame(x - 70, y - 24, 62, 48, 2, kSteelLight, 6);
            c.Text(fonts, std::to_string(wire), 28, x - 39, y, WireColour(wire), Align::Centre, 0, kInk);
            c.Line(x - 8, y, x, y, 6, WireColour(wire));
        }
    } else if (e.style == "socket") {
        c.Rect(1, 1, w - 2, h - 2, kSteelDark, 12);
        c.Frame(1, 1, w - 2, h - 2, 3, kSteelLight, 12);
        c.Circle(w / 2, h / 2, w * 0.3f, Hex(0x050505));
        c.Rect(w / 2 - 10, h / 2 - 8, 6, 16, Hex(0x303030), 2);
        c.Rect(w / 2 + 4, h / 2 - 8, 6, 16, Hex(0x303030), 2);
        c.Text(fonts, Text(e), 20, w - 14, 14, kWhite, Align::Centre, 0, kInk);
    } else if (e.style.rfind("loose-", 0) == 0 && e.style.size() == 7 && e.style[6] >= '1' &&
               e.style[6] <= '3') {
        const int wire = e.style[6] - '0';
        const Rgba colour = WireColour(wire);
        // From the terminal at the left edge out to the right and back down to the plug, whose middle
        // is the middle of the grab box (25, 25 from the bottom-left corner).
        const float rootY = h - 52, plugX = 25, plugY = h - 25;
        Cable(c, 0, rootY, w - 24, rootY + 8, colour);
        Cable(c, w - 24, rootY + 8, plugX + 11, plugY, colour);
        Plug(c, plugX, plugY, colour, -1);
    } else if (e.style.rfind("joined-", 0) == 0 && e.style.size() == 10) {
        const int wire = e.style[7] - '0', socket = e.style[9] - '0';
        if (wire < 1 || wire > 3 || socket < 1 || socket > 3) {
            ok = false;
            return;
        }
        const Placement& at = kJoined[wire - 1][socket - 1];
        const float top = at.y + (1 - at.anchorY) * h;
        const float x0 = kRootX - at.x, y0 = top - kRootY[wire - 1];
        const float x1 = kSocketX - at.x, y1 = top - kSocketY[socket - 1];
        Cable(c, 0, y0, x0, y0, WireColour(wire));
        Cable(c, x0, y0, x1 - 11, y1, WireColour(wire));
        Plug(c, x1, y1, WireColour(wire), 1);
    } else {
        ok = false;
    }
}

}  // namespace lf::gen
