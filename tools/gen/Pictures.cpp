// The pictures of the sample content. Rooms are one-point perspective boxes with furniture per style, dimmed
// and titled with the place; buttons are framed captions; boxes are translucent panels; the rest are small
// props. Everything is drawn from the manifest row, so the table alone says what exists.
#include "tools/gen/Pictures.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "tools/gen/Palette.h"
#include "tools/gen/PicturesDarkRoom.h"
#include "tools/gen/PicturesHistory.h"
#include "tools/gen/PicturesPlayScreens.h"
#include "tools/gen/PicturesPuzzles1.h"
#include "tools/gen/PicturesPuzzles2.h"
#include "tools/gen/PicturesPuzzles3.h"
#include "tools/gen/PicturesScreens.h"

namespace lf::gen {

namespace {

// The colours one room style is painted with. The style table in Room fills it by position, so the
// order of the members matters: wall, floor, ceiling, light. The side walls are darker mixes of
// `wall`, and `light` colours the lamps and their glow.
struct RoomColours {
    Rgba wall, floor, ceiling, light;
};

// The box of a room seen from its doorway: back wall in the middle, the other four faces around it.
constexpr float kBackL = 440, kBackR = 840, kBackT = 200, kBackB = 440;

// Height of the left wall's upper edge at `x`, on the straight line from the corner (0, 0) to the
// back wall's corner (440, 200). At x = 220 it gives 100. It holds for x from 0 to 440; beyond
// that the back wall begins.
float LeftWallTop(float x) {
    return kBackT * x / kBackL;
}
// The matching lower edge, from (0, 720) to (440, 440): x = 220 gives 580. Things placed at a
// fixed fraction between the two edges shrink with distance as the wall does.
float LeftWallBottom(float x) {
    return 720 - (720 - kBackB) * x / kBackL;
}

// Paints the five faces so that neighbours share their corner points and together cover the 1280 x
// 720 picture without gaps. It paints over what was there, so furniture has to come after it.
void DrawBox(Canvas& c, const RoomColours& k) {
    c.Polygon({{0, 0}, {1280, 0}, {kBackR, kBackT}, {kBackL, kBackT}}, k.ceiling);
    c.Polygon({{0, 720}, {1280, 720}, {kBackR, kBackB}, {kBackL, kBackB}}, k.floor);
    // The side walls are mixed towards black by different amounts, 0.25 and 0.3, so that they
    // stand out from the back wall and the room's corners stay visible.
    c.Polygon({{0, 0}, {kBackL, kBackT}, {kBackL, kBackB}, {0, 720}}, Mix(k.wall, Hex(0), 0.25f));
    c.Polygon({{1280, 0}, {kBackR, kBackT}, {kBackR, kBackB}, {1280, 720}}, Mix(k.wall, Hex(0), 0.3f));
    c.Rect(kBackL, kBackT, kBackR - kBackL, kBackB - kBackT, k.wall);
    // Floor tiles running to the far wall and across.
    for (int i = 0; i <= 12; ++i) {
        // The near ends run from -400 to 1680, wider than the picture, while the far ends run from
        // 440 to 840. Both ranges are centred on 640, so the joint for i = 6 is upright and the
        // others fan out to either side.
        float bx = -400 + i * 2080 / 12.0f;
        c.Line(bx, 720, kBackL + (kBackR - kBackL) * i / 12.0f, kBackB, 1.5f, Hex(0x000000, 0.35f));
    }
    // Squaring `t` crowds the cross joints towards the far wall: the four values give y of about
    // 450, 486, 552 and 659. A value above roughly 0.79 would land below the picture, which the y
    // < 720 test skips.
    for (float t : {0.15f, 0.32f, 0.5f, 0.7f}) {
        float y = kBackB + (720 - kBackB) * t * t * 1.6f;
        // This is LeftWallBottom solved for x. At y = 552 it gives 264, and LeftWallBottom(264) is
        // 552 again, so the joint ends exactly at the foot of the walls.
        float inset = (720 - y) * kBackL / (720 - kBackB);  // where the side walls meet the floor
        if (y < 720) c.Line(inset, y, 1280 - inset, y, 1.5f, Hex(0x000000, 0.3f));
    }
}

// A door on the left wall between x = a and x = b (mirrored to the right wall when `right`).
void WallDoor(Canvas& c, float a, float b, bool right, Rgba colour, Rgba window) {
    // The door is worked out in left wall coordinates throughout and mirrored only here, so x = 90
    // becomes 1190 on the right. The heights need no change because the two walls are symmetrical.
    auto at = [right](float x, float y) { return SDL_FPoint{right ? 1280 - x : x, y}; };
    // The door is 68% of the wall's height at that x, measured up from the floor. At x = 0 its top
    // would be at about 230, at x = 440 at about 277, so its upper edge slopes with the wall.
    auto top = [](float x) { return LeftWallBottom(x) - 0.68f * (LeftWallBottom(x) - LeftWallTop(x)); };
    // The corners go from the floor up, across and down again. The outline below depends on this
    // order.
    std::vector<SDL_FPoint> door = {at(a, LeftWallBottom(a)), at(a, top(a)), at(b, top(b)),
                                    at(b, LeftWallBottom(b))};
    c.Polygon(door, colour);
    // Joins neighbouring corners without closing the loop, which gives the two sides and the top
    // but no line along the floor. The line is 5% of the door's width and at least 2: a door from
    // 50 to 170 gets 6, one from 372 to 408 would get 1.8 and is raised to 2.
    for (size_t i = 0; i + 1 < door.size(); ++i)
        c.Line(door[i].x, door[i].y, door[i + 1].x, door[i + 1].y, std::max(2.0f, (b - a) * 0.05f),
               Hex(0x8a9890, 0.5f));
    // The window takes the middle 40% of the width. In `wy` the fraction runs from 0 at the door's
    // top to 1 at the floor, so the window's edges follow the same perspective as the door.
    float wa = a + (b - a) * 0.3f, wb = a + (b - a) * 0.7f;
    auto wy = [&](float x, float f) { return top(x) + (LeftWallBottom(x) - top(x)) * f; };
    c.Polygon({at(wa, wy(wa, 0.12f)), at(wa, wy(wa, 0.32f)), at(wb, wy(wb, 0.32f)), at(wb, wy(wb, 0.12f))},
              window);
    // The handle sits at 85% of the way from `a` to `b`, on the side farther from the viewer. It
    // is mirrored by hand because `at` returns a point while Circle is given separate coordinates.
    float hx = a + (b - a) * 0.85f;
    c.Circle(right ? 1280 - hx : hx, wy(hx, 0.55f), std::max(2.0f, (b - a) * 0.04f), Hex(0xb0a070, 0.8f));
}

// Draws three lamps along the middle of the ceiling, from the nearest to the farthest. As `t`
// grows they move down towards the back wall and shrink: t = 0.25 gives a lamp 290 wide at y = 50,
// t = 0.8 one 136 wide at y = 160.
void CeilingLights(Canvas& c, Rgba light, bool flicker) {
    int i = 0;
    for (float t : {0.25f, 0.55f, 0.8f}) {
        float y = kBackT * t, half = 40 + (1 - t) * 140;
        float w = half * 2, h = 10 + (1 - t) * 14;
        // With `flicker` the middle lamp is drawn dark grey and gets no glow. The choice is fixed,
        // so a room looks the same each time.
        bool on = !(flicker && i == 1);
        c.Rect(640 - half, y - h / 2, w, h, on ? light : Hex(0x303030), 4);
        if (on) c.Glow(640, y + 20, half * 1.6f, WithAlpha(light, 0.18f));
        ++i;
    }
}

// The place's name, at the upper left below the play scene's inventory button (the top edge belongs to the
// buttons and the location box).
void Placard(Canvas& c, Fonts& fonts, const std::string& title) {
    // Without a title there is no plate at all, rather than an empty bar with its gold edge.
    if (title.empty()) return;
    TTF_Font* font = fonts.at(34);
    int w = 0, h = 0;
    // Measures the title so that the plate can fit it. The size 34 has to stay the same as the one
    // given to Text below. Without a font `w` keeps its 0 and the plate is 52 wide.
    if (font) TTF_SizeUTF8(font, title.c_str(), &w, &h);
    const float top = 128;
    // The text starts at x = 48, which is 24 inside the plate, so the extra 52 leaves 28 free on
    // the right.
    c.Rect(24, top, w + 52, 62, Hex(0x000000, 0.55f), 8);
    c.Rect(24, top, 6, 62, kGold);
    c.Text(fonts, title, 34, 48, top + 31, kWhite, Align::Left, 0, kInk);
}

// A plate with its text, for doors and walls.
void Plate(Canvas& c, Fonts& fonts, float cx, float cy, float w, float h, const std::string& text,
           Rgba ground, Rgba ink) {
    // `cx` and `cy` are the plate's centre, so the corner is found by going back half the size.
    // The text is centred on the same point, with a size of 62% of the height: a plate 26 high
    // gets 16.
    c.Rect(cx - w / 2, cy - h / 2, w, h, ground, 4);
    c.Frame(cx - w / 2, cy - h / 2, w, h, 2, Hex(0x000000, 0.6f), 4);
    c.Text(fonts, text, static_cast<int>(h * 0.62f), cx, cy, ink, Align::Centre, static_cast<int>(w - 8));
}

// The corridor before the laboratory: its steel door at the far end under a red lamp, the switchboard
// beside it and the restricted area's hazard stripes on the floor.
void RestrictedCorridor(Canvas& c, Fonts& fonts, const RoomColours& k) {
    // Paints over a box already drawn by DrawBox, and goes from the walls to the far door and then
    // to the floor, so that later parts lie on top of earlier ones.
    for (bool right : {false, true}) WallDoor(c, 90, 210, right, Hex(0x24282a), Hex(0x6a7880, 0.35f));
    // Pipes along both walls towards the far end.
    for (float t : {0.18f, 0.26f}) {
        // Both ends of a pipe lie at the same fraction `t` of the wall's height: 0.18 is y = 129.6
        // at the picture's edge and 243.2 at the far wall. That keeps the pipe in line with the
        // perspective.
        c.Line(0, 720 * t, kBackL, kBackT + (kBackB - kBackT) * t, 10, Hex(0x5a4a3a));
        c.Line(1280, 720 * t, kBackR, kBackT + (kBackB - kBackT) * t, 10, Hex(0x5a4a3a));
    }
    // Surround and door leaf both end at y = 440, the foot of the back wall. Changing a height
    // means changing its y as well, or the door floats or sinks into the floor.
    c.Rect(560, 262, 160, 178, Hex(0x1a1c1e));
    c.Rect(568, 270, 144, 170, Hex(0x6a7078));
    c.Frame(568, 270, 144, 170, 4, Hex(0x2a2c2e));
    c.Rect(610, 292, 60, 34, Hex(0x8098a0, 0.6f));
    c.Rect(690, 350, 12, 30, Hex(0xc0c0b8), 3);
    Plate(c, fonts, 640, 244, 110, 26, "연구실", Hex(0xe8e4d8), Hex(0x202020));
    c.Rect(560, 220, 160, 12, Hex(0xe0b020, 0.85f));
    // Seven black stripes over the yellow bar, starting at x = 560 and then 24 apart up to 704.
    // Each leans 8 to the right over the bar's height of 12.
    for (float x = 560; x < 712; x += 24)
        c.Polygon({{x, 220}, {x + 10, 220}, {x + 18, 232}, {x + 8, 232}}, Hex(0x101010));
    c.Circle(640, 212, 9, Hex(0xff3020));
    c.Glow(640, 212, 70, Hex(0xff3020, 0.45f));
    // The switchboard on the wall beside the door, its lamps lit now that the power is back.
    c.Rect(740, 290, 84, 110, Hex(0x585e64), 4);
    c.Frame(740, 290, 84, 110, 3, Hex(0x202428), 4);
    // Three lamps 24 apart, each with a switch centred below it. The first is red, the other two
    // green.
    for (int i = 0; i < 3; ++i) {
        c.Circle(758 + i * 24.0f, 308, 6, i == 0 ? Hex(0xff4030) : Hex(0x40e070));
        c.Rect(752 + i * 24.0f, 330, 12, 26, Hex(0x202428), 2);
    }
    c.Line(782, 400, 800, 440, 4, Hex(0x202020));
    // Seven floor stripes from x = 470 to 770, each leaning 20 to the left towards the viewer.
    // They are translucent, so the tile joints show through.
    for (float x = 470; x < 820; x += 50)
        c.Polygon({{x, 470}, {x + 25, 470}, {x + 5, 520}, {x - 20, 520}}, Hex(0xd0a020, 0.55f));
    CeilingLights(c, k.light, true);
}

// The laboratory: a stopped wall clock beside a shelf with the box of five slots, jars on the left wall,
// and the bench in front with the two bottles, a beaker, a flask and a rack of tubes.
void Laboratory(Canvas& c, Fonts& fonts, const RoomColours& k) {
    // White tiles on the far wall.
    for (float x = kBackL; x <= kBackR; x += 40) c.Line(x, kBackT, x, kBackB, 1, Hex(0xffffff, 0.12f));
    // The back wall is 400 x 240, so squares of 40 fit exactly 10 by 6 and the last lines fall on
    // its edges. A side that does not divide the wall would leave a cut row.
    for (float y = kBackT; y <= kBackB; y += 40) c.Line(kBackL, y, kBackR, y, 1, Hex(0xffffff, 0.12f));
    // The dark disc comes first and the face, 6 smaller in radius, goes over it, which leaves the
    // rim.
    c.Circle(520, 262, 40, Hex(0x2a2420));
    c.Circle(520, 262, 34, Hex(0xe8e4d8));
    // Twelve hour marks, 30 degrees apart, each from radius 28 to 32 and so just inside the face
    // of radius 34.
    for (int h = 0; h < 12; ++h) {
        const float a = h * std::numbers::pi_v<float> / 6;
        c.Line(520 + std::cos(a) * 28, 262 + std::sin(a) * 28, 520 + std::cos(a) * 32, 262 + std::sin(a) * 32,
               2, Hex(0x202020));
    }
    // The hands are fixed end points, not worked out from a time, so this clock reads the same in
    // each picture.
    c.Line(520, 262, 504, 280, 3, Hex(0x202020));
    c.Line(520, 262, 520, 236, 2, Hex(0x202020));
    // The shelf's upper edge is at 330, and the box (290 + 40) and the tubes (300 + 30) end there,
    // so they stand on it.
    c.Rect(600, 330, 220, 10, Hex(0x7a5a40));
    c.Rect(640, 290, 80, 40, Hex(0x8a6038), 3);
    c.Frame(640, 290, 80, 40, 2, Hex(0x3a2818), 3);
    // The centres run from 652 to 708, which leaves 12 on either side of the box that spans 640 to
    // 720.
    for (int i = 0; i < 5; ++i) c.Circle(652 + i * 14.0f, 304, 4, Hex(0x3a2818));
    for (int i = 0; i < 3; ++i)
        c.Rect(740 + i * 22.0f, 300, 14, 30, Hex(i == 1 ? 0xa0c0a0 : 0x8090b0, 0.8f), 3);
    // Cabinets of jars on the left wall.
    c.Polygon({{90, 250}, {300, 270}, {300, 420}, {90, 430}}, Hex(0x4a3a2e));
    // Each shelf drops by 10 across the cabinet because the wall recedes. The jars below go down 2
    // for each step of 38 to the right, which is close to the same slope.
    for (float y : {320.0f, 390.0f}) c.Line(90, y, 300, y + 10, 4, Hex(0x2a2018));
    for (int i = 0; i < 5; ++i) {
        c.Rect(110 + i * 38.0f, 282 + i * 2.0f, 20, 32, Hex(0xb0d0c0, 0.5f), 4);
        c.Rect(110 + i * 38.0f, 352 + i * 2.0f, 20, 32, Hex(i % 2 ? 0xc08040 : 0x60a0c0, 0.6f), 4);
    }
    // The bench.
    c.Polygon({{180, 520}, {1100, 520}, {1040, 480}, {240, 480}}, Hex(0xb8bcb8));
    // The front of the bench joins its top at y = 520. The top reaches back to 480, and the things
    // on it have their feet at 492 or 496, so they stand on the surface rather than on its edge.
    c.Rect(180, 520, 920, 150, Hex(0x3c4442));
    c.Frame(180, 520, 920, 150, 3, Hex(0x1a201e));
    for (float x : {420.0f, 660.0f, 900.0f}) c.Line(x, 524, x, 666, 3, Hex(0x1a201e));
    c.Rect(330, 400, 44, 92, Hex(0x3060c0, 0.85f), 8);
    c.Rect(342, 382, 20, 22, Hex(0x3060c0, 0.85f), 3);
    c.Text(fonts, "A", 26, 352, 446, kWhite, Align::Centre);
    c.Rect(430, 406, 44, 86, Hex(0xd08a20, 0.85f), 8);
    c.Rect(442, 388, 20, 22, Hex(0xd08a20, 0.85f), 3);
    c.Text(fonts, "B", 26, 452, 448, kWhite, Align::Centre);
    c.Rect(560, 430, 60, 66, Hex(0xd8e8f0, 0.35f), 4);
    c.Frame(560, 430, 60, 66, 2, Hex(0xe8f4ff, 0.7f), 4);
    c.Polygon({{700, 496}, {760, 496}, {740, 450}, {740, 420}, {720, 420}, {720, 450}}, Hex(0x80e0a0, 0.6f));
    for (int i = 0; i < 6; ++i)
        c.Rect(830 + i * 23.0f, 436, 10, 52, Hex(i % 3 ? 0xe06060 : 0x60c0e0, 0.7f), 4);
    // The rack's bar is drawn after the tubes so that it passes in front of them. Its two legs
    // reach down to 496, on the bench top.
    c.Rect(820, 462, 150, 12, Hex(0x6a5040));
    c.Rect(820, 474, 8, 22, Hex(0x6a5040));
    c.Rect(962, 474, 8, 22, Hex(0x6a5040));
    c.Rect(1000, 470, 70, 22, Hex(0xf0ead8), 2);
    c.Line(1008, 478, 1060, 478, 2, Hex(0x303030, 0.7f));
    CeilingLights(c, k.light, false);
}

// The ward corridor of the finale: ward doors with their numbers, the two photographs of a ward side by
// side on the left wall, and the old wooden door at the far end.
void WardCorridor(Canvas& c, Fonts& fonts, const RoomColours& k) {
    // The two near doors go on the right wall. On the left there is just the far one, from 372 to
    // 408, because the photographs take up x = 70 to 300 there.
    WallDoor(c, 60, 170, true, Hex(0x3a3026), Hex(0x8a8070, 0.4f));
    WallDoor(c, 250, 320, true, Hex(0x3a3026), Hex(0x8a8070, 0.35f));
    WallDoor(c, 372, 408, false, Hex(0x3a3026), Hex(0x8a8070, 0.3f));
    // 115 is the middle of the door from 60 to 170, and 285 below is the middle of the one from
    // 250 to 320. Both are mirrored here by subtracting from 1280, so moving a door means moving
    // its plate.
    Plate(c, fonts, 1280 - 115, 250, 70, 30, "201", Hex(0xe8e0c8), Hex(0x202020));
    Plate(c, fonts, 1280 - 285, 300, 46, 22, "202", Hex(0xe8e0c8), Hex(0x202020));
    // The photographs: two frames on the left wall, drawn in its perspective.
    for (float a : {70.0f, 200.0f}) {
        const float b = a + 100;
        // Turns a fraction of the wall's height, 0 at the ceiling and 1 at the floor, into a y at
        // that x. The frames take 0.22 of the height: about 142 at x = 70 but only 86 at x = 300,
        // which gives them their slant.
        auto y = [](float x, float f) { return LeftWallTop(x) + (LeftWallBottom(x) - LeftWallTop(x)) * f; };
        c.Polygon({{a, y(a, 0.28f)}, {b, y(b, 0.28f)}, {b, y(b, 0.5f)}, {a, y(a, 0.5f)}}, Hex(0x5a3a22));
        // The picture lies 10 inside the frame at the sides and 0.03 of the wall's height inside
        // it above and below, so the border narrows with distance as well.
        c.Polygon({{a + 10, y(a + 10, 0.31f)},
                   {b - 10, y(b - 10, 0.31f)},
                   {b - 10, y(b - 10, 0.47f)},
                   {a + 10, y(a + 10, 0.47f)}},
                  Hex(0x8a9890));
        // The same ward in both: a window over a bed.
        c.Polygon({{a + 40, y(a + 40, 0.34f)},
                   {a + 62, y(a + 62, 0.34f)},
                   {a + 62, y(a + 62, 0.39f)},
                   {a + 40, y(a + 40, 0.39f)}},
                  Hex(0x20304a));
        c.Polygon({{a + 24, y(a + 24, 0.41f)},
                   {a + 76, y(a + 76, 0.41f)},
                   {a + 76, y(a + 76, 0.45f)},
                   {a + 24, y(a + 24, 0.45f)}},
                  Hex(0xd8dce0));
    }
    // The old door at the far end, scratched and locked.
    c.Rect(580, 268, 120, 172, Hex(0x1a1410));
    // The leaf is inset by 8 in the dark surround, and both end at y = 440, on the line where wall
    // and floor meet.
    c.Rect(588, 276, 104, 164, Hex(0x5a3a22));
    c.Frame(598, 290, 84, 60, 3, Hex(0x2e1c10), 2);
    c.Frame(598, 362, 84, 66, 3, Hex(0x2e1c10), 2);
    c.Circle(676, 360, 6, Hex(0xc0a040));
    c.Line(604, 300, 640, 340, 2, Hex(0x2e1c10, 0.7f));
    CeilingLights(c, k.light, true);
}

// Paints a whole room for `style`: the table gives the colours, then the branch of the same name
// adds the furniture. A new style needs an entry in both places; with the table entry alone it
// would come out as an empty box. `ok` is only ever set to false here, so the caller has to start
// it as true.
void Room(Canvas& c, const std::string& style, Fonts& fonts, bool& ok) {
    // Built on the first call and kept, so the reference taken from it below stays valid.
    static const std::map<std::string, RoomColours> colours = {
        {"corridor", {Hex(0x3c4c46), Hex(0x262b28), Hex(0x2e3633), Hex(0xd8f0e0)}},
        {"lobby", {Hex(0x4c4036), Hex(0x2c2621), Hex(0x362e28), Hex(0xffe0b0)}},
        {"clinic", {Hex(0x43505a), Hex(0x2a3035), Hex(0x343e46), Hex(0xe4f2ff)}},
        {"stairs", {Hex(0x36404e), Hex(0x2a303a), Hex(0x20262e), Hex(0xd0d8ff)}},
        {"restricted", {Hex(0x44484a), Hex(0x26282a), Hex(0x2e3032), Hex(0xfff0d0)}},
        {"laboratory", {Hex(0x4e5e5a), Hex(0x2c3432), Hex(0x3a4442), Hex(0xe8fff4)}},
        {"ward", {Hex(0x4e4840), Hex(0x2c2722), Hex(0x36302a), Hex(0xfff0d0)}},
    };
    auto it = colours.find(style);
    if (it == colours.end()) {
        // Leaves before anything is painted, so an unknown style does not touch the canvas.
        ok = false;
        return;
    }
    const RoomColours& k = it->second;
    c.Rect(0, 0, 1280, 720, Hex(0x000000));
    // The stairs have faces of their own instead of DrawBox, and leave this function early, before
    // the box and the ceiling lamps.
    if (style == "stairs") {
        // Looking down a flight: steps narrow towards a dark landing; walls and handrails close in.
        c.Polygon({{0, 0}, {520, 250}, {520, 720}, {0, 720}}, Mix(k.wall, Hex(0), 0.3f));
        c.Polygon({{1280, 0}, {760, 250}, {760, 720}, {1280, 720}}, Mix(k.wall, Hex(0), 0.4f));
        c.Polygon({{0, 0}, {1280, 0}, {760, 250}, {520, 250}}, k.ceiling);
        const int steps = 11;
        // Eleven steps from the viewer to the landing. Each begins where the one before ended: the
        // first goes from y = 720 to about 684 while its half width falls from 520 to about 484.
        // The last ends at y = 320 with a half width of 120.
        for (int i = 0; i < steps; ++i) {
            float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
            float y0 = 720 - 400 * t0, y1 = 720 - 400 * t1;
            float h0 = 520 * (1 - t0) + 120 * t0, h1 = 520 * (1 - t1) + 120 * t1;  // half widths
            // The lower 45% of a step keeps its width and reads as the upright face. The rest
            // narrows to the width of the next step and reads as the tread.
            float mid = y0 + (y1 - y0) * 0.45f;
            // Steps grow darker with distance, from no black at the first to about 0.73 at the
            // last. The light line on the edge fades with them.
            Rgba tread = Mix(k.floor, Hex(0), t0 * 0.8f);
            c.Polygon({{640 - h0, y0}, {640 + h0, y0}, {640 + h0, mid}, {640 - h0, mid}},
                      Mix(tread, Hex(0x000000), 0.4f));
            c.Polygon({{640 - h0, mid}, {640 + h0, mid}, {640 + h1, y1}, {640 - h1, y1}},
                      Mix(tread, kWhite, 0.08f));
            c.Line(640 - h0, mid, 640 + h0, mid, 2, Hex(0xa0a8b8, 0.25f * (1 - t0)));
        }
        // The landing is as wide as the last step's far edge, 240, and its bottom at 250 + 70 =
        // 320 meets that edge. Changing the steps' end values means changing this too.
        c.Rect(640 - 120, 250, 240, 70, Hex(0x000000));
        c.Glow(640, 300, 120, Hex(0x000000, 0.9f));
        c.Line(130, 420, 560, 300, 7, Hex(0x6a5a40));
        c.Line(1150, 420, 720, 300, 7, Hex(0x6a5a40));
        // The posts hang from the handrails. The left rail rises 120 over 430, about 28 for each
        // 100, so subtracting 28 per post keeps their tops on it. Their height falls from 140 to
        // 52 for the distance.
        for (int i = 0; i < 5; ++i) {
            float x = 130 + i * 100;
            c.Line(x, 420 - i * 28, x - 10, 560 - i * 50, 3, Hex(0x4a4030));
            c.Line(1280 - x, 420 - i * 28, 1280 - x + 10, 560 - i * 50, 3, Hex(0x4a4030));
        }
        c.Rect(628, 40, 24, 30, Hex(0x202020), 4);
        c.Circle(640, 82, 14, Hex(0xfff0c0));
        c.Glow(640, 90, 320, WithAlpha(k.light, 0.22f));
        return;
    }
    // The box has to come first, because the furniture in the branches below is painted over it.
    DrawBox(c, k);
    if (style == "corridor") {
        // Three doors on each wall, 120, 70 and 36 wide, with windows that grow fainter, give the
        // corridor its depth.
        for (bool right : {false, true}) {
            WallDoor(c, 50, 170, right, Hex(0x1e2624), Hex(0x8098a0, 0.5f));
            WallDoor(c, 250, 320, right, Hex(0x1e2624), Hex(0x8098a0, 0.4f));
            WallDoor(c, 372, 408, right, Hex(0x1e2624), Hex(0x8098a0, 0.3f));
        }
        c.Rect(600, 300, 80, 140, Hex(0x1a201e));
        c.Rect(610, 268, 60, 22, Hex(0x30d070));
        c.Glow(640, 279, 60, Hex(0x30d070, 0.35f));
        CeilingLights(c, k.light, true);
    } else if (style == "lobby") {
        c.Circle(640, 260, 32, Hex(0xd8d0c0));
        c.Ring(640, 260, 32, 5, Hex(0x3a2a20));
        c.Line(640, 260, 640, 238, 3, Hex(0x202020));
        c.Line(640, 260, 655, 268, 3, Hex(0x202020));
        c.Rect(400, 360, 480, 24, Hex(0x7a5a40));
        c.Rect(410, 384, 460, 96, Hex(0x5a4030));
        c.Rect(580, 400, 120, 40, Hex(0x2a2018));
        for (bool right : {false, true}) {
            // 120 and 1000 are mirror images: a bench 160 wide at 1000 ends at 1160, which is 120
            // from the right edge.
            float x = right ? 1000 : 120;
            c.Rect(x, 540, 160, 22, Hex(0x4a3a2c));
            c.Rect(x + 10, 562, 12, 40, Hex(0x2a2018));
            c.Rect(x + 138, 562, 12, 40, Hex(0x2a2018));
        }
        WallDoor(c, 120, 260, false, Hex(0x3a2e24), Hex(0x906a40, 0.3f));
        CeilingLights(c, k.light, false);
    } else if (style == "clinic") {
        // Desk with its drawer (left) and a glass cabinet (right): scripts put touch areas on both.
        c.Polygon({{130, 330}, {540, 330}, {500, 300}, {170, 300}}, Hex(0x8a7058));
        c.Rect(150, 330, 370, 140, Hex(0x5e4838));
        c.Rect(200, 380, 240, 60, Hex(0x6e5646), 4);
        // The drawer spans x = 200 to 440 and its handle is centred on 320. Touch areas laid over
        // the drawer do not follow these numbers, so moving it here moves it away from them.
        c.Frame(200, 380, 240, 60, 3, Hex(0x3a2a20), 4);
        c.Rect(300, 404, 40, 10, Hex(0xc0b090), 3);
        c.Rect(220, 230, 90, 70, Hex(0x202830));
        c.Rect(228, 238, 74, 52, Hex(0x4a6a70));
        c.Rect(860, 130, 240, 340, Hex(0x5a6068));
        // Two glass doors 104 wide, set 112 apart, cover 872 to 976 and 984 to 1088, which leaves
        // 12 of the cabinet's body at each side.
        for (int d = 0; d < 2; ++d) {
            float x = 872 + d * 112;
            c.Rect(x, 144, 104, 230, Hex(0x8fb0c0, 0.35f));
            c.Frame(x, 144, 104, 230, 3, Hex(0x30363c));
            // Shelves at y = 200, 270 and 340. The bottles start 34 above a shelf and are 34 high,
            // so they stand on it.
            for (int s = 0; s < 3; ++s) {
                float y = 200 + s * 70;
                c.Line(x + 4, y, x + 100, y, 3, Hex(0x30363c));
                for (int b = 0; b < 3; ++b)
                    c.Rect(x + 14 + b * 30, y - 34, 16, 34, Hex(b == 1 ? 0x8a3030 : 0x7a8a60, 0.8f), 3);
            }
        }
        c.Rect(872, 386, 216, 72, Hex(0x4a5058));
        c.Rect(960, 414, 40, 10, Hex(0xc0c0c0), 3);
        c.Rect(580, 250, 120, 90, Hex(0xe0e8f0, 0.5f));
        c.Line(600, 270, 680, 270, 2, Hex(0x304050, 0.6f));
        c.Line(600, 290, 660, 290, 2, Hex(0x304050, 0.6f));
        CeilingLights(c, k.light, false);
    } else if (style == "restricted") {
        RestrictedCorridor(c, fonts, k);
    } else if (style == "laboratory") {
        Laboratory(c, fonts, k);
    } else if (style == "ward") {
        WardCorridor(c, fonts, k);
    }
}

// Dims the finished room, so it has to follow the furniture. RoomPicture calls it before the title
// and the caption strip, which therefore keep their full brightness.
void FinishRoom(Canvas& c) {
    c.Rect(0, 0, 1280, 720, Hex(0x000010, 0.28f));
    c.Vignette(0.75f);
    c.Grain(0.05f, 7);
}

// Paints the building by night, either "lit" in reds or "dark" in blues. Sky, stars, moon, ground
// and fence follow the canvas width, but the building and the trees have fixed places and the
// heights assume 720. The building ends at x = 1450, so a narrower canvas cuts it off.
void Exterior(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    bool lit = e.style == "lit";
    if (!lit && e.style != "dark") {
        ok = false;
        return;
    }
    float w = static_cast<float>(c.width());
    c.VerticalGradient(0, 720, lit ? Hex(0x1a0406) : Hex(0x04060c), lit ? Hex(0x5a1410) : Hex(0x1c2434));
    // A fixed start value gives the same stars and lit windows on each run; the unsigned
    // arithmetic simply wraps around. The windows go on with the same sequence, so changing the
    // number of stars also changes which windows are lit.
    unsigned state = 17;
    for (int i = 0; i < 120; ++i) {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so they are shifted out
        // before the remainder is taken. The width must be at least 1, as it is the divisor.
        float x = (state >> 8) % static_cast<unsigned>(w);
        state = state * 1103515245u + 12345u;
        float y = (state >> 8) % 300;
        c.Circle(x, y, 1.2f, Hex(0xffffff, lit ? 0.2f : 0.6f));
    }
    c.Glow(w - 330, 120, 160, lit ? Hex(0xff4020, 0.4f) : Hex(0xc0d0ff, 0.25f));
    c.Circle(w - 330, 120, 46, lit ? Hex(0xc03020) : Hex(0xe8ecf0));
    // The hospital: a long block with a central tower and its cross.
    Rgba wall = lit ? Hex(0x1a1012) : Hex(0x10141c);
    c.Rect(250, 250, 1200, 380, wall);
    c.Rect(720, 130, 260, 500, Mix(wall, Hex(0), 0.2f));
    // The two bars cross at (850, 195), and 850 is also the middle of the tower, which spans 720
    // to 980.
    c.Rect(835, 150, 30, 90, lit ? Hex(0xe02020) : Hex(0x602020));
    c.Rect(805, 180, 90, 30, lit ? Hex(0xe02020) : Hex(0x602020));
    if (lit) c.Glow(850, 195, 120, Hex(0xff2020, 0.35f));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 22; ++col) {
            float x = 280 + col * 52, y = 280 + row * 62;
            // Leaves out five windows of the top row, those at x = 748 to 956, in the tower. The
            // skip comes before the next number is drawn, so a change to this test shifts the
            // pattern of the windows that follow.
            if (x > 700 && x < 990 && row < 1) continue;
            state = state * 1103515245u + 12345u;
            // A number from 0 to 9. In the lit picture 0 and 1 make a red window, 2 to 5 a yellow
            // one, and the rest stay dark. In the dark picture 0 alone gives a faint light.
            unsigned r = (state >> 16) % 10;
            Rgba glass = Hex(0x1c2838);
            if (lit && r < 6) glass = r < 2 ? Hex(0xd04030) : Hex(0xe8c070);
            if (!lit && r == 0) glass = Hex(0x506070);
            c.Rect(x, y, 28, 38, glass, 2);
            if (lit && r < 6) c.Glow(x + 14, y + 19, 40, WithAlpha(glass, 0.25f));
        }
    }
    // The entrance and its sign come after the windows, because they cover some of the lower rows.
    // Both are centred on 850 like the tower.
    c.Rect(790, 540, 120, 90, Hex(0x050505));
    c.Rect(700, 496, 300, 40, Hex(0x2a2420));
    c.Text(fonts, Caption(e), 28, 850, 516, lit ? Hex(0xf0d0a0) : Hex(0xa0a8b0), Align::Centre, 290);
    // The ground slopes from 600 to 620 and is painted over the building, whose foot at 630 it
    // hides.
    c.Polygon({{0, 600}, {w, 620}, {w, 720}, {0, 720}}, Hex(0x020203));
    for (float x : {60.0f, 160.0f, 1560.0f, 1630.0f}) {
        c.Line(x, 640, x, 520, 10, Hex(0x020203));
        c.Circle(x, 500, 60, Hex(0x030405));
        c.Circle(x - 40, 540, 44, Hex(0x030405));
        c.Circle(x + 40, 545, 40, Hex(0x030405));
    }
    for (float x = 0; x < w; x += 36) c.Line(x, 650, x, 610, 3, Hex(0x0a0a0c));
    c.Line(0, 618, w, 618, 3, Hex(0x0a0a0c));
    c.Vignette(0.5f);
    c.Grain(0.04f, lit ? 3u : 5u);
}

