// The launch floor: SDL's video, the game's renderer, one frame.
#include "engine/platform/sdl/LaunchFloor.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/sdl/PngEncode.h"

namespace lf {
namespace {

// 1280 * 720 * 4 = 3,686,400 bytes. Both the reader and the writer of raw pictures size their
// buffers by it, so a file made by ToRawPicture has exactly the length RunLaunchFloor accepts.
constexpr std::size_t kPictureBytes = std::size_t(kLaunchFloorWidth) * kLaunchFloorHeight * 4;

// fclose flushes what fwrite buffered, so a full disk may show only there. It stands first in the
// last test so that the file is closed even when fwrite fell short.
bool WriteAll(const char* path, const void* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int RunLaunchFloor(const LaunchFloorOptions& options) {
    if (!options.window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL leaves batching off by default when a particular render driver is asked for, as is done
    // below, so it is turned on by hint before the renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "launch_floor: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.window ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* sdlWindow = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             kLaunchFloorWidth, kLaunchFloorHeight, flags);
    // -1 lets SDL choose a driver that supports the flags, should none be called "opengl".
    int driver = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) driver = i;
    }
    // Without a window the renderer stays null too, so the one check below reports either failure.
    SDL_Renderer* renderer = sdlWindow
                                 ? SDL_CreateRenderer(sdlWindow, driver,
                                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                          (options.window ? SDL_RENDERER_PRESENTVSYNC : 0))
                                 : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "launch_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (options.texture || options.picture != nullptr) {
        // The flat picture has 200 in every byte, alpha included, so blending it over the black
        // frame gives about 200 * 200 / 255 = 157 per colour.
        std::vector<unsigned char> pixels(kPictureBytes, 200);
        if (options.picture != nullptr) {
            std::FILE* file = std::fopen(options.picture, "rb");
            // The length must match exactly: a short file fails in fread, and a longer one still
            // has a byte where EOF is expected.
            const bool read = file != nullptr &&
                              std::fread(pixels.data(), 1, pixels.size(), file) == pixels.size() &&
                              std::fgetc(file) == EOF;
            if (file != nullptr) std::fclose(file);
            if (!read) {
                std::fprintf(stderr, "launch_floor: %s is not a %dx%d RGBA picture\n", options.picture,
                             kLaunchFloorWidth, kLaunchFloorHeight);
                return 1;
            }
        }
        // On a little-endian machine this format lies in memory as R, G, B, A, the byte order of
        // the raw rows.
        SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                                 kLaunchFloorWidth, kLaunchFloorHeight);
        SDL_UpdateTexture(picture, nullptr, pixels.data(), kLaunchFloorWidth * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    }
    if (options.window) SDL_RenderPresent(renderer);
    int ok = 0;
    if (options.png != nullptr) {
        int width = 0, height = 0;
        // The output is measured in pixels, which a high-DPI display can make larger than the
        // window: at scale 2 the buffer holds 2560 * 1440 * 4 bytes.
        SDL_GetRendererOutputSize(renderer, &width, &height);
        std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
        // Encoded as the player encodes its pictures.
        std::string png;
        ok = EncodePng(width, height, pixels.data(), png) && WriteAll(options.png, png.data(), png.size())
                 ? 0
                 : 1;
    }
    // Destroying the renderer also frees its textures, the picture among them, and it goes before
    // the window it draws to.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
    return ok;
}

// A failed load carries a null through the conversion and the size check to the one message at the
// end; SDL_FreeSurface accepts null.
int ToRawPicture(const char* image, const char* raw) {
    SDL_Surface* loaded = IMG_Load(image);
    SDL_Surface* rgba =
        loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    bool ok = rgba != nullptr && rgba->w == kLaunchFloorWidth && rgba->h == kLaunchFloorHeight;
    if (ok) {
        std::vector<unsigned char> rows(kPictureBytes);
        // Rows are copied one at a time because a surface's pitch may exceed width * 4, while the
        // raw file has no padding.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&rows[std::size_t(y) * kLaunchFloorWidth * 4],
                        static_cast<const unsigned char*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                        std::size_t(kLaunchFloorWidth) * 4);
        ok = WriteAll(raw, rows.data(), rows.size());
    }
    SDL_FreeSurface(rgba);
    if (!ok) std::fprintf(stderr, "launch_floor: cannot make %s from %s\n", raw, image);
    return ok ? 0 : 1;
}

}  // namespace lf
