// Text measuring and rendering through SDL_ttf, with open fonts cached by path and size. A font file
// is read into memory once and shared by its sizes, so FreeType does not go back to the file for
// every glyph it renders.
#include "SdlFontService.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "SdlImageCodec.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace lf {

SdlFontService::SdlFontService() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log(LogLevel::Error, "SdlFontService: TTF_Init failed: %s", TTF_GetError());
}

SdlFontService::~SdlFontService() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* SdlFontService::font(const std::string& path, int size) {
    if (!ready_ || path.empty() || size <= 0) return nullptr;
    auto key = std::make_pair(path, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (failed_.count(key)) return nullptr;
    auto file = files_.find(path);
    if (file == files_.end()) {
        file = files_.emplace(path, ReadWholeFile(path).value_or(std::string())).first;
    }
    SDL_RWops* rw =
        file->second.empty() ? nullptr : SDL_RWFromConstMem(file->second.data(), int(file->second.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, /*freesrc=*/1, size) : nullptr;
    if (!f) {
        failed_.insert(key);
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

std::optional<float> SdlFontService::lineWidth(const std::string& path, int size, std::string_view text) {
    TTF_Font* f = font(path, size);
    if (!f) return std::nullopt;
    if (text.empty()) return 0.0f;
    std::string s(text);  // SDL_ttf wants a terminated string
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return std::nullopt;
    return float(w);
}

std::optional<float> SdlFontService::lineHeight(const std::string& path, int size) {
    TTF_Font* f = font(path, size);
    if (!f) return std::nullopt;
    return float(TTF_FontLineSkip(f));
}

std::optional<Image> SdlFontService::renderLine(const std::string& path, int size, std::string_view text) {
    TTF_Font* f = font(path, size);
    if (!f || text.empty()) return std::nullopt;
    std::string s(text);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return std::nullopt;
    std::optional<Image> image = ImageFromSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return image;
}

}  // namespace lf
