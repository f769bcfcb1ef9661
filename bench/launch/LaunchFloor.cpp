// The least a launch can do: start SDL's video, open the window (hidden headless, shown in a window),
// make the renderer the game makes (OpenGL, accelerated, render targets), clear one frame, present it in
// a window, and read it back and write it as a PNG, as the player does for its first frame's picture.
//
// With --texture it also draws one window-sized picture first, which is what drawing anything at all
// costs the software rasteriser (it compiles the shaders of textured drawing on first use).
//
//     launch_floor [--window] [--texture] [--png FILE]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    bool window = false;
    bool texture = false;
    const char* png = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            window = true;
        } else if (std::strcmp(argv[i], "--texture") == 0) {
            texture = true;
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else {
            std::fprintf(stderr, "usage: launch_floor [--window] [--texture] [--png FILE]\n");
            return 2;
        }
    }
    if (!window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "launch_floor: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (window ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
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
                                                          (window ? SDL_RENDERER_PRESENTVSYNC : 0))
                                 : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "launch_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        std::vector<unsigned char> grey(size_t(1280) * 720 * 4, 200);
        SDL_Texture* picture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1280, 720);
        SDL_UpdateTexture(picture, nullptr, grey.data(), 1280 * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    }
    if (window) SDL_RenderPresent(renderer);
    int ok = 0;
    if (png != nullptr) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        ok = surface != nullptr && IMG_SavePNG(surface, png) == 0 ? 0 : 1;
        SDL_FreeSurface(surface);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
    return ok;
}
