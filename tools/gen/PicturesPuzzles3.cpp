// Spot the difference, the door kick and the credits. The two ward pictures are one drawing that
// differs only inside the five 100 x 100 squares the puzzle tests; the gauge is drawn full height so
// the part the puzzle shows from its bottom is always filled; the broken door keeps the closed one's
// size and place.
#include "tools/gen/PicturesPuzzles3.h"

#include <cmath>
#include <string>

#include "tools/gen/Palette.h"

namespace lf::gen {

namespace {

const Rgba kWood = Hex(0x5a3a22);
const Rgba kWoodDark = Hex(0x2e1c10);
const Rgba kSteelLight = Hex(0x8a949e);

std::string Text(const ManifestEntry& e, size_t i = 0) {
    return i < e.lines.size() ? e.lines[i] : "";
}

// The differences' centres in picture pixels from the top-left corner: the marks' top-left points
// (815, 136), (744, 317), (1075, 345), (796, 594), (1164, 574) on the screen, less the right picture's
// corner (640, 84), plus half the 80 x 80 mark.
struct Point {
    float x, y;
};
constexpr Point kDifference[5] = {{215, 92}, {144, 273}, {475, 301}, {196, 550}, {564, 530}};

// The ward, with the five objects that differ drawn each within 35 pixels of its centre, so that the
// encoding's blocks along a square's edge hold nothing that differs.
void Ward(Canvas& c, bool right) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // Wall and floor.
    c.Rect(0, 0, w, 400, Hex(0x6a7a78));
    c.Rect(0, 400, w, h - 400, Hex(0x4a3e34));
    c.Rect(0, 392, w, 10, Hex(0x2c2622));
    for (float x = 0; x < w; x += 80) c.Line(x, 402, x - 40, h, 2, Hex(0x3a3028));
    // The window with the night outside, and its sill low enough for the flower pot to stand on inside
    // its square.
    c.Rect(360, 118, 220, 200, Hex(0x101a2c));
    c.Frame(360, 118, 220, 200, 8, Hex(0xd8d4c8));
    c.Line(470, 118, 470, 318, 6, Hex(0xd8d4c8));
    c.Circle(530, 168, 18, Hex(0xe8e4c0));
    c.Rect(350, 316, 240, 14, Hex(0xc8c4b8));
    // The bed.
    c.Rect(250, 360, 250, 120, Hex(0xd8dce0), 8);
    c.Rect(250, 340, 70, 40, Hex(0xf0f0f0), 10);
    c.Rect(320, 380, 180, 100, Hex(0x7890a8), 6);
    c.Line(258, 480, 258, 540, 6, Hex(0x8a949e));
    c.Line(492, 480, 492, 540, 6, Hex(0x8a949e));
    // A cabinet on the right.
    c.Rect(600, 300, 36, 160, Hex(0x8a7a68), 4);

    // A painting: a red sunset on the left, a blue night on the right.
    const Point& frame = kDifference[0];
    c.Rect(frame.x - 34, frame.y - 30, 68, 60, right ? Hex(0x1a2a70) : Hex(0xd05a20));
    c.Circle(frame.x + 10, frame.y - 6, 12, right ? Hex(0xe8e8ff) : Hex(0xffe060));
    c.Frame(frame.x - 34, frame.y - 30, 68, 60, 5, kWood);

    // A wall lamp, lit on the left only.
    const Point& lamp = kDifference[1];
    if (!right) c.Glow(lamp.x, lamp.y + 4, 36, Hex(0xfff0a0, 0.9f));
    c.Rect(lamp.x - 4, lamp.y - 34, 8, 22, Hex(0x303030));
    c.Polygon({{lamp.x - 28, lamp.y},
               {lamp.x + 28, lamp.y},
               {lamp.x + 14, lamp.y - 16},
               {lamp.x - 14, lamp.y - 16}},
              right ? Hex(0x3a4440) : Hex(0xe8e0a0));
    c.Circle(lamp.x, lamp.y + 6, 10, right ? Hex(0x505050) : Hex(0xfff8d0));

    // A small pot of flowers standing on the sill, on the left only: pot, stems and blossoms all within
    // 34 pixels of the centre, like the other differences.
    const Point& pot = kDifference[2];
    if (!right) {
        const float sill = pot.y + 15;
        c.Polygon({{pot.x - 16, sill - 22}, {pot.x + 16, sill - 22}, {pot.x + 11, sill}, {pot.x - 11, sill}},
                  Hex(0xb05a30));
        c.Rect(pot.x - 17, sill - 25, 34, 5, Hex(0x8a4020), 2);
        c.Line(pot.x, sill - 24, pot.x - 9, sill - 34, 2.5f, Hex(0x3a7a3a));
        c.Line(pot.x, sill - 24, pot.x + 8, sill - 36, 2.5f, Hex(0x3a7a3a));
        c.Line(pot.x, sill - 24, pot.x, sill - 40, 2.5f, Hex(0x3a7a3a));
        c.Circle(pot.x - 11, pot.y - 21, 9, Hex(0xd04060));
        c.Circle(pot.x + 10, pot.y - 23, 9, Hex(0xe0c040));
        c.Circle(pot.x, pot.y - 26, 8, Hex(0xe06090));
    }

    // A bottle on the floor, on the left only.
    const Point& bottle = kDifference[3];
    if (!right) {
        c.Rect(bottle.x - 16, bottle.y - 20, 32, 50, Hex(0x30a050), 6);
        c.Rect(bottle.x - 7, bottle.y - 34, 14, 16, Hex(0x30a050), 3);
        c.Rect(bottle.x - 8, bottle.y - 38, 16, 6, Hex(0xe0e0e0), 1);
    }

