// The lockpick, drug-mixing, box-piece and gear pictures, drawn to the places the puzzles put them: the
// keyhole's pick pivot where the pick's loose copy is fixed to it, bottles under the dropper's dip, a
// beaker whose level pictures stand on its floor, pieces well inside the 120 reach of their slots with
// each slot showing its piece's outline, and gears whose pitch circles touch across the pegs of the
// winning arrangement and whose teeth pass at one rate at the puzzle's speeds (8, 10 and 16 teeth).
#include "tools/gen/PicturesPuzzles2.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/gen/Palette.h"

namespace lf::gen {

namespace {

const Rgba kBrass = Hex(0xb08a3c);
const Rgba kBrassDark = Hex(0x5a4418);
const Rgba kSteel = Hex(0x8a949e);
const Rgba kSteelDark = Hex(0x2a3038);
constexpr float kPi = std::numbers::pi_v<float>;

float W(const Canvas& c) {
    return static_cast<float>(c.width());
}
float H(const Canvas& c) {
    return static_cast<float>(c.height());
}
std::string Text(const ManifestEntry& e) {
    return e.lines.empty() ? "" : e.lines[0];
}

// A board of dark wood planks.
void Wood(Canvas& c, float radius) {
    c.Rect(0, 0, W(c), H(c), Hex(0x3a2414), radius);
    for (float y = 40; y < H(c); y += 80) c.Line(8, y, W(c) - 8, y, 2, Hex(0x1e120a, 0.8f));
    c.Frame(2, 2, W(c) - 4, H(c) - 4, 6, Hex(0x5a3a20), radius);
    c.Grain(0.05f, 11);
    c.Vignette(0.35f);
}

// The dropper's glass tube, `half` wide either side of the middle, narrowing over its last 40 to a tip
// at `bottom`, from `top` down.
void Tube(Canvas& c, float top, float half, float bottom, Rgba colour) {
    const float x = W(c) / 2;
    c.Polygon({{x - half, top},
               {x + half, top},
               {x + half, bottom - 40},
               {x + 2, bottom},
               {x - 2, bottom},
               {x - half, bottom - 40}},
              colour);
}

// A gear of `teeth` teeth round (cx, cy), its pitch circle `pitch`, teeth 8 pixels above and below it.
void Gear(Canvas& c, float cx, float cy, float pitch, int teeth, Rgba face, Rgba rim) {
    std::vector<SDL_FPoint> points;
    const float step = 2 * kPi / static_cast<float>(teeth), tip = pitch + 8, root = pitch - 8;
    for (int k = 0; k < teeth; ++k) {
        const float a = static_cast<float>(k) * step;
        for (auto [r, da] : {std::pair{root, -0.28f}, {tip, -0.15f}, {tip, 0.15f}, {root, 0.28f}}) {
            const float angle = a + da * step;
            points.push_back({cx + r * std::sin(angle), cy - r * std::cos(angle)});
        }
    }
    c.Polygon(points, rim);
    c.Circle(cx, cy, root - 2, face);
    c.Ring(cx, cy, root - 6, 3, rim);
    // Spokes, and a mark on the first tooth so the turning shows.
    for (int s = 0; s < 4; ++s) {
        const float a = static_cast<float>(s) * kPi / 2 + kPi / 4;
        c.Line(cx, cy, cx + (root - 8) * std::sin(a), cy - (root - 8) * std::cos(a), pitch * 0.12f, rim);
    }
    c.Circle(cx, cy, pitch * 0.22f, rim);
    c.Circle(cx, cy, pitch * 0.1f, Hex(0x101010));
    c.Circle(cx, cy - (tip - 5), 3, Hex(0xfff0c0));
}

// The outline of piece `id`'s shape round (cx, cy): 1 triangle, 2 square, 3 circle, 4 star, 5 diamond.
void PieceShape(Canvas& c, int id, float cx, float cy, float r, Rgba colour) {
    std::vector<SDL_FPoint> points;
    auto ring = [&](int corners, float first, float inner) {
        for (int k = 0; k < corners * (inner > 0 ? 2 : 1); ++k) {
            const float radius = inner > 0 && k % 2 == 1 ? inner : r;
            const float a =
                first + static_cast<float>(k) * 2 * kPi / static_cast<float>(corners * (inner > 0 ? 2 : 1));
            points.push_back({cx + radius * std::sin(a), cy - radius * std::cos(a)});
        }
    };
    switch (id) {
        case 1:
            ring(3, 0, 0);
            break;
        case 2:
            ring(4, kPi / 4, 0);
            break;
        case 3:
            c.Circle(cx, cy, r * 0.85f, colour);
            return;
        case 4:
            ring(5, 0, r * 0.45f);
            break;
        default:
            ring(4, 0, 0);
            break;
    }
    c.Polygon(points, colour);
}

}  // namespace

// The lockpick: "door" the lock plate, "keyhole" the turning plug (the pick's pivot 26 below its top),
// "driver" and "driver-shadow" the tension screwdriver, "pick" the pick pointing right from its tip.
void LockpickPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = W(c), h = H(c);
    if (e.style == "door") {
        Wood(c, 18);
        // The keyhole sits 15 below the picture's middle, the turn button 150 below it.
        c.Rect(w / 2 - 150, 60, 300, 500, kBrassDark, 40);
        c.Rect(w / 2 - 142, 68, 284, 484, kBrass, 34);
        c.Frame(w / 2 - 142, 68, 284, 484, 3, kGold, 34);
        c.Circle(w / 2, h / 2 + 15, 60, kBrassDark);
        c.Ring(w / 2, h / 2 + 15, 60, 4, kGold);
        for (float y : {90.0f, 530.0f}) c.Circle(w / 2, y, 8, kBrassDark);
        c.Text(fonts, Text(e), 22, w / 2, 130, kBrassDark, Align::Centre, 260);
        c.Grain(0.03f, 5);
    } else if (e.style == "keyhole") {
        c.Circle(w / 2, h / 2, w / 2 - 1, Hex(0xc89a48));
        c.Ring(w / 2, h / 2, w / 2 - 2, 3, kBrassDark);
        c.Circle(w / 2, 26, 11, Hex(0x080604));
        c.Polygon({{w / 2 - 6, 28}, {w / 2 + 6, 28}, {w / 2 + 11, 74}, {w / 2 - 11, 74}}, Hex(0x080604));
    } else if (e.style == "driver" || e.style == "driver-shadow") {
        const bool shadow = e.style == "driver-shadow";
        const Rgba blade = shadow ? Hex(0x000000, 0.35f) : kSteel;
        c.Rect(0, h / 2 - 4, 120, 8, blade, 2);
        c.Rect(110, h / 2 - 9, 24, 18, shadow ? blade : Hex(0x606870), 3);
        c.Rect(130, 4, w - 132, h - 8, shadow ? blade : Hex(0xb02820), (h - 8) / 2);
        if (!shadow) {
            c.Rect(136, 8, w - 150, 8, Hex(0xffffff, 0.2f), 4);
            for (float x = 160; x < w - 20; x += 22) c.Line(x, 8, x, h - 8, 2, Hex(0x701810));
        }
    } else if (e.style == "pick") {
        // The tip with its hook at the pivot end, the grip at the far end.
        c.Line(1, h / 2, 200, h / 2, 4, kSteel);
        c.Line(2, h / 2, 8, h / 2 - 7, 3, kSteel);
        c.Rect(196, h / 2 - 10, w - 198, 20, Hex(0x20242a), 8);
        c.Frame(196, h / 2 - 10, w - 198, 20, 2, kSteel, 8);
        for (float x = 212; x < w - 10; x += 14) c.Line(x, h / 2 - 6, x, h / 2 + 6, 2, Hex(0x50585e));
    } else {
        ok = false;
    }
}