// Paints one of three full screens on fixed 1280 x 720 coordinates. "studio" and "game" write the
// row's first two caption lines, where a missing line counts as empty text; "ending" writes none.
void Splash(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    if (e.style == "studio") {
        c.Rect(0, 0, 1280, 720, Hex(0x040406));
        // Fireflies drifting around the name.
        unsigned state = 5;
        // The sequence starts from a fixed value, so the 26 fireflies keep their places: x from
        // 200 to 1079, y from 150 to 569. Each is a soft glow with a small bright core.
        for (int i = 0; i < 26; ++i) {
            state = state * 1103515245u + 12345u;
            float x = 200 + (state >> 8) % 880;
            state = state * 1103515245u + 12345u;
            float y = 150 + (state >> 8) % 420;
            c.Glow(x, y, 22, Hex(0xd0ff60, 0.5f));
            c.Circle(x, y, 2.5f, Hex(0xf0ffc0));
        }
        c.Glow(640, 330, 420, Hex(0x304020, 0.35f));
        c.Text(fonts, Caption(e, 0), 96, 640, 330, Hex(0xe8f0d0), Align::Centre, 1100, Hex(0x000000));
        c.Text(fonts, Caption(e, 1), 36, 640, 430, Hex(0xa0b080), Align::Centre, 1100);
        c.Grain(0.03f, 2);
    } else if (e.style == "game") {
        c.VerticalGradient(0, 720, Hex(0x0a0203), Hex(0x2a0608));
        c.Glow(640, 360, 520, Hex(0x601010, 0.35f));
        c.Rect(470, 110, 340, 230, Hex(0x0a0a0a), 6);
        c.Frame(470, 110, 340, 230, 2, Hex(0x3a3a3a), 6);
        // The two flap lines meet at (640, 240), and the seal is drawn afterwards at that point to
        // cover the joint.
        c.Line(474, 114, 640, 240, 2, Hex(0x3a3a3a));
        c.Line(806, 114, 640, 240, 2, Hex(0x3a3a3a));
        c.Circle(640, 240, 34, Hex(0x8a1010));
        c.Ring(640, 240, 24, 3, Hex(0x5a0808));
        c.Text(fonts, Caption(e, 0), 120, 640, 450, Hex(0xf0e8e0), Align::Centre, 1100, Hex(0x600000));
        c.Text(fonts, Caption(e, 1), 40, 640, 560, Hex(0xc09080), Align::Centre, 1100);
        c.Vignette(0.6f);
        c.Grain(0.03f, 3);
    } else if (e.style == "ending") {
        c.VerticalGradient(0, 720, Hex(0x020308), Hex(0x0c1020));
        c.Glow(640, 250, 300, Hex(0xffb040, 0.18f));
        unsigned state = 9;
        // Eighteen fireflies without the bright core of the studio screen, spread over x from 120
        // to 1159 and y from 60 to 659.
        for (int i = 0; i < 18; ++i) {
            state = state * 1103515245u + 12345u;
            float x = 120 + (state >> 8) % 1040;
            state = state * 1103515245u + 12345u;
            float y = 60 + (state >> 8) % 600;
            c.Glow(x, y, 18, Hex(0xd0ff60, 0.4f));
        }
        c.Vignette(0.6f);
        c.Grain(0.03f, 4);
    } else {
        ok = false;
    }
}

