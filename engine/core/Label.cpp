// TTF labels: line breaking and measuring with the platform's font service; the texture is composed
// from rendered lines only when a renderer draws the label.
#include "Label.h"

#include <algorithm>
#include <cmath>

#include "FileUtils.h"
#include "Log.h"
#include "Platform.h"

namespace lf {
namespace {

// Breaks a label's text into lines, measures them and draws them as one textured quad. Changes of
// text, font, size or dimensions run relayout, after resolveFont where the font is concerned,
// which refills the lines, their widths and the content size. Alignment changes only mark the
// texture as dirty. draw composes the texture again when it is marked and otherwise reuses it.
// Without a font service nothing is drawn, and the size is zero except where dimensions are given.
FontService* fonts() {
    return Platform::current() ? Platform::current()->fontService() : nullptr;
}

// Length of the UTF-8 sequence starting with `lead` (1 for stray bytes, so nothing is skipped wrongly).
size_t utf8Length(unsigned char lead) {
    // Korean syllables start with 0xEA to 0xED and take 3 bytes. Continuation bytes and those from
    // 0xF8 up count as 1.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

float widthOf(const std::string& font, int size, std::string_view text) {
    FontService* service = fonts();
    if (!service || text.empty()) return 0;
    // Text that cannot be measured has width 0, so wrapParagraph does not break it.
    return service->lineWidth(font, size, text).value_or(0);
}

// Breaks one paragraph into lines no wider than maxWidth: at spaces where possible, otherwise between
// characters (Korean text often has long runs without spaces).
void wrapParagraph(const std::string& font, int size, const std::string& text, float maxWidth,
                   std::vector<std::string>& out) {
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        // Cut to what is left, in case the text ends in the middle of a character.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string candidate = line + text.substr(i, n);
        // An empty line takes its first character however narrow the box is; otherwise the loop
        // would add empty lines without end.
        if (line.empty() || widthOf(font, size, candidate) <= maxWidth) {
            line = std::move(candidate);
            i += n;
            continue;
        }
        size_t space = line.rfind(' ');
        if (text[i] == ' ') {
            out.push_back(line);
            line.clear();
            ++i;  // the space that ends the line is not drawn
        } else if (space != std::string::npos && space > 0) {
            // Only the part after the space stays, and `i` does not move, so the same character is
            // tried again. With room for four characters, "ab cd" overflows at "d": "ab" is put
            // out, "c" stays, and "d" then makes "cd". A space at the very start is no place to
            // break, as it would give an empty line.
            out.push_back(line.substr(0, space));
            line = line.substr(space + 1);
        } else {
            out.push_back(line);
            line.clear();
        }
    }
    // Runs for an empty paragraph too, so a blank line in the text keeps its height.
    out.push_back(line);
}

}  // namespace

std::string LabelTTF::defaultFontPath() {
    if (FileUtils::getInstance()->isFileExist(kDefaultFontName))
        return FileUtils::getInstance()->fullPathForFilename(kDefaultFontName);
    return kSystemFontPath;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize,
                           const Size& dimensions, TextAlignment alignment, VerticalTextAlignment vertical) {
    auto* label = new LabelTTF();
    label->initWithString(text, fontFile, fontSize, dimensions, alignment, vertical);
    label->autorelease();
    return label;
}

LabelTTF* LabelTTF::create() {
    return create("", "", 12);
}

LabelTTF::LabelTTF() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelTTF::~LabelTTF() {
    // Gives back the reference that draw took with retain.
    if (texture_) texture_->release();
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions, TextAlignment alignment,
                              VerticalTextAlignment vertical) {
    text_ = text;
    fontName_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    verticalAlignment_ = vertical;
    resolveFont();
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Setting the same text again costs one comparison and keeps the texture.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontFile) {
    fontName_ = fontFile;
    resolveFont();
    relayout();
}

void LabelTTF::setFontSize(float size) {
    fontSize_ = size;
    // A font is judged usable at a given size, so a new size needs a new check.
    resolveFont();
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    // Alignment moves lines inside the box but changes neither the breaks nor the size, so no
    // relayout is needed.
    textureDirty_ = true;
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    verticalAlignment_ = alignment;
    textureDirty_ = true;
}

void LabelTTF::resolveFont() {
    // Rounded to a whole size of at least 1: 11.5 gives 12 and 0.3 gives 1. relayout and draw
    // repeat this formula, and the three must agree, or lines would be placed by widths measured
    // at another size.
    const int size = std::max(1, int(std::lround(fontSize_)));
    FontService* service = fonts();
    auto usable = [&](const std::string& path) {
        return service && service->lineHeight(path, size).has_value();
    };
    // A file that is there but is no font says why.
    auto problem = [&](const std::string& path) {
        const std::string why = service ? service->fontProblem(path) : std::string();
        return why.empty() ? why : " (" + why + ")";
    };
    if (!fontName_.empty()) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(fontName_);
        if (usable(path)) {
            fontPath_ = path;
            return;
        }
        // The bundled name stands for NanumGothic itself; without the file the system copy serves.
        const std::string why = problem(path);
        if (fontName_ != kDefaultFontName || !why.empty())
            Log(LogLevel::Warning, "LabelTTF: cannot open font %s%s, using the default font",
                fontName_.c_str(), why.c_str());
    }
    fontPath_ = defaultFontPath();
    if (!usable(fontPath_)) {
        Log(LogLevel::Warning, "LabelTTF: cannot open font %s%s", fontPath_.c_str(),
            problem(fontPath_).c_str());
        // An empty path marks a label without a font: relayout then neither wraps nor measures,
        // and draw returns early.
        fontPath_.clear();
    }
}

