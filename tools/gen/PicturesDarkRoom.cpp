// The machine room the dark room's torch sweeps. The beam lays a pale veil over what it lights and lets
// only about a quarter of the picture through, so the room is drawn as if floodlit, in bold shapes of
// strong light and dark: pale concrete, black-edged rusty pipes, red valve wheels, a boiler with a white
// gauge where the beam comes to rest, and black-on-yellow signs. Outside the beam nothing shows at all.
#include "tools/gen/PicturesDarkRoom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/gen/Palette.h"

namespace lf::gen {

namespace {

const Rgba kBlack = Hex(0x0a0908);
const Rgba kConcrete = Hex(0xe4ded0);
const Rgba kRust = Hex(0x8a3418);
const Rgba kRustLight = Hex(0xf0a070);
const Rgba kHazard = Hex(0xf2c820);
constexpr float kPi = std::numbers::pi_v<float>;

// A pipe with a black edge and a pale highlight along its upper side; flanges every `flangeEvery`
// pixels along it.
void Pipe(Canvas& c, float x0, float y0, float x1, float y1, float thickness, float flangeEvery = 0) {
    c.Line(x0, y0, x1, y1, thickness + 8, kBlack);
    c.Line(x0, y0, x1, y1, thickness, kRust);
    const float length = std::hypot(x1 - x0, y1 - y0);
    const float nx = (y0 - y1) / length, ny = (x1 - x0) / length;  // a unit normal
    const float side = ny > 0 ? -1.0f : 1.0f;                      // towards the top of the picture
    const float off = side * thickness * 0.25f;
    c.Line(x0 + nx * off, y0 + ny * off, x1 + nx * off, y1 + ny * off, thickness * 0.18f, kRustLight);
    if (flangeEvery <= 0) return;
    const float dx = (x1 - x0) / length, dy = (y1 - y0) / length;
    for (float d = flangeEvery / 2; d < length; d += flangeEvery) {
        const float cx = x0 + dx * d, cy = y0 + dy * d, half = thickness * 0.75f;
        c.Line(cx - nx * half, cy - ny * half, cx + nx * half, cy + ny * half, 14, kBlack);
    }
}

void ValveWheel(Canvas& c, float cx, float cy, float r) {
    c.Circle(cx, cy, r + 5, kBlack);
    c.Ring(cx, cy, r - 5, 10, Hex(0xd02818));
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * kPi / 3;
        c.Line(cx - std::cos(a) * r, cy - std::sin(a) * r, cx + std::cos(a) * r, cy + std::sin(a) * r, 7,
               Hex(0xd02818));
    }
    c.Circle(cx, cy, r * 0.22f, kBlack);
}

// A pressure gauge: white face, black scale and numbers, red needle near the top of its range.
void Gauge(Canvas& c, Fonts& fonts, float cx, float cy, float r) {
    c.Circle(cx, cy, r + 10, kBlack);
    c.Circle(cx, cy, r + 4, Hex(0xb8b8b0));
    c.Circle(cx, cy, r, Hex(0xfafaf4));
    for (int tick = 0; tick <= 10; ++tick) {
        const float a = kPi * (0.75f + 1.5f * tick / 10);
        const float inner = tick % 5 == 0 ? r * 0.68f : r * 0.8f;
        c.Line(cx + std::cos(a) * inner, cy + std::sin(a) * inner, cx + std::cos(a) * r * 0.94f,
               cy + std::sin(a) * r * 0.94f, tick % 5 == 0 ? 5 : 3, kBlack);
    }
    c.Shape(
        [=](float x, float y) {
            // The red zone at the top of the scale.
            const float d = std::hypot(x - cx, y - cy);
            const float a = std::atan2(y - cy, x - cx);
            const bool zone = a > 0.3f && a < 0.78f;
            return zone ? std::abs(d - r * 0.86f) - r * 0.07f : 1.0f;
        },
        Hex(0xd02020), cx - r, cy - r, cx + r, cy + r);
    c.Text(fonts, "0", static_cast<int>(r * 0.26f), cx - r * 0.28f, cy + r * 0.42f, kBlack, Align::Centre);
    c.Text(fonts, "10", static_cast<int>(r * 0.26f), cx + r * 0.28f, cy + r * 0.42f, kBlack, Align::Centre);
    c.Text(fonts, "kgf", static_cast<int>(r * 0.2f), cx, cy + r * 0.7f, kBlack, Align::Centre);
    const float needle = kPi * (0.75f + 1.5f * 0.86f);
    c.Line(cx, cy, cx + std::cos(needle) * r * 0.78f, cy + std::sin(needle) * r * 0.78f, 6, Hex(0xc01010));
    c.Circle(cx, cy, r * 0.12f, kBlack);
}

// A sign: a black frame around black text on a bright ground, with hazard stripes when `stripes`.
void Sign(Canvas& c, Fonts& fonts, float x, float y, float w, float h, const char* text, Rgba ground,
          bool stripes) {
    c.Rect(x - 6, y - 6, w + 12, h + 12, kBlack, 6);
    c.Rect(x, y, w, h, ground, 3);
    float textTop = y;
    if (stripes) {
        const float band = h * 0.3f;
        for (float sx = x - band; sx < x + w; sx += 2 * band * 0.7f) {
            c.Polygon({{std::max(x, sx), y},
                       {std::min(x + w, sx + band * 0.7f), y},
                       {std::min(x + w, sx + band * 0.7f + band), y + band},
                       {std::max(x, sx + band), y + band}},
                      kBlack);
        }
        textTop = y + band;
    }
    c.Text(fonts, text, static_cast<int>((y + h - textTop) * 0.6f), x + w / 2, (textTop + y + h) / 2, kBlack,
           Align::Centre, static_cast<int>(w - 16));
}

void Wall(Canvas& c) {
    c.Rect(0, 0, 1280, 560, kConcrete);
    // Concrete panels with their dark joints.
    for (float x = 0; x <= 1280; x += 160) c.Line(x, 0, x, 560, 3, Hex(0x6a665e));
    for (float y : {190.0f, 380.0f}) c.Line(0, y, 1280, y, 3, Hex(0x6a665e));
    // The floor with its hazard stripe along the wall.
    c.Rect(0, 560, 1280, 160, Hex(0xbcb6a8));
    c.Rect(0, 560, 1280, 24, kHazard);
    for (float x = -24; x < 1280; x += 48)
        c.Polygon({{x, 560}, {x + 24, 560}, {x + 48, 584}, {x + 24, 584}}, kBlack);
    for (float x = 0; x <= 1280; x += 200) c.Line(x, 584, x - 80, 720, 3, Hex(0x6a665e));
    c.Line(0, 650, 1280, 650, 3, Hex(0x6a665e));
}

void Boiler(Canvas& c, Fonts& fonts) {
    // The boiler's drum stands on the floor behind where the beam comes to rest.
    c.Rect(626, 166, 388, 412, kBlack, 40);
    c.Rect(636, 176, 368, 392, Hex(0x2e6446), 34);
    c.Rect(660, 176, 40, 392, Hex(0x6aa080), 10);  // light along its left side
    for (float y : {210.0f, 470.0f}) {
        c.Line(636, y, 1004, y, 10, kBlack);
        for (float x = 660; x < 1000; x += 34) c.Circle(x, y + 18, 5, Hex(0xe8e8d8));
    }
    // The firebox door below the gauge, with its glowing slits.
    c.Rect(736, 420, 168, 120, kBlack, 10);
    c.Rect(746, 430, 148, 100, Hex(0x4a4a46), 6);
    for (int i = 0; i < 4; ++i) c.Rect(760, 446 + i * 20.0f, 120, 8, Hex(0xff8a20), 3);
    Gauge(c, fonts, 820, 320, 78);
    // The safety valve on top and the steam pipe to the ceiling.
    Pipe(c, 900, 176, 900, 60, 34);
    c.Rect(868, 130, 64, 30, kBlack, 6);
    c.Rect(874, 136, 52, 18, Hex(0xd02818), 4);
}

void Panel(Canvas& c) {
    // The switchboard by the right wall: a grey cabinet of black switches and lamps.
    c.Rect(1060, 210, 200, 300, kBlack, 8);
    c.Rect(1068, 218, 184, 284, Hex(0xc8ccd0), 5);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float x = 1090 + col * 56.0f, y = 300 + row * 62.0f;
            c.Rect(x, y, 30, 44, kBlack, 4);
            c.Rect(x + 8, y + (row == 1 && col == 2 ? 24 : 6), 14, 14, Hex(0xf4f4ec), 3);
        }
    }
    for (int i = 0; i < 3; ++i) {
        c.Circle(1110 + i * 50.0f, 250, 13, kBlack);
        c.Circle(1110 + i * 50.0f, 250, 9, i == 0 ? Hex(0xff3020) : Hex(0x40d060));
    }
}