// Draws a button to fit whatever size the row asks for. The pressed look differs from the normal
// one in colours, border and a small shift of the text, while the outline stays the same, so the
// two can be swapped in place.
void Button(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float r = std::min(w, h) * 0.16f;
    // The text is 42% of the height but at most 40: a button 60 high gets 25, and from a height of
    // about 96 the limit applies.
    int size = static_cast<int>(std::min(h * 0.42f, 40.0f));
    if (e.style == "normal" || e.style == "pressed") {
        bool pressed = e.style == "pressed";
        c.Rect(1, 1, w - 2, h - 2, pressed ? Hex(0x5a1212, 0.92f) : Hex(0x101418, 0.86f), r);
        c.Rect(4, 4, w - 8, h * 0.42f, Hex(0xffffff, pressed ? 0.10f : 0.06f), r * 0.8f);
        c.Frame(1, 1, w - 2, h - 2, pressed ? 3.5f : 2, pressed ? kGold : Hex(0xa0a8b0), r);
        c.Frame(6, 6, w - 12, h - 12, 1, Hex(0xffffff, 0.15f), r * 0.7f);
        // The pressed caption sits 2 lower, which makes the button seem to give way.
        c.Text(fonts, Caption(e), size, w / 2, h / 2 + (pressed ? 2 : 0), pressed ? kGold : kWhite,
               Align::Centre, static_cast<int>(w - 24), kInk);
    } else if (e.style == "tag") {
        c.Rect(0, 0, w, h, Hex(0x000000, 0.6f), h / 2);
        // The gold dot sits at the left end, at half the height in. The text is centred 8 to the
        // right of the middle to make room for it.
        c.Rect(h / 2, h / 2 - 3, 6, 6, kGold, 3);
        c.Text(fonts, Caption(e), static_cast<int>(h * 0.45f), w / 2 + 8, h / 2, Hex(0xc8c0b0), Align::Centre,
               static_cast<int>(w - 40));
    } else {
        ok = false;
    }
}

