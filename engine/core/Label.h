// Text labels drawn with a TrueType font. The content size is measured with the real font (through the
// platform's FontService) even when nothing is drawn; the texture is made only when a renderer draws.
#pragma once

#include <string>

#include "Node.h"
#include "Renderer.h"
#include "Texture2D.h"

namespace lf {

enum class TextAlignment { LEFT, CENTER, RIGHT };
enum class VerticalTextAlignment { TOP, CENTER, BOTTOM };

class LabelTTF : public Node {
public:
    // fontFile "" = the default font (NanumGothic). A font that cannot be found or opened gets one log
    // line naming it (per label, and per later font change) and the default font is used instead. dimensions
    // (0, 0) = one box fitted to the text; a width > 0 wraps lines at that width; a height > 0 fixes the box
    // height.
    static LabelTTF* create(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions = Size(), TextAlignment alignment = TextAlignment::LEFT,
                            VerticalTextAlignment verticalAlignment = VerticalTextAlignment::TOP);
    static LabelTTF* create();
    LabelTTF();
    ~LabelTTF() override;
    bool initWithString(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions = Size(), TextAlignment alignment = TextAlignment::LEFT,
                        VerticalTextAlignment verticalAlignment = VerticalTextAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return alignment_; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return verticalAlignment_; }
    // The lines after wrapping (what is drawn, one entry per row).
    const std::vector<std::string>& getLines() const { return lines_; }
    // Full path of the font actually used ("" when no font could be opened).
    const std::string& getFontPath() const { return fontPath_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer* renderer) override;

    // Full path of the default font.
    static std::string defaultFontPath();
    // The resource name of the default font, NanumGothic; where no resource root has it, the system's
    // copy (Debian's fonts-nanum) serves, silently.
    static constexpr const char* kDefaultFontName = "nanum.ttf";
    static constexpr const char* kSystemFontPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

private:
    void relayout();
    void resolveFont();

    std::string text_;
    std::string fontName_;
    std::string fontPath_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::LEFT;
    VerticalTextAlignment verticalAlignment_ = VerticalTextAlignment::TOP;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    float lineHeight_ = 0;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Texture2D* texture_ = nullptr;  // retained; rebuilt after a change, on draw
    bool textureDirty_ = true;
};

}  // namespace lf