// Drug mixing: "bottle-left"/"bottle-right" the open bottles, "beaker" the glass (its floor 17 high),
// "table" the table's front, "dropper" and "dropper-liquid" (the lower 120 of the dropper's tube),
// "level" a liquid column of the beaker, "level-final" the whitish mixture the verdict tints, "drop",
// "hint" and "counter".
void DrugMixPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = W(c), h = H(c);
    const Rgba glass = Hex(0xd8f0ff, 0.35f), mixture = Hex(0x90d8c8, 0.9f);
    if (e.style == "bottle-left" || e.style == "bottle-right") {
        const Rgba liquid = e.style == "bottle-left" ? Hex(0x3a8ae0, 0.9f) : Hex(0xe0a030, 0.9f);
        c.Rect(w / 2 - 26, 10, 52, 70, Hex(0xd8f0ff, 0.25f), 6);
        c.Frame(w / 2 - 26, 10, 52, 70, 3, glass, 6);
        c.Rect(14, 70, w - 28, h - 72, Hex(0xd8f0ff, 0.2f), 26);
        c.Rect(20, 110, w - 40, h - 118, liquid, 20);
        c.Frame(14, 70, w - 28, h - 72, 4, glass, 26);
        c.Rect(34, 130, w - 68, 50, Hex(0xf0e8d0), 6);
        c.Text(fonts, Text(e), 30, w / 2, 155, Hex(0x302010), Align::Centre, static_cast<int>(w - 80));
    } else if (e.style == "beaker") {
        c.Rect(15, 20, w - 30, h - 20, Hex(0xd8f0ff, 0.1f));
        c.Rect(6, 4, w - 12, 10, glass, 4);
        c.Line(12, 10, 12, h - 4, 5, glass);
        c.Line(w - 12, 10, w - 12, h - 4, 5, glass);
        c.Rect(10, h - 17, w - 20, 15, Hex(0xd8f0ff, 0.45f), 4);
        for (float y = h - 47; y > 50; y -= 30) c.Line(w - 40, y, w - 16, y, 2, Hex(0xffffff, 0.6f));
        c.Line(26, 24, 26, h - 30, 3, Hex(0xffffff, 0.25f));
    } else if (e.style == "table") {
        c.Rect(0, 0, w, 26, Hex(0x6a4628));
        c.VerticalGradient(26, h, Hex(0x3a2414), Hex(0x1a0e06));
        c.Line(0, 26, w, 26, 3, Hex(0x8a5e38));
        c.Grain(0.05f, 3);
    } else if (e.style == "dropper") {
        c.Rect(w / 2 - 24, 4, 48, 84, Hex(0xb02020), 22);
        c.Rect(w / 2 - 18, 10, 12, 60, Hex(0xffffff, 0.2f), 6);
        c.Rect(w / 2 - 30, 80, 60, 12, Hex(0x701010), 4);
        Tube(c, 92, 13, h - 2, Hex(0xd8f0ff, 0.3f));
        c.Line(w / 2 - 13, 92, w / 2 - 13, h - 40, 2, glass);
        c.Line(w / 2 + 13, 92, w / 2 + 13, h - 40, 2, glass);
    } else if (e.style == "dropper-liquid") {
        Tube(c, 0, 11, h - 3, mixture);
    } else if (e.style == "level" || e.style == "level-final") {
        const Rgba liquid = e.style == "level" ? mixture : Hex(0xeef2f4, 0.95f);
        c.Rect(0, 4, w, h - 4, liquid, 6);
        c.Rect(0, 0, w, 10, Mix(liquid, kWhite, 0.5f), 5);
        c.Rect(10, 16, 10, h - 26, Hex(0xffffff, 0.2f), 4);
    } else if (e.style == "drop") {
        c.Circle(w / 2, h - w / 2 - 1, w / 2 - 2, mixture);
        c.Polygon({{w / 2, 1}, {w / 2 + w / 2 - 3, h - w / 2}, {3, h - w / 2}}, mixture);
        c.Circle(w / 2 - 4, h - w / 2 - 4, 3, Hex(0xffffff, 0.7f));
    } else if (e.style == "hint") {
        c.Rect(1, 1, w - 2, h - 2, Hex(0x000000, 0.5f), h / 2);
        c.Frame(1, 1, w - 2, h - 2, 2, kGold, h / 2);
        c.Text(fonts, Text(e), static_cast<int>(h * 0.45f), w / 2, h / 2, kWhite, Align::Centre,
               static_cast<int>(w - 20), kInk);
    } else if (e.style == "counter") {
        c.Rect(1, 1, w - 2, h - 2, Hex(0x101214, 0.9f), 10);
        c.Frame(1, 1, w - 2, h - 2, 2, kGold, 10);
        c.Text(fonts, Text(e), static_cast<int>(h * 0.5f), w / 2, h / 2, Hex(0xfff0c0), Align::Centre,
               static_cast<int>(w - 12), kInk);
    } else {
        ok = false;
    }
}