// Draws the panels that text or controls are laid over. Of the styles here just "dialog" and
// "comment", which look alike, write the row's caption lines themselves.
void Box(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (e.style == "window" || e.style == "window-red") {
        bool red = e.style == "window-red";
        c.Rect(8, 8, w - 16, h - 16, red ? Hex(0x160404, 0.72f) : Hex(0x05070c, 0.64f), 18);
        c.Frame(8, 8, w - 16, h - 16, 2.5f, red ? Hex(0xc02020, 0.85f) : Hex(0xe0e4ea, 0.5f), 18);
        c.Frame(16, 16, w - 32, h - 32, 1, Hex(0xffffff, 0.14f), 12);
        c.Rect(40, 8, 160, 4, red ? Hex(0xff4040, 0.8f) : WithAlpha(kGold, 0.8f), 2);
    } else if (e.style == "dialog" || e.style == "comment") {
        c.Rect(2, 2, w - 4, h - 4, Hex(0x0c0e12, 0.92f), 20);
        c.Frame(6, 6, w - 12, h - 12, 3, kGold, 18);
        c.Frame(16, 16, w - 32, h - 32, 1, Hex(0xffffff, 0.18f), 12);
        c.Rect(w / 2 - 80, 6, 160, 5, kGold, 2);
        // The lines are centred at 74% of the width and may take 46% of it, about 51% to 97%, so
        // the left half stays free. Each is 56 below the last; in a panel 400 high they fall at
        // 168, 224 and 280. The count is not checked against the height, so the row has to keep it
        // small.
        for (size_t i = 0; i < e.lines.size(); ++i)
            c.Text(fonts, e.lines[i], 40, w * 0.74f, h * 0.42f + i * 56.0f, kWhite, Align::Centre,
                   static_cast<int>(w * 0.46f), kInk);
    } else if (e.style == "location") {
        c.Rect(0, 0, w, h, Hex(0x000000, 0.72f), h / 2);
        // The radius is reduced by the same 4 as the inset, so the frame's round ends run parallel
        // to those of the bar.
        c.Frame(4, 4, w - 8, h - 8, 2, kGold, h / 2 - 4);
        c.Line(h * 0.6f, h / 2, h * 0.9f, h / 2, 2, kGold);
        c.Line(w - h * 0.9f, h / 2, w - h * 0.6f, h / 2, 2, kGold);
    } else {
        ok = false;
    }
}

