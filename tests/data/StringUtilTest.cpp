// The string splitter: empty pieces produce nothing, unused entries are empty, at most 100 parts.
#include <gtest/gtest.h>

#include <vector>

#include "data/StringUtil.h"
#include "tests/support/TableRow.h"

namespace {

// Returns the non-empty entries and checks that they sit together at the front. With a gap, as in
// "a", "", "b", two entries are used but index 2 still holds text, so the check fails.
std::vector<std::string> Parts(const std::string& text, const std::string& delimiter) {
    const StringUtil::Parts parts = StringUtil::strSplit(text, delimiter);
    std::vector<std::string> used;
    for (const std::string& part : parts) {
        if (!part.empty()) used.push_back(part);
    }
    // Parts are packed at the front: nothing follows the first empty entry.
    EXPECT_TRUE(
        std::all_of(parts.begin() + used.size(), parts.end(), [](const auto& p) { return p.empty(); }));
    return used;
}

}  // namespace

TEST(StringUtilTest, SplitsIntoTheNonEmptyPiecesBetweenDelimiters) {
    struct Case {
        std::string text, delimiter;
        std::vector<std::string> parts;
    };
    // Delimiters at either end or side by side add no part: "_a__b_" gives just a and b. An empty
    // delimiter splits nothing and returns the text as one part.
    const Case cases[] = {
        {"item_07", "_", {"item", "07"}},
        {"_a__b_", "_", {"a", "b"}},
        {"Act_", "Act_", {}},
        {"Hall", "Act_", {"Hall"}},
        {"HallAct_2", "Act_", {"Hall", "2"}},
        {"Act_HallAct_2Act_", "Act_", {"Hall", "2"}},
        {"", "_", {}},
        {"a_b", "", {"a_b"}},
        {"지하_복도", "_", {"지하", "복도"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(
            RowLabel(i, '"' + std::string(c.text) + '"', "by", '"' + std::string(c.delimiter) + '"'));
        EXPECT_EQ(Parts(c.text, c.delimiter), c.parts);
    }
}

TEST(StringUtilTest, KeepsAtMostAHundredParts) {
    std::string text;
    // Makes p0 to p149, each followed by a comma, which is 50 pieces more than the result can
    // hold.
    for (int i = 0; i < 150; ++i) text += "p" + std::to_string(i) + ",";
    const StringUtil::Parts parts = StringUtil::strSplit(text, ",");
    EXPECT_EQ(parts.size(), 100u);
    EXPECT_EQ(parts.front(), "p0");
    // The last entry is exactly p99: the surplus from p100 on is dropped and not joined to it.
    EXPECT_EQ(parts.back(), "p99");
}
