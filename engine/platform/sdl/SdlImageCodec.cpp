// Image decoding through SDL_image from memory, converted to RGBA8 rows top to bottom.
#include "SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace lf {
namespace {

// Beyond any picture the game draws and any texture a device holds; a file that states more is refused
// before its pixels are allocated (100,000 x 100,000 would be 40 GB).
constexpr std::uint32_t kLargestSide = 8192;

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// The width and height a PNG or JPEG file states in its header; nullopt for other files or no header.
std::optional<std::pair<std::uint32_t, std::uint32_t>> StatedSize(std::string_view bytes) {
    if (bytes.size() >= 24 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n" && bytes.substr(12, 4) == "IHDR")
        return std::pair(BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
    if (bytes.size() < 4 || BigEndian(bytes, 0, 2) != 0xFFD8) return std::nullopt;
    // JPEG segments up to the first start-of-frame (C0..CF but for DHT C4, JPG C8 and DAC CC).
    for (std::size_t at = 2; at + 9 <= bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return std::pair(BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2));
        at += 2 + BigEndian(bytes, at + 2, 2);
    }
    return std::nullopt;
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlImageCodec::~SdlImageCodec() = default;  // IMG_Quit would break other users in the process

std::optional<Image> SdlImageCodec::decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;
    if (auto size = StatedSize(bytes); size && (size->first > kLargestSide || size->second > kLargestSide))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return std::nullopt;
    std::optional<Image> image = ImageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    return image;
}

std::optional<Image> ImageFromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    Image image;
    image.width = surface->w;
    image.height = surface->h;
    // Most pictures only change their pixel format: converted straight into the image's rows, without
    // a surface in between (a browser's launch waited for that copy). SDL_ConvertSurfaceFormat does
    // the rest, a palette's transparent colour key among them.
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface)) {
        image.rgba.resize(size_t(surface->w) * size_t(surface->h) * 4);
        SDL_LockSurface(surface);
        const int converted =
            SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), surface->w * 4);
        SDL_UnlockSurface(surface);
        if (converted != 0 || !image.valid()) return std::nullopt;
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    image.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!image.valid()) return std::nullopt;
    return image;
}

}  // namespace lf