// Draws a caption with no panel behind it. The style is tested first, so an unknown one leaves the
// canvas as it was.
void Label(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    if (e.style != "white" && e.style != "gold") {
        ok = false;
        return;
    }
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Text(fonts, Caption(e), static_cast<int>(h * 0.62f), w / 2, h / 2, e.style == "gold" ? kGold : kWhite,
           Align::Centre, static_cast<int>(w - 8), kInk);
}

void Title(Canvas& c, const ManifestEntry& e, Fonts& fonts) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Glow(w * 0.4f, h * 0.5f, w * 0.45f, Hex(0x600000, 0.35f));
    // Text returns the width it used, and the underline takes its length from that, so the line
    // follows the caption.
    int width = c.Text(fonts, Caption(e), static_cast<int>(h * 0.62f), 40, h * 0.46f, Hex(0xf0e8e0),
                       Align::Left, static_cast<int>(w - 60), Hex(0x700000));
    c.Line(40, h * 0.84f, 40 + width, h * 0.84f, 4, Hex(0xa01818));
}

// Draws seven strokes and fourteen specks. Style "2" makes them run from top to bottom; any other
// style makes them run across, and none is reported as unknown.
void Scratch(Canvas& c, const ManifestEntry& e) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    bool tall = e.style == "2";
    unsigned state = tall ? 11u : 23u;
    // Gives a number from 0 to 1, both included, from 16 of the middle bits. Each call moves
    // `state` on, so adding or removing a call changes what follows.
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < 7; ++i) {
        float x0 = next() * w, y0 = next() * h;
        float len = (0.5f + next() * 0.5f) * (tall ? h : w);
        // 1.5708 is a quarter turn, so tall scratches are close to upright and the others nearly
        // level. The random part adds or takes away up to 0.25 radians, about 14 degrees.
        float angle = (tall ? 1.5708f : 0.2f) + (next() - 0.5f) * 0.5f;
        // The random point is the middle of the stroke and half the length goes each way, so a
        // stroke may run past the edge of the canvas.
        float x1 = x0 + std::cos(angle) * len * 0.5f, y1 = y0 + std::sin(angle) * len * 0.5f;
        float xa = x0 - std::cos(angle) * len * 0.5f, ya = y0 - std::sin(angle) * len * 0.5f;
        c.Line(xa, ya, x1, y1, 1.2f + next() * 2.2f, Hex(0xf0f0e8, 0.45f + next() * 0.45f));
    }
    for (int i = 0; i < 14; ++i) c.Circle(next() * w, next() * h, 1 + next() * 2.5f, Hex(0xf0f0e8, 0.6f));
}

