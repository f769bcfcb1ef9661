// The dialogue commands on the headless engine: wrapping and paging worked out from widths measured with
// the real font, typing times on the fixed-step clock, alignment of continued rows, the window image and
// the setters.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressTimer.h"
#include "tests/script/ScriptHarness.h"
#include "tests/support/NullRenderer.h"
#include "tests/support/TableRow.h"

namespace {

// Measured as the dialogue measures: one line in the dialogue font at the dialogue size.
float Width(const std::string& text) {
    return lf::LabelTTF::create(text, g_strLinesFont, float(g_iLinesSize))->getContentSize().width;
}
float RowHeight() {
    return lf::LabelTTF::create("가", g_strLinesFont, float(g_iLinesSize))->getContentSize().height;
}

std::string Int(float value) {
    return std::to_string(int(value));
}

class DialogueTest : public ScriptHarness {
protected:
    lf::ProgressTimer* Piece(int i) {
        return dynamic_cast<lf::ProgressTimer*>(layer_->GetNode("Line_" + std::to_string(i)));
    }
    lf::ProgressTimer* Shadow(int i) {
        return dynamic_cast<lf::ProgressTimer*>(layer_->GetNode("Line_shadow_" + std::to_string(i)));
    }
    // The texts of the pieces on screen, in order; each must be as wide as measured.
    std::vector<std::string> PieceTexts() {
        std::vector<std::string> texts;
        for (int i = 0; Piece(i); ++i) {
            texts.push_back(CScriptLayer::GetLinePieceText(Piece(i)));
            EXPECT_EQ(CScriptLayer::GetLinePieceText(Shadow(i)), texts.back());
            EXPECT_EQ(Piece(i)->getContentSize().width, Width(texts.back()));
        }
        return texts;
    }
    // Runs the events and lets the typing finish.
    void Run(std::initializer_list<ScriptEvent> events, double seconds = 10) {
        Queue(events);
        engine_.advance(seconds);
    }
};

// Rows are the words that fit, each row ending with one space; the width test leaves the joining space out.
TEST_F(DialogueTest, WrapsWordByWordAtTheMeasuredLineWidth) {
    const std::string a = "하늘을", b = "보았다", c = "곧";
    ASSERT_LT(Width(c) + 1, Width(a));
    const float ab = Width(a) + Width(b);
    struct Case {
        const char* what;
        float lineWidth;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"two words exactly fill the line", ab, {a + " " + b + " ", c + " "}},
        {"one point short", ab - 1, {a + " ", b + " " + c + " "}},
        {"all fit", Width(a + " " + b + " " + c), {a + " " + b + " " + c + " "}},
        // A word wider than the line is never split: it takes a row of its own.
        {"every word too wide", Width(a) / 2, {a + " ", b + " ", c + " "}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(RowLabel(i, test.what));
        Run({{"대사길이", Int(test.lineWidth)}, {"대사", a, b, c}});
        EXPECT_EQ(PieceTexts(), test.rows);
        for (size_t i = 0; i < test.rows.size(); ++i) {
            EXPECT_FLOAT_EQ(Piece(int(i))->getPositionY(), 310 - 20 * float(i));
            EXPECT_FLOAT_EQ(Piece(int(i))->getPercentage(), 100);
        }
    }
}

TEST_F(DialogueTest, RowsCarriedOverToANewPageAfterATouch) {
    const std::string words[] = {"첫째", "둘째", "셋째", "넷째"};
    // One word per row; the text area holds two rows and the pitch between them.
    const float lineWidth = Width("첫째");
    ASSERT_EQ(Width("둘째"), lineWidth);
    Queue({{"대사길이", Int(lineWidth)},
           {"대사높이", Int(2 * RowHeight() + 20 + 1)},
           {"대사", words[0], words[1], words[2], words[3]},
           {"변수", "after", "1"}});
    Step(3);
    EXPECT_EQ(PieceTexts(), (std::vector<std::string>{"첫째 ", "둘째 "}));
    EXPECT_EQ(QueueWords(), (std::vector<std::string>{"대기", "대사|셋째|넷째", "변수|after|1"}));
    engine_.advance(5);
    EXPECT_TRUE(g_bTouchEvent);
    EXPECT_EQ(layer_->GetVariable("after"), 0);
    engine_.tap(600, 300);
    engine_.advance(5);
    // The new page starts at the top with the row that did not fit.
    ASSERT_NE(Piece(0), nullptr);
    EXPECT_FLOAT_EQ(Piece(0)->getPositionY(), 310);
    EXPECT_EQ(PieceTexts(), (std::vector<std::string>{"셋째 ", "넷째 "}));
    EXPECT_EQ(layer_->GetVariable("after"), 1);
}

TEST_F(DialogueTest, ATextAreaLowerThanOneRowStillShowsOneRowPerPage) {
    Queue({{"대사높이", "1"}, {"대사", "가", "나"}});
    Step(3);
    EXPECT_EQ(PieceTexts(), std::vector<std::string>{"가 나 "});
    EXPECT_TRUE(QueueWords().empty());

    Queue({{"대사길이", Int(Width("가"))}, {"대사", "가", "나"}});
    Step(3);
    EXPECT_EQ(PieceTexts(), std::vector<std::string>{"가 "});
    EXPECT_EQ(QueueWords(), (std::vector<std::string>{"대기", "대사|나"}));
}

// A row of half the line width at speed 1 types in 0.5 s; the rows of a page type one after another and
// the next event runs when the last one is done.
TEST_F(DialogueTest, TypingTimeFollowsTheRowWidth) {
    const float half = Width("반쯤 ");
    struct Case {
        const char* what;
        int lineWidth;
        std::vector<std::string> words;
        int rows;
    };
    const Case cases[] = {
        {"one row of half the line width", int(2 * half), {"반쯤"}, 1},
        {"three rows of one word each", int(Width("반쯤")), {"반쯤", "반쯤", "반쯤"}, 3},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(RowLabel(i, test.what));
        const double row = half / test.lineWidth;
        ScriptEvent lines{"대사"};
        lines.insert(lines.end(), test.words.begin(), test.words.end());
        Queue({{"대사길이", std::to_string(test.lineWidth)}, lines, {"변수", "done", "1"}});
        StepUntil([] { return g_listEventList.size() == 1; });  // the dialogue has run
        ASSERT_EQ(int(PieceTexts().size()), test.rows);
        if (test.rows == 3) {
            engine_.advance(1.5 * row);
            EXPECT_FLOAT_EQ(Piece(0)->getPercentage(), 100);
            EXPECT_NEAR(Piece(1)->getPercentage(), 50, 5);
            EXPECT_FLOAT_EQ(Piece(2)->getPercentage(), 0);
        }
        const double frames = StepUntil([this] { return layer_->GetVariable("done") == 1; });
        const double elapsed = (test.rows == 3 ? 1.5 * row : 0) + frames * engine_.frameInterval();
        EXPECT_NEAR(elapsed, test.rows * row, 2.0 * engine_.frameInterval());
        layer_->SetVariable("done", 0);
    }
}

TEST_F(DialogueTest, ContinuedRowKeepsItsAlignment) {
    const float wa = Width("앞말 "), wb = Width("뒷말 ");
    const float x0 = 10;
    struct Case {
        const char* align;
        float first, second;  // final x of the two pieces
    };
    const Case cases[] = {
        {"왼쪽", x0, x0 + wa},
        {"가운데", x0 - (wa + wb) / 2, x0 - (wa + wb) / 2 + wa},
        {"오른쪽", x0 - wa - wb, x0 - wb},
        {"가운데 ", x0, x0 + wa},  // only the exact words align; anything else is left
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(RowLabel(i, test.align));
        Run({{"대사정렬", test.align}, {"대사", "앞말"}, {"대사잇기", "뒷말"}});
        ASSERT_NE(Piece(1), nullptr);
        EXPECT_FLOAT_EQ(Piece(0)->getPositionX(), test.first);
        EXPECT_FLOAT_EQ(Piece(1)->getPositionX(), test.second);
        EXPECT_FLOAT_EQ(Piece(1)->getPositionY(), 310);
        // Shadows sit at the default offset from their pieces.
        EXPECT_FLOAT_EQ(Shadow(1)->getPositionX(), test.second + 2);
        EXPECT_FLOAT_EQ(Shadow(1)->getPositionY(), 308);
    }
}

// In continuous run the continuation starts while the first piece still slides; both end centred.
TEST_F(DialogueTest, ContinuedRowStaysCentredWhenItStartsDuringTheSlide) {
    const float wa = Width("앞말 "), wb = Width("뒷말 ");
    Run({{"연속실행", "y"}, {"대사정렬", "가운데"}, {"대사", "앞말"}, {"대사잇기", "뒷말"}});
    EXPECT_FLOAT_EQ(Piece(0)->getPositionX(), 10 - (wa + wb) / 2);
    EXPECT_FLOAT_EQ(Piece(1)->getPositionX(), 10 - (wa + wb) / 2 + wa);
    EXPECT_FLOAT_EQ(Shadow(0)->getPositionX(), 12 - (wa + wb) / 2);
}

TEST_F(DialogueTest, ContinuedRowWrapsInTheWidthLeftAndNewRowStartsBelow) {
    const float wa = Width("앞말 ");
    // The continued word does not fit beside the first one: it wraps onto the next row at the left.
    Run({{"대사길이", Int(wa + Width("뒷말") - 1)}, {"대사", "앞말"}, {"대사잇기", "뒷말"}});
    ASSERT_NE(Piece(2), nullptr);
    EXPECT_FLOAT_EQ(Piece(2)->getPositionX(), 10);
    EXPECT_FLOAT_EQ(Piece(2)->getPositionY(), 290);

    Run({{"대사길이", "460"}, {"대사", "앞말"}, {"대사새줄"}, {"대사잇기", "뒷말"}});
    ASSERT_NE(Piece(1), nullptr);
    EXPECT_FLOAT_EQ(Piece(1)->getPositionX(), 10);
    EXPECT_FLOAT_EQ(Piece(1)->getPositionY(), 290);
}

TEST_F(DialogueTest, EmptyDialogueClearsThePageAndContinuesAtOnce) {
    Run({{"대사", "하나"}});
    ASSERT_NE(Piece(0), nullptr);
    Queue({{"대사"}, {"변수", "next", "1"}});
    Step(2);
    EXPECT_EQ(Piece(0), nullptr);
    EXPECT_EQ(Shadow(0), nullptr);
    EXPECT_EQ(layer_->GetVariable("next"), 1);
}

TEST_F(DialogueTest, PiecesTakeTheLookSetBeforeThem) {
    const float atDefaultSize = Width("큰 ");
    Run({{"대사색깔", "300", "0", "-1"},
         {"대사그림자색깔", "1", "2", "3"},
         {"대사그림자좌표", "-3", "4.5"},
         {"대사출력좌표", "100", "200"},
         {"대사줄간격", "30"},
         {"대사크기", "30"},
         {"대사길이", "1"},
         {"대사", "큰", "글"}});
    EXPECT_EQ(Piece(0)->getColor(), (lf::Color3B{44, 0, 255}));  // the low 8 bits
    EXPECT_EQ(Shadow(0)->getColor(), (lf::Color3B{1, 2, 3}));
    EXPECT_EQ(Shadow(0)->getSprite()->getColor(), (lf::Color3B{1, 2, 3}));  // what is drawn
    EXPECT_EQ(Piece(0)->getPosition(), lf::Vec2(100, 200));
    EXPECT_EQ(Piece(1)->getPosition(), lf::Vec2(100, 170));
    EXPECT_EQ(Shadow(1)->getPosition(), lf::Vec2(97, 174.5f));
    EXPECT_EQ(Piece(0)->getAnchorPoint(), lf::Vec2(0, 0.5f));
    EXPECT_EQ(Piece(0)->getContentSize().width, Width("큰 "));
    EXPECT_GT(Piece(0)->getContentSize().width, atDefaultSize);
}

TEST_F(DialogueTest, WindowImageFadesWithTheText) {
    Run({{"대사창스킨", "red.png"}, {"대사", "창"}});
    lf::Node* window = layer_->GetNode("#11#");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getOpacity(), 0);
    EXPECT_EQ(window->getZOrder(), 19);
    EXPECT_EQ(window->getAnchorPoint(), lf::Vec2(0, 0));

