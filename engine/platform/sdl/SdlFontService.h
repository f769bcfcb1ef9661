// Text measuring and rendering with SDL_ttf; needs no window. Open fonts are cached by path and size.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Platform.h"

typedef struct _TTF_Font TTF_Font;

namespace lf {

class SdlFontService : public FontService {
public:
    SdlFontService();
    ~SdlFontService() override;
    std::optional<float> lineWidth(const std::string& fontPath, int size, std::string_view text) override;
    std::optional<float> lineHeight(const std::string& fontPath, int size) override;
    std::optional<Image> renderLine(const std::string& fontPath, int size, std::string_view text) override;
    std::string fontProblem(const std::string& fontPath) override;

private:
    TTF_Font* font(const std::string& path, int size);
    bool ready_ = false;
    // Font files by path; the open fonts read from these bytes until the destructor closes them.
    std::map<std::string, std::string> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::pair<std::string, int>> failed_;
    std::map<std::string, std::string> problems_;  // why a file that is there is no font
};

}  // namespace lf