void Cursor(Canvas& c) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Glow(w / 2, h / 2, w / 2, Hex(0xffffff, 0.35f));
    // A larger dark triangle under the white one leaves a border, so the pointer shows on light
    // and dark ground alike.
    c.Polygon({{w * 0.12f, h * 0.26f}, {w * 0.88f, h * 0.26f}, {w / 2, h * 0.82f}}, Hex(0x000000, 0.6f));
    c.Polygon({{w * 0.2f, h * 0.3f}, {w * 0.8f, h * 0.3f}, {w / 2, h * 0.74f}}, kWhite);
}

// Measures everything from the width, including the vertical centre, so the canvas has to be
// square. A width of 100 gives a strong ring of radius 38 and a fainter one of radius 26.
void Ring(Canvas& c, const ManifestEntry& e, bool& ok) {
    if (e.style != "white" && e.style != "gold") {
        ok = false;
        return;
    }
    Rgba colour = e.style == "gold" ? kGold : kWhite;
    float w = static_cast<float>(c.width());
    c.Glow(w / 2, w / 2, w / 2, WithAlpha(colour, 0.25f));
    c.Ring(w / 2, w / 2, w * 0.38f, w * 0.065f, WithAlpha(colour, 0.95f));
    c.Ring(w / 2, w / 2, w * 0.26f, w * 0.02f, WithAlpha(colour, 0.5f));
}

