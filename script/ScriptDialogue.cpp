// The dialogue commands: words wrapped into rows of the line width, each row typed out from the left as
// a progress bar with its shadow beside it, text that does not fit carried over to a page shown after a
// touch, and the setters of the dialogue's look. Widths come from the real font at the dialogue size.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Platform.h"
#include "engine/core/ProgressTimer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "script/CScriptLayer.h"

namespace {

constexpr int kLineZ = 21;
constexpr int kShadowZ = 20;
constexpr int kWindowZ = 19;
const char* const kWindowName = "#11#";

std::string LineName(int index) {
    return "Line_" + std::to_string(index);
}
std::string ShadowName(int index) {
    return "Line_shadow_" + std::to_string(index);
}

// A one-line label in the dialogue font and size; autoreleased, so measuring leaves nothing behind.
lf::LabelTTF* MakeLabel(const std::string& text) {
    return lf::LabelTTF::create(text, g_strLinesFont, float(g_iLinesSize));
}

float TextWidth(const std::string& text) {
    return text.empty() ? 0 : MakeLabel(text)->getContentSize().width;
}

float TextHeight(const std::string& text) {
    return MakeLabel(text)->getContentSize().height;
}

// The low 8 bits of each of three integer arguments.
lf::Color3B ColorArgs(const ScriptEvent& event) {
    return {ScriptArgLow8(event, 1), ScriptArgLow8(event, 2), ScriptArgLow8(event, 3)};
}

// The y of the current row's left-middle point.
float CurrentRowY() {
    return g_pointLinesPosition.y - float(g_iLinesCount) * float(g_iLinesHeightSpace);
}

// The words of one dialogue event laid out on a page: the rows that fit, each ending with one space,
// and the text that goes on to the next page (words joined by single spaces), if any.
struct Page {
    std::vector<std::string> rows;
    std::optional<std::string> carried;
};

// Wraps word by word. A row is full when its text and the next word (the joining space left out)
// would be wider than the line width; `rowOffset` is the width already used on the first row.
Page WrapWords(std::span<const std::string> words, float rowOffset) {
    const float lineWidth = float(g_iLinesWidthSize);
    const float areaHeight = float(g_iLinesHeight);
    Page page;
    std::string row;
    float height = 0;  // of the finished rows, with the pitch between them
    bool overflow = false;
    // A row is kept on the page when the page stays below the text area height, and always when it is
    // the page's first row, so that carrying over makes progress even in a very low text area.
    auto heightWith = [&](const std::string& text) {
        const float rowHeight = TextHeight(text);
        return height == 0 ? rowHeight : height + float(g_iLinesHeightSpace) + rowHeight;
    };
    for (const std::string& word : words) {
        // An empty row at the start of a line takes its first word however wide: words are never split.
        const bool rowStarted = !row.empty() || rowOffset > 0;
        if (!overflow && rowStarted && TextWidth(row) + TextWidth(word) + rowOffset > lineWidth) {
            const float newHeight = heightWith(row + " ");
            if (newHeight < areaHeight || height == 0) {
                page.rows.push_back(row + " ");
                row.clear();
            } else {
                overflow = true;  // the rest is not measured: it all goes to the next page
            }
            rowOffset = 0;
            height = newHeight;
        }
        if (!row.empty()) row += ' ';
        row += word;
    }
    if (overflow) {
        page.carried = row;
    } else if (!row.empty()) {
        // The last row passed the same word-by-word width test as the others, so only its height decides.
        if (heightWith(row + " ") < areaHeight || height == 0) {
            page.rows.push_back(row + " ");
        } else {
            page.carried = row;
        }
    }
    return page;
}

// Splits at every space: the carried text becomes the words of a new page.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1) {
        words.push_back(text.substr(start, space - start));
    }
    words.push_back(text.substr(start));
    return words;
}

// The widest picture a row is rendered to: any texture a device holds, and more than a screen shows.
constexpr float kWidestRowPicture = 8192;