    Queue({{"대사창보이기", "1"}, {"변수", "shown", "1"}});
    engine_.advance(0.5);
    EXPECT_EQ(layer_->GetVariable("shown"), 0);
    engine_.advance(0.6);
    EXPECT_EQ(layer_->GetVariable("shown"), 1);
    EXPECT_EQ(window->getOpacity(), 255);
    EXPECT_EQ(g_byWindowOpacity, 255);

    // A new skin takes the window's current opacity; hiding fades text and window out.
    Run({{"대사창스킨", "blue.png"}, {"대사창감추기", "0.5"}});
    window = layer_->GetNode("#11#");
    EXPECT_EQ(window->getOpacity(), 0);
    EXPECT_EQ(Piece(0)->getOpacity(), 0);
    EXPECT_EQ(Shadow(0)->getOpacity(), 0);

    Run({{"대사창스킨", ""}});
    EXPECT_EQ(layer_->GetNode("#11#"), nullptr);
}

// Draws nothing; keeps the width of each texture made and of each textured quad drawn.
class WidthRenderer : public lf::test::NullRenderer {
public:
    std::vector<int> textures;
    std::vector<float> quads;

    std::unique_ptr<lf::TextureHandle> createTexture(const lf::Image& image) override {
        textures.push_back(image.width);
        return std::make_unique<lf::TextureHandle>();
    }

protected:
    void submitTriangles(const lf::TextureHandle* texture, std::span<const lf::Vertex> vertices,
                         std::span<const uint16_t>, const lf::BlendFunc&) override {
        if (texture == nullptr || vertices.empty()) return;
        auto [left, right] = std::minmax_element(
            vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.position.x < b.position.x; });
        quads.push_back(right->position.x - left->position.x);
    }
};

