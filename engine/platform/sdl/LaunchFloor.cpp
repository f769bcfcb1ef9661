// The launch floor: SDL's video, the game's renderer, one frame.
#include "engine/platform/sdl/LaunchFloor.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace lf {

int RunLaunchFloor(const LaunchFloorOptions& options) {
    if (!options.window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "launch_floor: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.window ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* sdlWindow =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
    int driver = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) driver = i;
    }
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
    if (options.texture) {
        std::vector<unsigned char> grey(size_t(1280) * 720 * 4, 200);
        SDL_Texture* picture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1280, 720);
        SDL_UpdateTexture(picture, nullptr, grey.data(), 1280 * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    }
    if (options.window) SDL_RenderPresent(renderer);
    int ok = 0;
    if (options.png != nullptr) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        ok = surface != nullptr && IMG_SavePNG(surface, options.png) == 0 ? 0 : 1;
        SDL_FreeSurface(surface);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
    return ok;
}

}  // namespace lf