// The rendered text of a row as white glyphs (nodes tint it), shared by the row's piece and shadow. It is
// rendered when one of them is first drawn, so a run without a window renders no dialogue, and up to
// kWidestRowPicture: a row of one megabyte-long word would otherwise take gigabytes.
class RowPicture : public lf::Ref {
public:
    RowPicture(std::string text, std::string fontPath, int size)
        : text_(std::move(text)), fontPath_(std::move(fontPath)), size_(size) {}
    ~RowPicture() override {
        if (texture_) texture_->release();
    }
    const std::string& text() const { return text_; }
    // Null when the font cannot render the row.
    lf::Texture2D* texture() {
        if (rendered_) return texture_;
        rendered_ = true;
        lf::Platform* platform = lf::Platform::current();
        lf::FontService* fonts = platform ? platform->fontService() : nullptr;
        if (!fonts || fontPath_.empty() || text_.empty()) return nullptr;
        auto image = fonts->renderLine(fontPath_, size_, FittingPrefix(*fonts));
        texture_ = image ? lf::Texture2D::create(std::move(*image)) : nullptr;
        if (texture_) texture_->retain();
        return texture_;
    }

private:
    // The longest start of the text, cut between characters, that renders no wider than the widest
    // picture: the whole text for every row a page lays out from words of ordinary length.
    std::string_view FittingPrefix(lf::FontService& fonts) const {
        const std::string_view text = text_;
        auto fits = [&](std::size_t bytes) {
            return fonts.lineWidth(fontPath_, size_, text.substr(0, bytes)).value_or(0) <= kWidestRowPicture;
        };
        if (fits(text.size())) return text;
        std::size_t low = 0, high = text.size();  // fits(low), !fits(high)
        while (high - low > 1) {
            std::size_t middle = low + (high - low) / 2;
            while (middle > low && (static_cast<unsigned char>(text[middle]) & 0xC0) == 0x80) --middle;
            if (middle == low) break;
            (fits(middle) ? low : high) = middle;
        }
        return text.substr(0, low);
    }

    std::string text_;
    std::string fontPath_;
    int size_;
    bool rendered_ = false;
    lf::Texture2D* texture_ = nullptr;  // retained
};

// A row piece or its shadow. The bar draws its sprite with the sprite's own colour and opacity, so the
// tint and the fades of the window commands are passed on to it.
class LinePiece : public lf::ProgressTimer {
public:
    LinePiece(RowPicture* picture, const lf::Vec2& position) : picture_(picture), slideEndX_(position.x) {
        picture_->retain();
        setPosition(position);
    }
    ~LinePiece() override { picture_->release(); }
    const std::string& text() const { return picture_->text(); }
    void setOpacity(std::uint8_t opacity) override {
        ProgressTimer::setOpacity(opacity);
        if (getSprite()) getSprite()->setOpacity(opacity);
    }
    void setColor(const lf::Color3B& color) override {
        ProgressTimer::setColor(color);
        if (getSprite()) getSprite()->setColor(color);
    }
    void draw(lf::Renderer* renderer) override {
        lf::Sprite* sprite = getSprite();
        if (sprite && !sprite->getTexture() && picture_->texture()) sprite->setTexture(picture_->texture());
        ProgressTimer::draw(renderer);
    }
    // Slides left by `distance` after `delay`, over `duration`. It heads for where all its slides together
    // take it, replacing a slide still under way (in continuous run the next piece of the row starts
    // before this one is done), so the row always ends where its alignment puts it.
    void slideLeft(float delay, float duration, float distance) {
        slideEndX_ -= distance;
        stopActionByTag(kSlideTag);
        lf::Action* slide = lf::Sequence::create(
            lf::DelayTime::create(delay), lf::MoveTo::create(duration, lf::Vec2(slideEndX_, getPositionY())));
        slide->setTag(kSlideTag);
        runAction(slide);
    }

protected:
    // A picture cut short is revealed at the pace of the whole row.
    float shownFraction() const override {
        const lf::Sprite* sprite = getSprite();
        const float drawn = sprite ? sprite->getContentSize().width : 0;
        const float whole = getContentSize().width;
        const float fraction = ProgressTimer::shownFraction();
        return drawn > 0 && whole > drawn ? std::min(1.0f, fraction * whole / drawn) : fraction;
    }

private:
    static constexpr int kSlideTag = 1;
    RowPicture* picture_;  // retained
    float slideEndX_;      // x once every slide has run
};

// The text revealed from the left after `delay`, over `duration`; sized as measured, which is what
// typing, alignment and the cursor go by.
LinePiece* MakePiece(lf::LabelTTF* label, RowPicture* picture, const lf::Color3B& color,
                     const lf::Vec2& position, float delay, float duration) {
    auto* piece = new LinePiece(picture, position);
    piece->autorelease();
    piece->setSprite(lf::Sprite::create());
    piece->setContentSize(label->getContentSize());
    piece->setColor(color);
    piece->setAnchorPoint(lf::Vec2(0, 0.5f));
    piece->setPercentage(0);
    piece->runAction(
        lf::Sequence::create(lf::DelayTime::create(delay), lf::ProgressTo::create(duration, 100)));
    return piece;
}

