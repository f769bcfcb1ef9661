// Variables in the local and global tables, conditions, arithmetic, the happy ending, the language
// branch and the operations the save code uses.
#include <climits>

#include "engine/core/Label.h"
#include "tests/script/ScriptHarness.h"
#include "tests/support/TableRow.h"

namespace {

using Table = std::map<std::string, std::int32_t>;

using VariablesTest = ScriptHarness;

// Each row begins with init() and compares both whole tables, so a store that left an old copy of
// the name in the other table would fail. In the fourth row the local 해피엔딩 of 3 has to go and the
// global one has to read 1.
TEST_F(VariablesTest, EachStoreLeavesTheNameInOneTable) {
    struct Case {
        std::vector<ScriptEvent> events;
        Table local, global;
    };
    const Case cases[] = {
        {{{"변수", "a", "5"}, {"글로벌변수", "a", "7"}}, {}, {{"a", 7}}},
        {{{"글로벌변수", "a", "7"}, {"변수", "a", "5"}}, {{"a", 5}}, {}},
        {{{"글로벌변수", "a", "7"}, {"변수삭제", "a"}}, {}, {}},
        {{{"변수", "해피엔딩", "3"}, {"해피엔딩"}}, {}, {{"해피엔딩", 1}}},
        {{{"글로벌변수", "g", "2"}, {"연산", "g", "더하기", "3"}}, {}, {{"g", 5}}},  // a global stays global
        {{{"연산", "absent", "더하기", "3"}}, {}, {}},                               // not created
        {{{"변수", "n", "12abc"}, {"변수", "m", "x"}}, {{"m", 0}, {"n", 12}}, {}},   // atoi
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.events.back()));
        ASSERT_TRUE(layer_->init());
        // Events go straight to the dispatcher in row order, not through the queue, so no frame
        // has to be stepped.
        for (const ScriptEvent& event : c.events) layer_->OnEvent(event, true);
        EXPECT_EQ(g_mapVariable, c.local);
        EXPECT_EQ(g_mapGlobalVariable, c.global);
    }
}

TEST_F(VariablesTest, SetVariableAndTheListsTheSaveCodeReads) {
    Dispatch({{"글로벌변수", "x", "7"}, {"글로벌변수", "b", "2"}, {"변수", "a", "1"}});
    layer_->SetVariable("x", 5);
    EXPECT_EQ(layer_->GetVariable("x"), 5);
    EXPECT_EQ(g_mapGlobalVariable.count("x"), 0u);
    EXPECT_EQ(layer_->GetVariable("nobody"), 0);
    EXPECT_EQ(layer_->GetVariableList(), (Table{{"a", 1}, {"b", 2}, {"x", 5}}));
    // Local names come first and global ones after them: a and x, then b. The merged list above is
    // sorted by name instead: a, b, x.
    EXPECT_EQ(layer_->GetVariableName(), (std::vector<std::string>{"a", "x", "b"}));
}

// Results keep only their low 32 bits: 65536 * 65536 is 2^32, which leaves 0. INT32_MIN / -1 is
// undefined for a plain int32_t in C++, so the command cannot simply divide. The operand
// 4294967297 is 2^32 + 1 and counts as 1, hence 1 + 1 = 2.
TEST_F(VariablesTest, ArithmeticWrapsOn32Bits) {
    struct Case {
        std::int32_t start;
        const char* op;
        const char* operand;
        std::int32_t result;
    };
    const Case cases[] = {
        {-7, "나누기", "2", -3},  // truncated toward zero
        {7, "나누기", "-2", -3},
        {-7, "빼기", "-10", 3},
        {-4, "곱하기", "-5", 20},
        {INT32_MAX, "더하기", "1", INT32_MIN},
        {INT32_MIN, "빼기", "1", INT32_MAX},
        {65536, "곱하기", "65536", 0},
        {INT32_MIN, "나누기", "-1", INT32_MIN},
        {INT32_MIN, "곱하기", "-1", INT32_MIN},
        {9, "나누기", "0", 9},           // left unchanged (and logged)
        {9, "나머지", "2", 9},           // not an operator
        {1, "더하기", "4294967297", 2},  // the operand reads as atoi reads it
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.start, c.op, c.operand));
        layer_->SetVariable("v", c.start);
        Dispatch({{"연산", "v", c.op, c.operand}});
        EXPECT_EQ(layer_->GetVariable("v"), c.result);
    }
    // Opened after the loop, so the division by zero in the table is not part of the count of one.
    lf::LogCapture log;
    Dispatch({{"연산", "v", "나누기", "0"}});
    EXPECT_EQ(log.count("v"), 1);
}

