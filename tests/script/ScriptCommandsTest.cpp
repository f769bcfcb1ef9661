// The command table and the argument readers shared by the dispatcher and the linter.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "script/ScriptCommands.h"

namespace {

// Checks the command table and the argument readers as plain functions, with no engine or scene
// running. The table is walked entry by entry and looked up again by word, its size is held
// against the number printed in the README, and one hand-made event feeds every reader with
// ordinary, malformed and out-of-range words.
TEST(ScriptCommandsTest, WordsAreUniqueAndFoundByExactBytes) {
    std::set<std::string_view> words;
    for (const ScriptCommandInfo& info : ScriptCommandTable()) {
        EXPECT_TRUE(words.insert(info.word).second) << info.word;
        // Comparing addresses shows that a lookup returns the table's own entry and not a copy, so
        // the loop has to bind by reference.
        EXPECT_EQ(FindScriptCommand(info.word), &info);
    }
    for (const char* near : {"cg", "CG ", " CG", "대사 ", "스크립트클린클린", ""}) {
        EXPECT_EQ(FindScriptCommand(near), nullptr) << near;
    }
    EXPECT_EQ(ScriptCommandTable().front().word, "CG");
    EXPECT_EQ(ScriptCommandTable().back().word, "음성끔");
    EXPECT_EQ(FindScriptCommand("텍스트")->argCount, 12);
    EXPECT_TRUE(FindScriptCommand("텍스트")->trailingWords);
    EXPECT_EQ(FindScriptCommand("선택지버튼")->Args()[8], ScriptArg::ScriptName);
}

TEST(ScriptCommandsTest, TheReadmeCountsTheWordsOfTheTable) {
    std::ifstream in(std::string(LANTERNFLY_SOURCE_DIR) + "/README.md", std::ios::binary);
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(readme.empty());
    // The linter's section says how many words there are; the sentence may wrap anywhere.
    std::smatch match;
    // ASSERT, because match[1] below holds the number only after a successful search.
    ASSERT_TRUE(
        std::regex_search(readme, match, std::regex(R"(a command word that matches\s+none of the\s+(\d+))")))
        << "README.md's linter section no longer says \"a command word that matches none of the N\"";
    EXPECT_EQ(std::stoul(match[1].str()), ScriptCommandTable().size());
}

TEST(ScriptCommandsTest, ArgumentsReadAsTheCLibraryReadsThem) {
    // Word 0 is the command itself, so arguments count from 1. Reading stops at the first
    // character that does not fit: "12abc" gives 12, and "-0.5e1" is -5 as a float but 0 as an
    // integer.
    const ScriptEvent event{"딜레이", "12abc", "-0.5e1", "y", "Y", "yes", "", "nan", "1e300", "-2147483649"};
    EXPECT_EQ(ScriptArgInt(event, 1), 12);
    EXPECT_EQ(ScriptArgFloat(event, 2), -5.0f);
    EXPECT_EQ(ScriptArgInt(event, 2), 0);
    // With a 64-bit long, -2147483649 is 0xFFFFFFFF7FFFFFFF, whose low 32 bits are 2147483647.
    EXPECT_EQ(ScriptArgInt(event, 9), 2147483647);  // atoi's narrowing of strtol
    EXPECT_TRUE(std::isinf(ScriptArgFloat(event, 8)));
    EXPECT_TRUE(ScriptArgFlag(event, 3, 'y'));
    EXPECT_TRUE(ScriptArgFlag(event, 4, 'y'));
    // The letter matches in either case, but the word must be that one letter and nothing more.
    EXPECT_FALSE(ScriptArgFlag(event, 5, 'y'));
    EXPECT_FALSE(ScriptArgFlag(event, 3, 'n'));
    EXPECT_FALSE(ScriptArgFlag(event, 6, 'y'));
    // Seconds never go negative, and untimed they are 0.
    EXPECT_EQ(ScriptArgSeconds(event, 2, true), 0.0f);
    EXPECT_EQ(ScriptArgSeconds(event, 7, true), 0.0f);
    EXPECT_EQ(ScriptArgSeconds(event, 1, true), 12.0f);
    EXPECT_EQ(ScriptArgSeconds(event, 1, false), 0.0f);
    // Beyond the event's words: empty text, so 0.
    EXPECT_EQ(ScriptArgText(event, 40), "");
    EXPECT_EQ(ScriptArgInt(event, 40), 0);
}

}  // namespace