// Every piece and shadow numbered below g_iLCount that still exists, in number order.
template <class Fn>
void ForEachLinePiece(CScriptLayer& layer, Fn fn) {
    for (int i = 0; i < g_iLCount; ++i) {
        if (lf::Node* piece = layer.GetNode(LineName(i))) fn(piece);
        if (lf::Node* shadow = layer.GetNode(ShadowName(i))) fn(shadow);
    }
}

// Lays the words out from the current row on, shows them and carries what does not fit to a new page;
// returns the total typing time.
float ShowDialogue(CScriptLayer& layer, const ScriptEvent& event, bool timed, float rowOffset) {
    const Page page = WrapWords(std::span(event).subspan(1), rowOffset);
    const float lineWidth = float(g_iLinesWidthSize);
    float delay = 0;  // when the next row starts typing
    for (size_t r = 0; r < page.rows.size(); ++r) {
        lf::LabelTTF* label = MakeLabel(page.rows[r]);
        const float width = label->getContentSize().width;
        // A row as wide as the line takes g_fLinesSpeed seconds; an odd speed or width never makes a
        // negative or endless typing time.
        float duration = timed && lineWidth > 0 ? g_fLinesSpeed * width / lineWidth : 0;
        if (!(duration > 0)) duration = 0;
        // Centre and right alignment slide the row left while it types, so it stays centred on (or ends
        // at) the row's x; the earlier pieces of the same row slide with it.
        const float slide = width * g_fLinesAnchorPoint;
        const float y = CurrentRowY();
        float x = g_pointLinesPosition.x;
        if (r == 0) x += rowOffset * (1 - g_fLinesAnchorPoint);
        if (slide != 0) {
            for (int i = g_iLCount - 1; i >= 0; --i) {
                auto* piece = dynamic_cast<LinePiece*>(layer.GetNode(LineName(i)));
                auto* shadow = dynamic_cast<LinePiece*>(layer.GetNode(ShadowName(i)));
                if (!piece || !shadow) continue;
                if (piece->getPositionY() != y) break;
                piece->slideLeft(delay, duration, slide);
                shadow->slideLeft(delay, duration, slide);
            }
        }
        auto* picture = new RowPicture(label->getString(), label->getFontPath(), g_iLinesSize);
        picture->autorelease();
        const lf::Vec2 at(x, y);
        LinePiece* piece = MakePiece(label, picture, g_ccc3LinesColor, at, delay, duration);
        LinePiece* shadow = MakePiece(label, picture, g_ccc3LInesShadowColor, at + g_pointLinesShadowPosition,
                                      delay, duration);
        if (slide != 0) {
            piece->slideLeft(delay, duration, slide);
            shadow->slideLeft(delay, duration, slide);
        }
        layer.AddNode(LineName(g_iLCount), piece, kLineZ);
        layer.AddNode(ShadowName(g_iLCount), shadow, kShadowZ);
        delay += duration;
        ++g_iLCount;
        if (r + 1 < page.rows.size()) ++g_iLinesCount;
    }
    if (page.carried) {
        // The rest becomes a new page after a touch; this event leaves the queue once it has run.
        ScriptEvent next{"대사"};
        for (std::string& word : SplitAtSpaces(*page.carried)) next.push_back(std::move(word));
        g_listEventList.push_front(std::move(next));
        g_listEventList.push_front(ScriptEvent{"대기"});
    }
    return delay;
}

float FadeWindow(CScriptLayer& layer, const ScriptEvent& event, bool timed, std::uint8_t opacity) {
    const float seconds = ScriptArgSeconds(event, 1, timed);
    auto fade = [seconds, opacity](lf::Node* node) { node->runAction(lf::FadeTo::create(seconds, opacity)); };
    if (lf::Node* window = layer.GetNode(kWindowName)) fade(window);
    ForEachLinePiece(layer, fade);
    g_byWindowOpacity = opacity;
    return seconds;
}

}  // namespace

std::string CScriptLayer::GetLinePieceText(const lf::Node* node) {
    const auto* piece = dynamic_cast<const LinePiece*>(node);
    return piece ? piece->text() : std::string();
}

float CScriptLayer::OnLines(const ScriptEvent& event, bool timed) {
    OnLinesErase(event, timed);
    if (event.size() < 2) return 0;
    return ShowDialogue(*this, event, timed, 0);
}