void LeftCorner(Canvas& c, Fonts& fonts) {
    Sign(c, fonts, 90, 200, 200, 80, "기계실 B1", Hex(0xfafaf4), false);
    // A ladder up to the ceiling pipes, and a fire extinguisher beside it.
    for (float x : {360.0f, 430.0f}) c.Line(x, 150, x, 580, 10, kBlack);
    for (float y = 180; y < 580; y += 44) c.Line(360, y, 430, y, 8, kBlack);
    c.Rect(170, 420, 60, 130, kBlack, 16);
    c.Rect(176, 426, 48, 118, Hex(0xe02818), 12);
    c.Rect(182, 470, 36, 30, Hex(0xfafaf4), 3);
    c.Rect(186, 400, 28, 24, kBlack, 4);
    c.Line(214, 410, 250, 450, 7, kBlack);
}

void Floor(Canvas& c) {
    // The floor drain and a spilled toolbox on the left, stacked crates on the right.
    c.Rect(250, 600, 200, 70, kBlack, 6);
    for (float x = 262; x < 444; x += 22) c.Rect(x, 608, 10, 54, Hex(0x8a8a84), 2);
    c.Rect(480, 640, 140, 56, kBlack, 6);
    c.Rect(486, 646, 128, 44, Hex(0xd02818), 4);
    c.Rect(520, 628, 60, 16, kBlack, 4);
    c.Line(470, 706, 430, 690, 8, Hex(0x8a8a84));
    c.Line(640, 700, 690, 680, 6, Hex(0x8a8a84));
    for (const auto& [x, y, w, h] :
         {std::array<float, 4>{930, 590, 160, 110}, {1090, 560, 170, 140}, {1000, 480, 150, 110}}) {
        c.Rect(x, y, w, h, kBlack, 4);
        c.Rect(x + 6, y + 6, w - 12, h - 12, Hex(0xd8a860), 3);
        c.Line(x + 6, y + 6, x + w - 6, y + h - 6, 6, Hex(0x8a5a28));
        c.Line(x + w - 6, y + 6, x + 6, y + h - 6, 6, Hex(0x8a5a28));
    }
}

}  // namespace

void DarkRoomPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok) {
    if (e.style != "machine") {
        ok = false;
        return;
    }
    Wall(c);
    LeftCorner(c, fonts);
    Panel(c);
    // Pipes along the ceiling and down the walls, over the wall but behind the boiler.
    Pipe(c, 0, 40, 1280, 40, 40, 220);
    Pipe(c, 0, 112, 1280, 124, 28, 260);
    Pipe(c, 560, 124, 560, 560, 30, 150);
    ValveWheel(c, 560, 300, 46);
    Pipe(c, 1030, 124, 1030, 200, 24);
    Sign(c, fonts, 1070, 132, 180, 70, "고압 위험", kHazard, true);  // hung from the pipe
    Boiler(c, fonts);
    Floor(c);
    c.Grain(0.02f, 13);
}

}  // namespace lf::gen