    // A box under the cabinet: red on the left, blue on the right.
    const Point& box = kDifference[4];
    c.Rect(box.x - 32, box.y - 28, 64, 56, right ? Hex(0x2060d0) : Hex(0xd03030), 4);
    c.Line(box.x - 32, box.y - 8, box.x + 32, box.y - 8, 3, Hex(0x000000, 0.4f));

    c.Grain(0.02f, 11);
}

}  // namespace

// "left" and "right" the two ward pictures, "mark" the circle of a found difference, "life" a life sign.
void SpotPicture(Canvas& c, const ManifestEntry& e, Fonts& /*fonts*/, bool& ok) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (e.style == "left" || e.style == "right") {
        Ward(c, e.style == "right");
    } else if (e.style == "mark") {
        c.Ring(w / 2, h / 2, w / 2 - 5, 7, Hex(0x000000, 0.5f));
        c.Ring(w / 2, h / 2, w / 2 - 6, 5, Hex(0xff3030));
    } else if (e.style == "life") {
        // A small lit candle.
        c.Rect(w / 2 - 8, h * 0.45f, 16, h * 0.5f, Hex(0xf0e8d8), 3);
        c.Glow(w / 2, h * 0.3f, h * 0.35f, Hex(0xffc060, 0.6f));
        c.Circle(w / 2, h * 0.3f, 6, Hex(0xffe080));
    } else {
        ok = false;
    }
}

// "back" the frame around the door, "bar" the gauge's scale, "gauge" its full filling, "door-closed" and
// "door-broken" the door.
void KickPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (e.style == "back") {
        c.Rect(0, 0, w, h, Hex(0x2a2624), 16);
        c.Frame(0, 0, w, h, 6, Hex(0x5a524c), 16);
        c.Rect(270, 40, 380, 580, Hex(0x141210));
        c.Frame(270, 40, 380, 580, 10, kWoodDark);
        c.Grain(0.04f, 5);
    } else if (e.style == "bar") {
        c.Rect(0, 0, w, h, Hex(0x101214), 12);
        c.Frame(0, 0, w, h, 4, kSteelLight, 12);
        for (int tick = 1; tick < 10; ++tick) {
            const float y = h - 25 - tick * 48.5f;
            c.Line(w - 20, y, w - 6, y, 2, kSteelLight);
        }
        c.Text(fonts, Text(e), 18, w / 2, 10, kWhite, Align::Centre, static_cast<int>(w - 8));
    } else if (e.style == "gauge") {
        c.VerticalGradient(0, h, Hex(0xff3020), Hex(0xffd040));
        c.Frame(0, 0, w, h, 2, Hex(0x000000, 0.5f));
    } else if (e.style == "door-closed" || e.style == "door-broken") {
        const bool broken = e.style == "door-broken";
        if (!broken) {
            c.Rect(0, 0, w, h, kWood, 6);
            for (float y : {40.0f, h / 2 + 20}) {
                c.Frame(30, y, w - 60, h / 2 - 80, 6, kWoodDark, 4);
            }
            c.Circle(w - 40, h / 2, 12, Hex(0xc0a040));
        } else {
            // The door hangs in pieces: the dark opening shows between the splinters.
            c.Rect(0, 0, w, h, Hex(0x080706));
            c.Polygon({{0, 0}, {w * 0.35f, 0}, {w * 0.2f, h * 0.45f}, {w * 0.3f, h}, {0, h}}, kWood);
            c.Polygon({{w * 0.7f, 0}, {w, 0}, {w, h}, {w * 0.8f, h}, {w * 0.9f, h * 0.55f}}, kWood);
            c.Line(w * 0.2f, h * 0.45f, w * 0.3f, h, 4, kWoodDark);
            c.Line(w * 0.9f, h * 0.55f, w * 0.8f, h, 4, kWoodDark);
        }
        c.Grain(0.03f, 9);
    } else {
        ok = false;
    }
}

// "background" the credits' backdrop, "name" a page's role and name, "img" a page's vignette.
void CreditsPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (e.style == "background") {
        c.VerticalGradient(0, h, Hex(0x06080e), Hex(0x1a1410));
        c.Glow(w / 2, h * 0.9f, w * 0.5f, Hex(0xffa040, 0.15f));
        c.Vignette(0.5f);
    } else if (e.style == "name") {
        const std::string second = Text(e, 1);
        if (second.empty()) {
            c.Text(fonts, Text(e), 56, w / 2, h / 2, kWhite, Align::Centre, static_cast<int>(w - 20), kInk);
        } else {
            c.Text(fonts, Text(e), 26, w / 2, h * 0.28f, Hex(0xd8b060), Align::Centre,
                   static_cast<int>(w - 20));
            c.Text(fonts, second, 44, w / 2, h * 0.68f, kWhite, Align::Centre, static_cast<int>(w - 20),
                   kInk);
        }
    } else if (e.style == "img") {
        c.Rect(0, 0, w, h, Hex(0x10141c), 10);
        c.Frame(0, 0, w, h, 4, Hex(0xd8b060, 0.8f), 10);
        c.Glow(w / 2, h * 0.45f, h * 0.5f, Hex(0xffd080, 0.35f));
        c.Text(fonts, Text(e), 30, w / 2, h * 0.8f, kWhite, Align::Centre, static_cast<int>(w - 20), kInk);
    } else {
        ok = false;
    }
}

}  // namespace lf::gen
