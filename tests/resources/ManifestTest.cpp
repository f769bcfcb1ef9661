// The manifest reader: what a well-formed row yields, and that each kind of typo fails with its line.
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"
#include "tools/gen/Manifest.h"

namespace {

using lf::gen::ParseManifest;

// The adjacent literals join into one text of six lines, which yields four entries: the comment
// and the blank line produce none but still count as lines.
TEST(Manifest, ReadsPicturesSoundsAndCaptionLines) {
    std::string error;
    auto entries = ParseManifest(
        "# comment\n"
        "\n"
        "a.png\t274x80\tbutton\tnormal\t새 게임\tnew game\n"
        "b.jpg\t1280x720\tsplash\tgame\t검은 편지|부제\tlogo\r\n"
        "c.wav\t0.25s\teffect\tpop\t-\ta pop\n"
        "d.ogg\t8s\tmusic\ttension\t-\tloop\n",
        error);
    // Stops the test before an empty result is dereferenced, and prints the parser's reason.
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 4u);
    const auto& button = (*entries)[0];
    EXPECT_EQ(button.file, "a.png");
    EXPECT_EQ(button.width, 274);
    EXPECT_EQ(button.height, 80);
    EXPECT_EQ(button.line, 3);
    EXPECT_EQ(button.lines, std::vector<std::string>{"새 게임"});
    EXPECT_FALSE(button.isSound());
    // A "|" in the caption field separates caption lines, so this one field becomes two strings.
    EXPECT_EQ((*entries)[1].lines, (std::vector<std::string>{"검은 편지", "부제"}));
    // This row ends in \r\n, so the exact match shows that the carriage return does not stay in
    // the last field.
    EXPECT_EQ((*entries)[1].description, "logo");
    // A caption of "-" means no caption: the list is empty instead of holding one dash.
    EXPECT_TRUE((*entries)[2].lines.empty());
    EXPECT_DOUBLE_EQ((*entries)[2].seconds, 0.25);
    EXPECT_TRUE((*entries)[3].isMusic());
}

TEST(Manifest, RejectsMalformedRowsWithTheirLine) {
    const struct {
        const char* rows;     // after a comment line, so the first row is line 2
        int line;             // the line the error names
        const char* message;  // part of the error
    } cases[] = {
        {"a.png\t274x80\tbutton\tnormal\tcaption\n", 2, "expected 6"},
        {"a.png\t274\tbutton\tnormal\t-\tx\n", 2, "WIDTHxHEIGHT"},
        {"a.png\t0x80\tbutton\tnormal\t-\tx\n", 2, "WIDTHxHEIGHT"},
        {"a.wav\t-1s\teffect\tpop\t-\tx\n", 2, "seconds"},
        {"a.wav\t0.2\teffect\tpop\t-\tx\n", 2, "seconds"},
        {"a.wav\t2s\tmusic\ttitle\t-\tx\n", 2, "music is .ogg"},
        {"a.ogg\t2s\teffect\tpop\t-\tx\n", 2, "music is .ogg"},
        {"a.gif\t2x2\tbutton\tnormal\t-\tx\n", 2, "only .png"},
        {"dir/a.png\t2x2\tbutton\tnormal\t-\tx\n", 2, "bad file name"},
        {"a.png\t2x2\t\tnormal\t-\tx\n", 2, "kind and style"},
        {"a.png\t2x2\tbox\tdialog\t-\tx\na.png\t2x2\tbox\tdialog\t-\tx\n", 3, "a.png is listed twice"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.rows));
        std::string error;
        EXPECT_FALSE(ParseManifest(std::string("# header\n") + c.rows, error));
        EXPECT_EQ(error.rfind(std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