void Letter(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (e.style == "black") {
        c.Rect(10, 10, w - 20, h - 20, Hex(0x0e0e10), 8);
        c.Frame(10, 10, w - 20, h - 20, 2, Hex(0x3a3a40), 8);
        // The flap lines meet in the middle of the envelope, where the seal is painted over them.
        c.Line(14, 14, w / 2, h * 0.5f, 2, Hex(0x2e2e34));
        c.Line(w - 14, 14, w / 2, h * 0.5f, 2, Hex(0x2e2e34));
        c.Circle(w / 2, h * 0.5f, 46, Hex(0x8a1010));
        c.Ring(w / 2, h * 0.5f, 34, 4, Hex(0x5a0606));
        c.Text(fonts, "L", 40, w / 2, h * 0.5f, Hex(0x4a0404), Align::Centre);
        c.Text(fonts, Caption(e), 34, w / 2, h * 0.86f, Hex(0x8a8a90), Align::Centre,
               static_cast<int>(w - 40));
    } else if (e.style == "open") {
        c.Rect(10, 10, w - 20, h - 20, Hex(0xe6dabe), 4);
        c.Frame(10, 10, w - 20, h - 20, 10, Hex(0xb8a478, 0.6f), 4);
        c.Text(fonts, Caption(e, 0), 40, w / 2, 70, Hex(0x5a1010), Align::Centre, static_cast<int>(w - 40));
        c.Line(60, 100, w - 60, 100, 2, Hex(0x5a1010, 0.6f));
        for (size_t i = 1; i < e.lines.size(); ++i)
            c.Text(fonts, e.lines[i], 28, 40, 140 + (i - 1) * 56.0f, Hex(0x2a1e12), Align::Left,
                   static_cast<int>(w - 70));
        c.Circle(w - 70, h - 70, 26, Hex(0x8a1010, 0.85f));
    } else {
        ok = false;
    }
}

// Widths are mostly fractions of the canvas and heights multiples of `k`, while the body's foot
// uses the full height. The proportions therefore hold for a canvas twice as high as it is wide.
void Figure(Canvas& c) {
    // Drawn on a 300 x 600 grid and scaled, in a mid grey so that a script's tint shows on it.
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), k = w / 300;
    Rgba body = Hex(0x707a8a, 0.82f);
    c.Glow(w / 2, h * 0.3f, w * 0.55f, Hex(0x8090a0, 0.2f));
    c.Circle(w / 2, 110 * k, 50 * k, body);
    c.Rect(w / 2 - 20 * k, 150 * k, 40 * k, 50 * k, body);
    c.Polygon({{w * 0.2f, 205 * k}, {w * 0.8f, 205 * k}, {w * 0.88f, h}, {w * 0.12f, h}}, body);
    c.Polygon({{w * 0.2f, 210 * k}, {w * 0.1f, 470 * k}, {w * 0.18f, 480 * k}, {w * 0.3f, 260 * k}}, body);
    c.Polygon({{w * 0.8f, 210 * k}, {w * 0.9f, 470 * k}, {w * 0.82f, 480 * k}, {w * 0.7f, 260 * k}}, body);
    // This darker shape goes over the head and shoulders and before the eyes, which would
    // otherwise be dimmed by it.
    c.Polygon({{w * 0.32f, 62 * k}, {w * 0.68f, 62 * k}, {w * 0.76f, 250 * k}, {w * 0.24f, 250 * k}},
              Hex(0x2a3038, 0.55f));
    for (float side : {-1.0f, 1.0f}) {
        c.Circle(w / 2 + side * 17 * k, 108 * k, 6 * k, Hex(0x080808));
        c.Circle(w / 2 + side * 17 * k, 108 * k, 2.2f * k, Hex(0xffffff, 0.9f));
    }
    // Has to come last, since it fades what has been drawn so far. On a canvas 600 high the fade
    // runs from y = 330 to the bottom.
    c.FadeAlpha(h * 0.55f, h);
}

// Draws a lantern on fixed coordinates for a canvas of 160 x 220, the size Icon gives it. The
// styles "1" to "4" differ in the flame's height, its sideways lean and the reach of its glow.
void Lantern(Canvas& c, const ManifestEntry& e, bool& ok) {
    static const std::map<std::string, std::array<float, 3>> flames = {
        {"1", {16, 0, 30}}, {"2", {36, -6, 60}}, {"3", {64, 0, 96}}, {"4", {46, 18, 72}}};
    auto it = flames.find(e.style);
    if (it == flames.end()) {
        ok = false;
        return;
    }
    auto [height, lean, glow] = it->second;
    Rgba metal = Hex(0x2c2a28);
    c.Glow(80, 140, glow * 1.3f, Hex(0xffb040, 0.45f));
    c.Ring(80, 24, 15, 4, metal);
    c.Polygon({{44, 40}, {116, 40}, {128, 60}, {32, 60}}, metal);
    // A higher flame makes the glass brighter: height 16 gives an opacity of 0.2, height 64 gives
    // 0.44.
    c.Rect(40, 60, 80, 110, Hex(0xffc060, 0.12f + height / 200.0f));
    // The foot of the flame stays at x = 80 and just the tip leans. Style "2", with height 36 and
    // lean -6, has its tip at (74, 124) and a foot about 17 wide.
    float fx = 80 + lean, base = 160;
    float half = 4 + height * 0.12f;
    c.Polygon({{80 - half, base},
               {80 + half, base},
               {fx + half * 0.6f, base - height * 0.6f},
               {fx, base - height},
               {fx - half * 0.6f, base - height * 0.6f}},
              Hex(0xff9a20));
    // The bright core shares the foot and the lean but reaches 70% of the height, so it stays
    // inside the outer flame.
    c.Polygon({{80 - half / 2, base},
               {80 + half / 2, base},
               {fx + half * 0.25f, base - height * 0.5f},
               {fx, base - height * 0.7f}},
              Hex(0xfff0a0));
    c.Rect(74, 158, 12, 12, Hex(0x605040));
    // The posts and the frame come after the flame and the glass, so that they stand in front.
    for (float x : {40.0f, 120.0f}) c.Line(x, 60, x, 170, 4, metal);
    c.Frame(38, 58, 84, 114, 4, metal, 2);
    c.Rect(30, 170, 100, 20, metal, 4);
    c.Rect(40, 190, 80, 8, Hex(0x1a1816), 3);
}

// The program's icon: the lantern of the style's flame on a night-blue tile with round corners, drawn
// once large and scaled down, so that every size shows the same picture.
void Icon(Canvas& c, const ManifestEntry& e, bool& ok) {
    // The tile is always drawn at 256 x 256, where its fixed coordinates belong, and reaches the
    // wanted size in the last step.
    Canvas tile(256, 256);
    tile.Rect(8, 8, 240, 240, Hex(0x161c30), 48);
    tile.Frame(8, 8, 240, 240, 6, Hex(0x3a4260), 48);
    tile.Glow(128, 140, 120, Hex(0xffb040, 0.3f));
    Canvas lantern(160, 220);
    // With an unknown style the lantern's canvas stays empty and the tile is still drawn, but `ok`
    // is false by then and DrawPicture drops the result.
    Lantern(lantern, e, ok);
    // 146 x 200 keeps the lantern's proportions of 160 x 220 almost exactly, and 55 + 73 = 128
    // centres it on the tile.
    tile.Draw(lantern, 55, 24, 146, 200);
    c.Draw(tile, 0, 0, e.width, e.height);
}

