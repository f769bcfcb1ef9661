// Surfaces of every kind the decoders and the font service hand over, copied into RGBA images: colours
// in RGBA order, alpha kept or opaque, rows read by their pitch, and a colour key (a palette's
// transparent entry) turned into alpha 0.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/sdl/SdlImageCodec.h"
#include "tests/support/TableRow.h"

namespace lf {
namespace {

using Pixels = std::vector<std::uint8_t>;

struct Case {
    const char* label;
    Uint32 format;
    Pixels bytes;                  // one row of three pixels in the surface's format
    std::optional<SDL_Color> key;  // the colour key
    Pixels rgba;                   // what the image holds
};

// A palette of three colours, the last one half transparent.
const SDL_Color kPalette[] = {{10, 20, 30, 255}, {200, 100, 50, 255}, {1, 2, 3, 128}};

TEST(ImageFromSurface, CopiesEachKindOfSurfaceIntoRgbaRows) {
    const std::optional<SDL_Color> none;
    const Case cases[] = {
        {"RGB24 is opaque",
         SDL_PIXELFORMAT_RGB24,
         {10, 20, 30, 200, 100, 50, 1, 2, 3},
         none,
         {10, 20, 30, 255, 200, 100, 50, 255, 1, 2, 3, 255}},
        {"RGBA32 as it is",
         SDL_PIXELFORMAT_RGBA32,
         {10, 20, 30, 40, 200, 100, 50, 0, 1, 2, 3, 255},
         none,
         {10, 20, 30, 40, 200, 100, 50, 0, 1, 2, 3, 255}},
        {"ARGB8888 (glyphs) reordered",
         SDL_PIXELFORMAT_ARGB8888,
         {30, 20, 10, 40, 50, 100, 200, 0, 3, 2, 1, 255},
         none,
         {10, 20, 30, 40, 200, 100, 50, 0, 1, 2, 3, 255}},
        {"a palette's colours and alpha",
         SDL_PIXELFORMAT_INDEX8,
         {0, 1, 2},
         none,
         {10, 20, 30, 255, 200, 100, 50, 255, 1, 2, 3, 128}},
        {"a palette's colour key is transparent",
         SDL_PIXELFORMAT_INDEX8,
         {0, 1, 0},
         SDL_Color{200, 100, 50, 255},
         {10, 20, 30, 255, 200, 100, 50, 0, 10, 20, 30, 255}},
        {"an RGB colour key is transparent",
         SDL_PIXELFORMAT_RGB24,
         {10, 20, 30, 200, 100, 50, 10, 20, 30},
         SDL_Color{10, 20, 30, 255},
         {10, 20, 30, 0, 200, 100, 50, 255, 10, 20, 30, 0}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(lf_test::RowLabel(i, c.label));
        // Two rows, the second a copy of the first: the rows of three-byte pixels are padded to a pitch
        // of a multiple of four.
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
            SDL_CreateRGBSurfaceWithFormat(0, 3, 2, SDL_BITSPERPIXEL(c.format), c.format), SDL_FreeSurface);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        if (surface->format->palette != nullptr)
            SDL_SetPaletteColors(surface->format->palette, kPalette, 0, 3);
        if (c.key)
            SDL_SetColorKey(surface.get(), SDL_TRUE,
                            SDL_MapRGB(surface->format, c.key->r, c.key->g, c.key->b));
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
        for (int row = 0; row < 2; ++row)
            std::memcpy(pixels + row * surface->pitch, c.bytes.data(), c.bytes.size());

        const std::optional<Image> image = ImageFromSurface(surface.get());
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        Pixels both = c.rgba;
        both.insert(both.end(), c.rgba.begin(), c.rgba.end());
        EXPECT_EQ(image->rgba, both);
    }
}

}  // namespace
}  // namespace lf