// Box pieces: "box" the wooden box, "panel" the slot disc (slots at their puzzle places, each with its
// piece's outline and its printed number), "piece"/"piece-on" a piece by its caption's number, unlit
// or locked in and lit, "target" the marker over a slot.
void BoxPuzzlePicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = W(c), h = H(c);
    if (e.style == "box") {
        Wood(c, 24);
        c.Frame(30, 30, w - 60, h - 60, 4, Hex(0x1e120a), 16);
        for (float x : {24.0f, w - 24}) {
            for (float y : {24.0f, h - 24}) c.Circle(x, y, 14, kBrass);
        }
    } else if (e.style == "panel") {
        const float cx = w / 2, cy = h / 2;
        c.Circle(cx, cy, cx - 2, kSteelDark);
        c.Ring(cx, cy, cx - 4, 6, kSteel);
        c.Ring(cx, cy, cx - 30, 2, Hex(0x000000, 0.5f));
        // Slot by slot, their centres seen from the disc's middle: label, piece.
        const struct {
            float x, y;
            int label, piece;
        } slots[5] = {
            {0, -125, 2, 3}, {124, -27, 3, 1}, {76, 118, 1, 5}, {-86, 118, 5, 4}, {-130, -27, 4, 2}};
        for (const auto& slot : slots) {
            const float x = cx + slot.x, y = cy + slot.y;
            c.Circle(x, y, 52, Hex(0x101418));
            PieceShape(c, slot.piece, x, y, 46, Hex(0x6a7078));
            PieceShape(c, slot.piece, x, y, 40, Hex(0x080a0c));
            c.Circle(x + 40, y - 40, 14, kGold);
            c.Text(fonts, std::to_string(slot.label), 18, x + 40, y - 40, Hex(0x201808), Align::Centre, 0);
        }
    } else if (e.style == "piece" || e.style == "piece-on") {
        const bool on = e.style == "piece-on";
        const int id = std::atoi(Text(e).c_str());
        if (on) c.Glow(w / 2, h / 2, w / 2, Hex(0xffd060, 0.6f));
        PieceShape(c, id, w / 2, h / 2, w / 2 - 4, on ? Hex(0x8a6010) : Hex(0x30343a));
        PieceShape(c, id, w / 2, h / 2, w / 2 - 9, on ? Hex(0xffd060) : Hex(0x7a828c));
        c.Text(fonts, Text(e), 26, w / 2, h / 2 + (id == 1 ? 8 : 0), on ? Hex(0x402000) : kWhite,
               Align::Centre, 0, on ? Rgba{0, 0, 0, 0} : kInk);
    } else if (e.style == "target") {
        c.Glow(w / 2, h / 2, w / 2, Hex(0x60ff80, 0.35f));
        c.Ring(w / 2, h / 2, w / 2 - 6, 4, Hex(0x80ff90));
    } else {
        ok = false;
    }
}