float CScriptLayer::OnLinesContinue(const ScriptEvent& event, bool timed) {
    if (event.size() < 2) return 0;
    // The width already used on the current row: its pieces, walking back until another row shows.
    const float y = CurrentRowY();
    float used = 0;
    for (int i = g_iLCount - 1; i >= 0; --i) {
        lf::Node* piece = GetNode(LineName(i));
        if (!piece) continue;
        if (piece->getPositionY() != y) break;
        used += piece->getContentSize().width;
    }
    return ShowDialogue(*this, event, timed, used);
}

float CScriptLayer::OnLinesErase(const ScriptEvent& /*event*/, bool /*timed*/) {
    for (int i = 0; i < g_iLCount; ++i) {
        DelNode(LineName(i), true);
        DelNode(ShadowName(i), true);
    }
    g_iLCount = 0;
    g_iLinesCount = 0;
    return 0;
}

float CScriptLayer::OnLinesHide(const ScriptEvent& event, bool timed) {
    const float seconds = ScriptArgSeconds(event, 1, timed);
    ForEachLinePiece(*this, [seconds](lf::Node* node) { node->runAction(lf::FadeTo::create(seconds, 0)); });
    return seconds;
}

float CScriptLayer::OnWindowShow(const ScriptEvent& event, bool timed) {
    return FadeWindow(*this, event, timed, 255);
}
float CScriptLayer::OnWindowHide(const ScriptEvent& event, bool timed) {
    return FadeWindow(*this, event, timed, 0);
}

float CScriptLayer::OnWindowSkin(const ScriptEvent& event, bool /*timed*/) {
    DelNode(kWindowName, true);
    const std::string& file = ScriptArgText(event, 1);
    if (file.empty()) return 0;
    // The window image is named directly: it is a skin, not a substitutable story resource.
    lf::Sprite* window = lf::Sprite::create(file);
    if (!window) return 0;
    window->setAnchorPoint(lf::Vec2(0, 0));
    window->setPosition(0, 0);
    window->setOpacity(g_byWindowOpacity);
    AddNode(kWindowName, window, kWindowZ);
    return 0;
}

float CScriptLayer::OnLinesNewRow(const ScriptEvent& /*event*/, bool /*timed*/) {
    ++g_iLinesCount;
    return 0;
}

float CScriptLayer::OnLinesWidth(const ScriptEvent& event, bool /*timed*/) {
    g_iLinesWidthSize = ScriptArgInt(event, 1);
    return 0;
}

float CScriptLayer::OnLinesHeight(const ScriptEvent& event, bool /*timed*/) {
    g_iLinesHeight = ScriptArgInt(event, 1);
    return 0;
}

float CScriptLayer::OnLinesRowPitch(const ScriptEvent& event, bool /*timed*/) {
    g_iLinesHeightSpace = ScriptArgInt(event, 1);
    return 0;
}

float CScriptLayer::OnLinesPosition(const ScriptEvent& event, bool /*timed*/) {
    g_pointLinesPosition = lf::Vec2(ScriptArgFloat(event, 1), ScriptArgFloat(event, 2));
    return 0;
}

float CScriptLayer::OnLinesSize(const ScriptEvent& event, bool /*timed*/) {
    g_iLinesSize = ScriptArgInt(event, 1);
    return 0;
}

float CScriptLayer::OnLinesFont(const ScriptEvent& event, bool /*timed*/) {
    g_strLinesFont = ScriptArgText(event, 1);
    return 0;
}

float CScriptLayer::OnLinesColor(const ScriptEvent& event, bool /*timed*/) {
    g_ccc3LinesColor = ColorArgs(event);
    return 0;
}

float CScriptLayer::OnLinesShadowColor(const ScriptEvent& event, bool /*timed*/) {
    g_ccc3LInesShadowColor = ColorArgs(event);
    return 0;
}

float CScriptLayer::OnLinesShadowPosition(const ScriptEvent& event, bool /*timed*/) {
    g_pointLinesShadowPosition = lf::Vec2(ScriptArgFloat(event, 1), ScriptArgFloat(event, 2));
    return 0;
}

float CScriptLayer::OnLinesSpeed(const ScriptEvent& event, bool /*timed*/) {
    g_fLinesSpeed = ScriptArgFloat(event, 1);
    return 0;
}

float CScriptLayer::OnLinesAlign(const ScriptEvent& event, bool /*timed*/) {
    const std::string& word = ScriptArgText(event, 1);
    g_fLinesAnchorPoint = word == "가운데" ? 0.5f : word == "오른쪽" ? 1.0f : 0.0f;
    return 0;
}