// A missing name compares as 0, so it is greater than -1 but not less than 0. A word that is no
// comparison queues nothing, and 조건문 then takes neither of its two branches.
TEST_F(VariablesTest, ConditionsCallTheirScriptAndMissingNamesReadZero) {
    struct Case {
        ScriptEvent event;
        const char* queued;  // "" = nothing
    };
    const Case cases[] = {
        {{"조건", "missing", "같다", "0", "Yes"}, "Yes"},
        {{"조건", "missing", "크다", "-1", "Yes"}, "Yes"},
        {{"조건", "missing", "작다", "0", "Yes"}, ""},
        {{"조건", "five", "틀리다", "5", "Yes"}, ""},
        {{"조건", "five", "크다", "4", "Yes"}, "Yes"},
        {{"조건", "neg", "작다", "0", "Yes"}, "Yes"},  // signed
        {{"조건", "five", "같은", "5", "Yes"}, ""},
        {{"조건문", "five", "같다", "5", "Yes", "No"}, "Yes"},
        {{"조건문", "five", "작다", "5", "Yes", "No"}, "No"},
        {{"조건문", "five", "보다", "5", "Yes", "No"}, ""},
        {{"언어", "한국어", "Yes"}, "Yes"},
        {{"언어", "English", "Yes"}, ""},
    };
    // Each marker script holds one event that is its own name, so the words in the queue tell
    // which script was called.
    g_mapScript["Yes"] = {{"Yes"}};
    g_mapScript["No"] = {{"No"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.event));
        // A called script is queued here but not run, so its event would still be there for the
        // next row.
        g_listEventList.clear();
        layer_->SetVariable("five", 5);
        layer_->SetVariable("neg", -1);
        Dispatch({c.event});
        std::vector<std::string> expected;
        if (*c.queued) expected.push_back(c.queued);
        EXPECT_EQ(QueueWords(), expected);
    }
    g_mapScript.erase("Yes");
    g_mapScript.erase("No");
}

TEST_F(VariablesTest, BookmarkAndContinuousRunSwitch) {
    Dispatch({{"북마크", "Act_Hospital"}, {"연속실행", "Y"}});
    EXPECT_EQ(layer_->GetBookMark(), "Act_Hospital");
    EXPECT_TRUE(g_bNotDelay);
    for (const char* flag : {"n", "yes", "", "N"}) {
        // Continuous run is switched on first, so each flag has to turn it off and cannot pass
        // because it was off already. Only y and Y switch it on; "yes" does not.
        Dispatch({{"연속실행", "y"}, {"연속실행", flag}});
        EXPECT_FALSE(g_bNotDelay) << flag;
    }
}