// Gear fitting: "back" the clock case (the pegs' places marked), "drive", "clock" and "large" the gears
// of size 3 (pitch 78, 16 teeth), "middle" (58, 10) and "small" (40, 8), "peg" an axle, "target" the
// marker over a peg.
void GearPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = W(c), h = H(c), cx = w / 2, cy = h / 2;
    if (e.style == "back") {
        c.Rect(0, 0, w, h, Hex(0x2a1c10), 20);
        c.Rect(10, 10, w - 20, h - 20, Hex(0x4a3420), 16);
        c.Frame(10, 10, w - 20, h - 20, 4, kBrass, 16);
        c.Grain(0.04f, 9);
        // The pegs of the middle, where gears are to go.
        for (auto [x, y] : {std::pair{327.0f, 312.0f}, {244.0f, 366.0f}}) {
            c.Ring(x, y, 40, 2, Hex(0xd8b060, 0.5f));
            c.Circle(x, y, 18, Hex(0x000000, 0.3f));
        }
        c.Text(fonts, Text(e), 22, w / 2, h - 36, kGold, Align::Centre, static_cast<int>(w - 40));
    } else if (e.style == "drive") {
        Gear(c, cx, cy, 78, 16, Hex(0x4a525c), kSteel);
    } else if (e.style == "clock") {
        Gear(c, cx, cy, 78, 16, Hex(0x8a6a2c), Hex(0xd8b060));
        c.Circle(cx, cy, 52, Hex(0xf0e8d8));
        c.Ring(cx, cy, 52, 3, kBrassDark);
        for (int hour = 0; hour < 12; ++hour) {
            const float a = static_cast<float>(hour) * kPi / 6;
            c.Line(cx + 42 * std::sin(a), cy - 42 * std::cos(a), cx + 49 * std::sin(a), cy - 49 * std::cos(a),
                   hour % 3 == 0 ? 3 : 1.5f, Hex(0x201810));
        }
        c.Line(cx, cy, cx, cy - 38, 3, Hex(0x201810));
        c.Line(cx, cy, cx + 24, cy + 8, 4, Hex(0x201810));
        c.Circle(cx, cy, 5, Hex(0x201810));
    } else if (e.style == "large") {
        Gear(c, cx, cy, 78, 16, Hex(0x7a3a1c), Hex(0xc8703c));
    } else if (e.style == "middle") {
        Gear(c, cx, cy, 58, 10, Hex(0x7a3a1c), Hex(0xc8703c));
    } else if (e.style == "small") {
        Gear(c, cx, cy, 40, 8, Hex(0x7a3a1c), Hex(0xc8703c));
    } else if (e.style == "peg") {
        c.Circle(cx, cy, std::min(cx, cy) - 1, Hex(0x1a1c20));
        c.Circle(cx - 2, cy - 2, std::min(cx, cy) * 0.45f, kSteel);
    } else if (e.style == "target") {
        c.Glow(cx, cy, cx, Hex(0x60ff80, 0.35f));
        c.Ring(cx, cy, cx - 6, 4, Hex(0x80ff90));
    } else {
        ok = false;
    }
}

// The puzzles' items in the inventory's item frame: "pick" the lockpick, "good" and "bad" the two
// mixtures.
void PuzzleItemPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    c.Rect(4, 4, 120, 120, Hex(0x1a1c22, 0.95f), 14);
    c.Frame(4, 4, 120, 120, 2, kGold, 14);
    if (e.style == "pick") {
        c.Line(24, 76, 84, 40, 4, kSteel);
        c.Line(24, 76, 22, 66, 3, kSteel);
        c.Line(84, 40, 104, 28, 10, Hex(0x20242a));
    } else if (e.style == "good" || e.style == "bad") {
        const Rgba liquid = e.style == "good" ? Hex(0x3278ff) : Hex(0xff00ff);
        c.Rect(56, 20, 16, 20, Hex(0xd8f0ff, 0.4f), 3);
        c.Circle(64, 62, 26, Hex(0xd8f0ff, 0.3f));
        c.Circle(64, 64, 22, liquid);
        c.Circle(56, 56, 5, Hex(0xffffff, 0.6f));
    } else {
        ok = false;
        return;
    }
    c.Text(fonts, Text(e), 16, 64, 106, kWhite, Align::Centre, 112, kInk);
}

}  // namespace lf::gen