// The symbols have fixed places for the tile of 128 x 128 that Item paints first. They keep to its
// upper part, because the caption goes below at y = 106.
void ItemSymbol(Canvas& c, const std::string& style, bool& ok) {
    if (style == "letter") {
        c.Rect(28, 30, 72, 48, Hex(0x101012), 3);
        c.Frame(28, 30, 72, 48, 2, Hex(0x606068), 3);
        c.Line(30, 32, 64, 56, 2, Hex(0x505058));
        c.Line(98, 32, 64, 56, 2, Hex(0x505058));
        c.Circle(64, 56, 9, Hex(0xa01414));
    } else if (style == "key") {
        c.Ring(42, 54, 14, 6, kGold);
        c.Line(56, 54, 102, 54, 6, kGold);
        c.Line(90, 54, 90, 68, 5, kGold);
        c.Line(100, 54, 100, 64, 5, kGold);
    } else if (style == "torch" || style == "torch-lit") {
        // The beam is drawn before the torch, so the torch's head covers its near end.
        if (style == "torch-lit") {
            c.Polygon({{96, 40}, {126, 24}, {126, 84}, {96, 68}}, Hex(0xfff0a0, 0.45f));
            c.Glow(100, 54, 30, Hex(0xfff0a0, 0.8f));
        }
        c.Rect(26, 46, 54, 16, Hex(0x505458), 4);
        c.Polygon({{78, 44}, {96, 38}, {96, 70}, {78, 64}}, Hex(0x9aa0a8));
        c.Rect(40, 42, 10, 4, Hex(0xa02020), 1);
    } else if (style == "battery") {
        for (float x : {38.0f, 70.0f}) {
            c.Rect(x, 32, 22, 48, Hex(0x2a6a34), 4);
            c.Rect(x, 64, 22, 16, Hex(0x202020), 3);
            c.Rect(x + 7, 27, 8, 6, Hex(0xb0b0b0), 2);
            c.Line(x + 6, 46, x + 16, 46, 2, Hex(0xf0f0f0));
            c.Line(x + 11, 41, x + 11, 51, 2, Hex(0xf0f0f0));
        }
    } else if (style == "photo" || style == "photo-piece") {
        bool piece = style == "photo-piece";
        // The scrap and the whole photograph share the drawing below. The two people are placed by
        // fractions of the width and height, so they fit either size.
        float x = piece ? 36 : 28, y = piece ? 26 : 24, w = piece ? 56 : 72, h = piece ? 58 : 62;
        c.Rect(x, y, w, h, Hex(0xb09a78));
        c.Circle(x + w * 0.35f, y + h * 0.4f, 7, Hex(0x3a2a1c));
        c.Rect(x + w * 0.35f - 8, y + h * 0.52f, 16, h * 0.48f, Hex(0x3a2a1c));
        c.Circle(x + w * 0.68f, y + h * 0.45f, 6, Hex(0x3a2a1c));
        c.Rect(x + w * 0.68f - 6, y + h * 0.55f, 12, h * 0.45f, Hex(0x3a2a1c));
        if (piece) {
            // Cuts off the scrap's upper right corner by painting it in the colour of the tile
            // behind. It has to match the background colour in Item, or the corner shows as a
            // patch.
            c.Polygon({{x + w - 14, y}, {x + w, y}, {x + w, y + 14}}, Hex(0x1a1c22));
        } else {
            c.Frame(x - 4, y - 4, w + 8, h + 8, 8, Hex(0x6a4a2a));
            c.Line(x + 10, y + 4, x + w * 0.6f, y + h - 6, 2, Hex(0xf0f0f0, 0.7f));
        }
    } else {
        ok = false;
    }
}

// Paints tile, symbol and caption in that order, on coordinates for 128 x 128. The tile is already
// there when ItemSymbol finds the style unknown, which does no harm because DrawPicture then
// returns no picture.
void Item(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    c.Rect(4, 4, 120, 120, Hex(0x1a1c22, 0.95f), 14);
    c.Frame(4, 4, 120, 120, 2, kGold, 14);
    ItemSymbol(c, e.style, ok);
    c.Text(fonts, Caption(e), 16, 64, 106, kWhite, Align::Centre, 112, kInk);
}

// Takes the width for both directions, so the canvas has to be square. The cross runs from 32% to
// 68% of it, well inside the gold ring.
void Close(Canvas& c) {
    float w = static_cast<float>(c.width());
    c.Circle(w / 2, w / 2, w / 2 - 3, Hex(0x300808, 0.92f));
    c.Ring(w / 2, w / 2, w / 2 - 4, 2, kGold);
    c.Line(w * 0.32f, w * 0.32f, w * 0.68f, w * 0.68f, 3.5f, kWhite);
    c.Line(w * 0.68f, w * 0.32f, w * 0.32f, w * 0.68f, 3.5f, kWhite);
}

// A room at full size, titled with its place, or shrunk to a save slot's thumbnail with a caption.
void RoomPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    // Rooms are drawn at 1280 x 720 whatever the row's size, because their coordinates are fixed,
    // and scaled once at the end.
    Canvas room(1280, 720);
    Room(room, e.style, fonts, ok);
    if (!ok) return;
    FinishRoom(room);
    bool thumb = e.kind == "thumb";
    // The title is part of the large picture and scales with it. A thumbnail gets its caption
    // after the scaling instead, at size 14 on a strip 22 high, since a title shrunk with the room
    // would be too small to read.
    if (!thumb) Placard(room, fonts, Caption(e));
    c.Draw(room, 0, 0, e.width, e.height);
    if (thumb) {
        c.Rect(0, e.height - 22.0f, e.width, 22, Hex(0x000000, 0.6f));
        c.Text(fonts, Caption(e), 14, e.width / 2.0f, e.height - 11.0f, kWhite, Align::Centre, e.width - 8);
    }
}

using Painter = std::function<void(Canvas&, const ManifestEntry&, Fonts&, bool& ok)>;

// Every kind of the manifest and what draws it; `ok` turns false for a style the painter does not know.
const std::map<std::string, Painter>& Painters() {
    // Built once, on the first call. Painters with the full set of parameters go in directly;
    // those that need fewer are wrapped in a lambda that drops the rest. A painter that takes no
    // `ok` accepts any style.
    static const std::map<std::string, Painter> painters = {
        {"room", RoomPicture},
        {"thumb", RoomPicture},
        {"exterior", Exterior},
        {"splash", Splash},
        {"button", Button},
        {"box", Box},
        {"label", Label},
        {"letter", Letter},
        {"item", Item},
        {"title", [](Canvas& c, const ManifestEntry& e, Fonts& fonts, bool&) { Title(c, e, fonts); }},
        {"scratch", [](Canvas& c, const ManifestEntry& e, Fonts&, bool&) { Scratch(c, e); }},
        {"cursor", [](Canvas& c, const ManifestEntry&, Fonts&, bool&) { Cursor(c); }},
        {"ring", [](Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) { Ring(c, e, ok); }},
        {"figure", [](Canvas& c, const ManifestEntry&, Fonts&, bool&) { Figure(c); }},
        {"lantern", [](Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) { Lantern(c, e, ok); }},
        {"icon", [](Canvas& c, const ManifestEntry& e, Fonts&, bool& ok) { Icon(c, e, ok); }},
        {"close", [](Canvas& c, const ManifestEntry&, Fonts&, bool&) { Close(c); }},
        {"scrollbar", ScrollBarPicture},
        {"listrow", ListRowPicture},
        {"screen", ScreenPicture},
        {"control", ControlPicture},
        {"focus", FocusPicture},
        {"backdrop", ScreenBackdrop},
        {"bar", TopBar},
        {"slot", SlotRow},
        {"number", SlotNumber},
        {"nothumb", EmptyThumbnail},
        {"dial", DialPicture},
        {"keypad", KeypadPicture},
        {"lights", LightsPicture},
        {"wire", WirePicture},
        {"lockpick", LockpickPicture},
        {"drugmix", DrugMixPicture},
        {"boxpuzzle", BoxPuzzlePicture},
        {"gear", GearPicture},
        {"puzzleitem", PuzzleItemPicture},
        {"spot", SpotPicture},
        {"darkroom", DarkRoomPicture},
        {"kick", KickPicture},
        {"credits", CreditsPicture},
    };
    return painters;
}

}  // namespace

// Draws the picture for one manifest row, or returns nothing and puts the reason in `error`. The
// kind selects the painter and the painter judges the style, so the two failures have separate
// messages. On success `error` is left as it was.
std::optional<Canvas> DrawPicture(const ManifestEntry& e, Fonts& fonts, std::string& error) {
    auto painter = Painters().find(e.kind);
    if (painter == Painters().end()) {
        error = "unknown picture kind '" + e.kind + "'";
        return std::nullopt;
    }
    Canvas c(e.width, e.height);
    // Has to start as true: the painters in this file set it to false for an unknown style and do
    // not set it to true.
    bool ok = true;
    painter->second(c, e, fonts, ok);
    // The canvas may be partly painted at this point, so it is dropped rather than returned.
    if (!ok) {
        error = "unknown style '" + e.style + "' for kind '" + e.kind + "'";
        return std::nullopt;
    }
    return c;
}

}  // namespace lf::gen