TEST_F(VariablesTest, ANameOrBookmarkLongerThanASaveHoldsIsRefusedWithItsLine) {
    const std::string longest(1023, 'v'), tooLong(1024, 'w'), longBookmark(4096, 'b');
    LoadXml(
        "<ELM>\n<SCRIPT NAME=\"Long\">\n"
        "<EVT><TXT>북마크</TXT><TXT>HallAct_1</TXT></EVT>\n"
        "<EVT><TXT>변수</TXT><TXT>" +
        longest +
        "</TXT><TXT>1</TXT></EVT>\n"
        "<EVT><TXT>변수</TXT><TXT>" +
        tooLong +
        "</TXT><TXT>2</TXT></EVT>\n"
        "<EVT><TXT>글로벌변수</TXT><TXT>" +
        tooLong +
        "x</TXT><TXT>3</TXT></EVT>\n"
        "<EVT><TXT>북마크</TXT><TXT>" +
        longBookmark +
        "</TXT></EVT>\n"
        "</SCRIPT></ELM>");
    lf::LogCapture log;
    Start("Long");
    // Five events at one per frame need fewer than these ten frames.
    Step(10);
    EXPECT_EQ(g_mapVariable, (Table{{longest, 1}}));
    EXPECT_TRUE(g_mapGlobalVariable.empty());
    EXPECT_EQ(layer_->GetBookMark(), "HallAct_1");
    const std::vector<std::string> warnings = log.linesAtLeast(lf::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u) << testing::PrintToString(warnings);
    const char* const lines[] = {"ko.xml:5: ", "ko.xml:6: ", "ko.xml:7: "};
    for (std::size_t i = 0; i < 3; ++i) {
        // rfind with position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(warnings[i].rfind(lines[i], 0), 0u) << warnings[i];
        EXPECT_LT(warnings[i].size(), 300u) << "the text is named, not printed whole";
    }
    EXPECT_NE(warnings[0].find("\"www"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("1024 bytes"), std::string::npos) << warnings[0];
    g_mapScript.erase("Long");
}

// The test counts 4 bytes once and 8 bytes plus the name for each variable, so 1008 bytes for a
// name of 1000. The limit is 4,194,304 bytes: 4161 variables come to 4,194,292, and one more would
// pass it. The remaining 139 names must be refused.
TEST_F(VariablesTest, NoNewVariableIsStoredPastWhatASaveHolds) {
    // 4,300 names of 1,000 bytes would make a variable file of 4.3 MB, which reads back as damaged.
    const std::uint64_t limit = std::uint64_t(4) << 20;
    std::uint64_t saved = 4;
    int stored = 0;
    lf::LogCapture log;
    for (int i = 0; i < 4300; ++i) {
        std::string name = std::to_string(i);
        // Padding with a character that is no digit keeps the names distinct: "1" and "10" still
        // differ at their second byte.
        name.resize(1000, '_');
        Dispatch({{"변수", name, "1"}});
        if (g_mapVariable.count(name) == 0) continue;
        ++stored;
        saved += 8 + name.size();
    }
    EXPECT_LE(saved, limit);
    // With the check above this pins the number stored: the total fits, and one more variable of
    // 1008 bytes would not.
    EXPECT_GT(saved + 1008, limit) << "refused while there was room";
    // Each refused name logs exactly one warning.
    EXPECT_EQ(log.linesAtLeast(lf::LogLevel::Warning).size(), std::size_t(4300 - stored));
    // A variable already there is set again, a deleted one makes room again.
    const std::string first = std::string("0").append(999, '_');
    // These are the padded names of i = 0 and i = 1, stored before the limit was reached. Setting
    // the first again adds no name, so it must succeed although the table is full.
    Dispatch({{"변수", first, "5"}, {"변수삭제", std::string("1").append(999, '_')}, {"변수", "new", "1"}});
    EXPECT_EQ(layer_->GetVariable(first), 5);
    EXPECT_EQ(layer_->GetVariable("new"), 1);
}

// The words are joined with single spaces. In the last row the backslash ending "c\" is followed
// by that space, not by an n, so it stays, while the one opening the next word becomes a line
// break.
TEST_F(VariablesTest, TextJoinsItsWordsAndBreaksLines) {
    struct Case {
        std::vector<std::string> words;
        const char* text;
    };
    const Case cases[] = {
        {{"하나"}, "하나"},
        {{"첫째", "줄\\n둘째", "줄"}, "첫째 줄\n둘째 줄"},
        {{"a\\b", "c\\", "\\nd"}, "a\\b c\\ \nd"},  // only a backslash before n breaks
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.words));
        // Thirteen fixed entries, the last being the visibility flag; what follows them is the
        // text. The colour value 300 keeps its low 8 bits: 300 - 256 = 44.
        ScriptEvent event{"텍스트", "label", "100", "200", "0.5", "1", "7", "20", "", "300", "2", "3", "y"};
        event.insert(event.end(), c.words.begin(), c.words.end());
        Dispatch({event});
        // The cast gives null for a missing node as well as for one of another type, so the
        // assertion below must come before the label is used.
        auto* label = dynamic_cast<lf::LabelTTF*>(layer_->GetNode("label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getPosition(), lf::Vec2(100, 200));
        EXPECT_EQ(label->getAnchorPoint(), lf::Vec2(0.5f, 1));
        EXPECT_EQ(label->getZOrder(), 7);
        EXPECT_EQ(label->getColor(), (lf::Color3B{44, 2, 3}));  // low 8 bits
        EXPECT_EQ(label->getOpacity(), 255);
    }
    // With the flag n the label is still created, only with opacity 0, so a later command can find
    // it by name.
    Dispatch({{"텍스트", "hidden", "0", "0", "0", "0", "1", "20", "", "0", "0", "0", "n", "x"}});
    EXPECT_EQ(layer_->GetNode("hidden")->getOpacity(), 0);
    Dispatch(
        {{"텍스트", "short", "0", "0", "0", "0", "1", "20", "", "0", "0", "0", "y"}});  // no words: ignored
    EXPECT_EQ(layer_->GetNode("short"), nullptr);
}

}  // namespace