void LabelTTF::relayout() {
    lines_.clear();
    lineWidths_.clear();
    textureDirty_ = true;
    const int size = std::max(1, int(std::lround(fontSize_)));
    FontService* service = fonts();
    lineHeight_ = (service && !fontPath_.empty()) ? service->lineHeight(fontPath_, size).value_or(0) : 0;

    size_t start = 0;
    while (true) {
        size_t end = text_.find('\n', start);
        std::string paragraph =
            text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Drops the carriage return of a Windows line ending.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (dimensions_.width > 0 && !fontPath_.empty())
            wrapParagraph(fontPath_, size, paragraph, dimensions_.width, lines_);
        else
            lines_.push_back(paragraph);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float widest = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(fontPath_.empty() ? 0 : widthOf(fontPath_, size, line));
        widest = std::max(widest, lineWidths_.back());
    }
    if (text_.empty()) widest = 0;
    // Rounded up so the last partial pixel column is kept: 40.2 gives 41. Empty text still has one
    // empty entry in `lines_`, so its height is set to 0 here.
    Size content(std::ceil(widest), text_.empty() ? 0 : lineHeight_ * float(lines_.size()));
    if (dimensions_.width > 0) content.width = dimensions_.width;
    if (dimensions_.height > 0) content.height = dimensions_.height;
    setContentSize(content);
}

void LabelTTF::draw(Renderer* renderer) {
    const Size& box = getContentSize();
    FontService* service = fonts();
    // Returns before the dirty mark is cleared, so the texture is still composed once drawing
    // becomes possible.
    if (!service || fontPath_.empty() || box.width < 1 || box.height < 1) return;
    if (textureDirty_) {
        // Cleared before the work, so a texture that cannot be created is not tried again on each
        // draw, only after the next change.
        textureDirty_ = false;
        if (texture_) texture_->release();
        texture_ = nullptr;
        const int size = std::max(1, int(std::lround(fontSize_)));
        Image canvas;
        canvas.width = int(std::ceil(box.width));
        canvas.height = int(std::ceil(box.height));
        canvas.rgba.assign(size_t(canvas.width) * size_t(canvas.height) * 4, 0);
        const float textHeight = lineHeight_ * float(lines_.size());
        float top = 0;
        // Negative when the text is taller than the box: 36 in a box of 20 starts at -8, and the
        // clipping below cuts 8 from the top and 8 from the bottom.
        if (verticalAlignment_ == VerticalTextAlignment::CENTER) top = (box.height - textHeight) / 2;
        if (verticalAlignment_ == VerticalTextAlignment::BOTTOM) top = box.height - textHeight;
        for (size_t i = 0; i < lines_.size(); ++i) {
            std::optional<Image> line = service->renderLine(fontPath_, size, lines_[i]);
            // A line without an image leaves its row blank; the others keep their places, since
            // each is placed by its index.
            if (!line || !line->valid()) continue;
            float left = 0;
            if (alignment_ == TextAlignment::CENTER) left = (box.width - lineWidths_[i]) / 2;
            if (alignment_ == TextAlignment::RIGHT) left = box.width - lineWidths_[i];
            const int x0 = int(std::lround(left)), y0 = int(std::lround(top + lineHeight_ * float(i)));
            // Copy with clipping to the canvas: a box smaller than the text cuts it off.
            for (int y = 0; y < line->height; ++y) {
                const int cy = y0 + y;
                if (cy < 0 || cy >= canvas.height) continue;
                for (int x = 0; x < line->width; ++x) {
                    const int cx = x0 + x;
                    if (cx < 0 || cx >= canvas.width) continue;
                    const uint8_t* src = &line->rgba[(size_t(y) * size_t(line->width) + size_t(x)) * 4];
                    uint8_t* dst = &canvas.rgba[(size_t(cy) * size_t(canvas.width) + size_t(cx)) * 4];
                    // Where line images overlap, the more opaque pixel stays, so the transparent
                    // edge of one line cannot erase the letters of another.
                    if (src[3] > dst[3]) std::copy(src, src + 4, dst);
                }
            }
        }
        texture_ = Texture2D::create(std::move(canvas));
        if (texture_) texture_->retain();
    }
    if (!texture_) return;
    TextureHandle* handle = texture_->getHandle(renderer);
    if (!handle) return;
    const Color3B& c = getColor();
    // Colour and opacity are read on each draw and travel with the vertices, so a change of either
    // needs no new texture.
    const Color4B color{c.r, c.g, c.b, getOpacity()};
    const float w = box.width, h = box.height;
    // The canvas stores its top row first while y points up, so the bottom corners take texture
    // coordinate 1 and the top ones 0.
    const Vertex quad[4] = {{Vec2(0, 0), color, Vec2(0, 1)},
                            {Vec2(w, 0), color, Vec2(1, 1)},
                            {Vec2(w, h), color, Vec2(1, 0)},
                            {Vec2(0, h), color, Vec2(0, 0)}};
    renderer->drawQuad(handle, quad, blend_);
}

}  // namespace lf
