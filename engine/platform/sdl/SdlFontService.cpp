// Text measuring and rendering through SDL_ttf, with open fonts cached by path and size. A font file
// is read into memory once and shared by its sizes, so FreeType does not go back to the file for
// every glyph it renders.
#include "SdlFontService.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "SdlImageCodec.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace lf {
namespace {

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// Whether the table directory of the font at `start` lists only tables that lie within the file.
bool TablesWithin(std::string_view bytes, std::size_t start) {
    if (start > bytes.size() || bytes.size() - start < 12) return false;
    const std::uint32_t tables = BigEndian(bytes, start + 4, 2);
    if (tables == 0 || (bytes.size() - start - 12) / 16 < tables) return false;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = start + 12 + 16 * std::size_t(i);
        const std::uint64_t end =
            std::uint64_t(BigEndian(bytes, record + 8, 4)) + BigEndian(bytes, record + 12, 4);
        if (end > bytes.size()) return false;
    }
    return true;
}

// What is wrong with a font file, judged by its header: SDL_ttf opens a font whose tables are cut off
// at the end, and then draws its text as nothing at all. Null for a whole TrueType or OpenType file or
// collection.
const char* FontFileProblem(std::string_view bytes) {
    if (bytes.empty()) return "the file is empty";
    const std::uint32_t tag = bytes.size() >= 4 ? BigEndian(bytes, 0, 4) : 0;
    constexpr std::uint32_t kTrueType = 0x00010000, kOpenType = 0x4F54544F /* OTTO */,
                            kApple = 0x74727565 /* true */, kCollection = 0x74746366 /* ttcf */;
    if (tag == kCollection) {
        const std::uint32_t fonts = bytes.size() >= 12 ? BigEndian(bytes, 8, 4) : 0;
        if (fonts == 0 || (bytes.size() - 12) / 4 < fonts) return "the file is cut short";
        for (std::uint32_t i = 0; i < fonts; ++i)
            if (!TablesWithin(bytes, BigEndian(bytes, 12 + 4 * std::size_t(i), 4)))
                return "the file is cut short";
        return nullptr;
    }
    if (tag != kTrueType && tag != kOpenType && tag != kApple) return "not a TrueType or OpenType font";
    return TablesWithin(bytes, 0) ? nullptr : "the file is cut short";
}

}  // namespace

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
        const std::uint64_t limit = ResourceSizeLimit(ResourceKind::Font);
        FileStatus status = FileStatus::Read;
        std::optional<std::string> bytes = ReadWholeFile(path, {.limit = limit}, &status);
        if (!bytes && status != FileStatus::Missing) problems_[path] = FileStatusText(status, limit);
        if (const char* problem = bytes ? FontFileProblem(*bytes) : nullptr) {
            problems_[path] = problem;
            bytes.reset();
        }
        file = files_.emplace(path, std::move(bytes).value_or("")).first;
    }
    SDL_RWops* rw =
        file->second.empty() ? nullptr : SDL_RWFromConstMem(file->second.data(), int(file->second.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, /*freesrc=*/1, size) : nullptr;
    if (!f) {
        if (rw != nullptr) problems_.emplace(path, TTF_GetError());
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

std::string SdlFontService::fontProblem(const std::string& path) {
    auto it = problems_.find(path);
    return it == problems_.end() ? std::string() : it->second;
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