// A row's picture is made when it is first drawn, once for the piece and its shadow, so a run without a
// window renders no dialogue; a row wider than any texture (one huge word) is drawn up to that width and
// revealed at the pace of the whole row.
TEST_F(DialogueTest, ARowIsRenderedWhenFirstDrawnAndNoWiderThanATextureHolds) {
    const std::string huge(100000, 'x');
    const struct {
        const char* label;
        std::string word;
        float percentage;
    } cases[] = {{"a row of a word", "안녕하세요", 50},
                 {"a row of 100,000 letters", huge, 0.2f},
                 {"the same, half typed", huge, 50}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        Queue({{"대사", c.word}});
        Step();
        ASSERT_NE(Piece(0), nullptr);
        EXPECT_EQ(Piece(0)->getSprite()->getTexture(), nullptr) << "drawn by nobody yet";
        for (lf::ProgressTimer* piece : {Piece(0), Shadow(0)}) {
            piece->stopAllActions();
            piece->setPercentage(c.percentage);
        }
        WidthRenderer renderer;
        lf::Director::getInstance()->setRenderer(&renderer);
        lf::Director::getInstance()->drawScene();
        lf::Director::getInstance()->drawScene();
        lf::Director::getInstance()->setRenderer(nullptr);
        const float whole = Piece(0)->getContentSize().width;
        ASSERT_EQ(renderer.textures.size(), 1u) << "one picture for the piece and its shadow, made once";
        const int picture = renderer.textures[0];
        EXPECT_LE(picture, 8192);
        EXPECT_GT(float(picture), std::min(whole, 8192.0f) - 20);
        ASSERT_EQ(renderer.quads.size(), 4u);
        EXPECT_NEAR(renderer.quads[0], std::min(float(picture), whole * c.percentage / 100), 1);
        EXPECT_EQ(renderer.quads[1], renderer.quads[0]);
        Queue({{"대사지우기"}});
        Step();
    }
}

TEST_F(DialogueTest, HideFadesTheTextAndEraseRemovesIt) {
    Run({{"대사", "사라질", "글"}, {"대사감추기", "1"}});
    ASSERT_NE(Piece(0), nullptr);
    EXPECT_EQ(Piece(0)->getOpacity(), 0);
    EXPECT_EQ(Piece(0)->getSprite()->getOpacity(), 0);
    EXPECT_EQ(Shadow(0)->getOpacity(), 0);
    Run({{"대사지우기"}});
    EXPECT_EQ(Piece(0), nullptr);
    EXPECT_EQ(g_iLCount, 0);
    EXPECT_EQ(g_iLinesCount, 0);
}

}  // namespace
