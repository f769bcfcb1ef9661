// The script linter: one fixture per kind of finding, each checked for exactly the findings it should
// give (line and severity), plus the command line's exit codes, default roots and call graph.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "lint/CatalogLint.h"
#include "lint/ScriptLint.h"
#include "tests/support/TableRow.h"

namespace {

namespace fs = std::filesystem;
using lf::lint::Severity;

// LINT_FIXTURES is a macro that the build has to define; the fixture texts, the res folder and the
// catalog folder are all reached through this path.
const fs::path kFixtures = LINT_FIXTURES;

// Binary mode keeps carriage returns and other bytes as they are in the file, which matters
// because the linter counts lines and columns itself. A file that cannot be opened gives an empty
// string, so a mistyped fixture name shows up later as a wrong number of findings.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the linter in this process on a text held in memory. The file name is fixed, so a test that
// wants its own name in the output passes that name to FormatFinding itself. Scripts in `starts`
// are handed over as further starting points for the reachability check.
lf::lint::LintResult Lint(const std::string& text, std::vector<std::string> starts = {}) {
    lf::lint::LintInput input;
    input.fileName = "story.xml";
    input.text = text;
    // Resource names are looked up in the fixtures' res folder by asking the file system, so on a
    // case-sensitive one "Room.png" is not found where only "room.png" lies. A folder of the right
    // name does not count as a file.
    input.resourceExists = [](const std::string& name) {
        return fs::is_regular_file(kFixtures / "res" / name);
    };
    input.startScripts = std::move(starts);
    return lf::lint::LintScript(input);
}

// Line and severity must match exactly, while the text needs only to occur somewhere in the
// message. A row can therefore quote just the part that tells one finding from another.
struct Expected {
    int line;
    Severity severity;
    const char* text;  // a piece of the message
};

// An empty list is a claim too: the fixture must give no finding at all, not even a warning.
struct FixtureCase {
    const char* fixture;
    std::vector<Expected> findings;  // all of them, in order
};

class LintFixture : public testing::TestWithParam<FixtureCase> {};

// Findings are compared position by position, so a change in the order in which the linter reports
// them fails here just as a lost or extra finding does.
TEST_P(LintFixture, GivesExactlyItsFindings) {
    const FixtureCase& c = GetParam();
    lf::lint::LintResult result = Lint(ReadText(kFixtures / c.fixture));
    // The whole list is formatted first, so that a failure at one position also prints its
    // neighbours and shows whether a finding is missing, added or moved.
    std::string all;
    for (const auto& f : result.findings) all += lf::lint::FormatFinding(c.fixture, f) + "\n";
    // This has to be an ASSERT: the loop below indexes the result by the number of expected
    // findings and would read past its end if the linter gave fewer.
    ASSERT_EQ(result.findings.size(), c.findings.size()) << all;
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        EXPECT_EQ(result.findings[i].line, c.findings[i].line) << all;
        EXPECT_EQ(result.findings[i].severity, c.findings[i].severity) << all;
        EXPECT_NE(result.findings[i].message.find(c.findings[i].text), std::string::npos) << all;
    }
}

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

INSTANTIATE_TEST_SUITE_P(
    Kinds, LintFixture,
    testing::Values(
        FixtureCase{"clean.xml", {}}, FixtureCase{"bad_xml.xml", {{4, E, "XML does not parse (column 3)"}}},
        FixtureCase{"unknown_command.xml",
                    {{3, E, "\"대사잇끼\" (nearest: \"대사잇기\")"},
                     {4, E, "\"cg\" (nearest: \"CG\")"},
                     // Syllable by syllable "대기" is as near; letter by letter inside them, "대사" is.
                     {5, E, "\"대샤\" (nearest: \"대사\")"}}},
        FixtureCase{"too_few_args.xml", {{3, E, "\"이동\" reads 4 arguments, this event has 2"}}},
        FixtureCase{"bad_number.xml",
                    {{4, E, "\"1.5s\" is not a number (reads as 1.5)"},
                     {5, E, "\"20.5\" is not an integer (reads as 20)"}}},
        FixtureCase{"bad_flag.xml", {{3, W, "flag \"yes\" is not one letter"}}},
        FixtureCase{
            "unknown_script.xml",
            {{3, E, "\"스크립트타이머\" names script \"Later\""},
             {4, E,
              "\"선택지범위\" names script \"game_first\", which no SCRIPT has (nearest: \"Game_First\")"}}},
        FixtureCase{"unknown_callback.xml", {{3, E, "no callback \"callLocLobby\""}}},
        FixtureCase{"missing_file.xml",
                    {{3, E, "sound file \"theme.ogg\""}, {4, E, "picture file \"Room.png\""}}},
        FixtureCase{"shake_count.xml",
                    {{3, W, "\"화면흔들기\" argument 2: 2147483647 shakes is beyond reason"},
                     {4, E, "\"-2147483649\" is not an integer (reads as 2147483647)"},
                     {4, W, "\"CG흔들기\" argument 3: 2147483647 shakes is beyond reason"}}},
        FixtureCase{"duplicate_script.xml", {{4, W, "duplicate SCRIPT name \"Twice\" (first at line 3)"}}},
        FixtureCase{
            "empty_evt_txt.xml",
            {{3, W, "empty EVT"}, {4, W, "empty TXT as command word"}, {5, W, "empty TXT (argument 1)"}}},
        FixtureCase{"unreachable.xml",
                    {{4, W, "\"Orphan\" is reachable from no"},
                     {5, W, "\"Chapter2\" is reachable from no"},
                     {6, W, "\"Chapter2_Room\" is reachable from no"}}},
        // Only a skin makes the window again, also in a called script; a call can also remove it.
        FixtureCase{"dialogue_window.xml",
                    {{4, W, "dialogue after \"ALLDCG\" (line 3), which removed the dialogue window"},
                     {9, W, "dialogue after \"ALLDCG\" (line 7)"},
                     {12, W, "dialogue after \"ALLDCG\" (line 11)"}}}),
    [](const testing::TestParamInfo<FixtureCase>& info) {
        // The stem gives "bad_xml" for "bad_xml.xml". GoogleTest accepts only letters, digits and
        // underscores in these names and wants each one once, so a fixture file with a hyphen or a
        // second row for the same fixture would not work here.
        std::string name = fs::path(info.param.fixture).stem().string();
        return name;
    });

// Uses the same fixture as the "unreachable.xml" row, which gives three warnings when no start is
// passed. With Chapter2 as a start, both Chapter2 and Chapter2_Room count as reachable and only
// Orphan is left.
TEST(Lint, SceneCatalogScenesAreStartingPoints) {
    std::string catalog = ReadText(kFixtures / "catalog" / "SceneInfo.xml");
    // Checked first, so that the start passed by hand below is known to be the one that the
    // catalog really yields.
    ASSERT_EQ(lf::lint::SceneCatalogNames(catalog), std::vector<std::string>{"Chapter2"});
    lf::lint::LintResult result = Lint(ReadText(kFixtures / "unreachable.xml"), {"Chapter2"});
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_NE(result.findings[0].message.find("\"Orphan\""), std::string::npos);
}

// Both catalog checks take the finished result of linting the story as their second argument, so
// the story must be linted first. The lines they report are those of the catalog text, not of the
// story.
TEST(Lint, TheCatalogsNameWhatTheStoryLacksAtTheirOwnLines) {
    const lf::lint::LintResult story = Lint(
        "<ELM><SCRIPT NAME=\"Game_First\">"
        "<EVT><TXT>변수</TXT><TXT>item_01</TXT><TXT>1</TXT></EVT>"
        "<EVT><TXT>변수</TXT><TXT>gettingItem</TXT><TXT>2</TXT></EVT>"
        "<EVT><TXT>조건</TXT><TXT>selectedItem</TXT><TXT>같다</TXT><TXT>6</TXT><TXT>Chapter2</TXT></EVT>"
        "<EVT><TXT>함수호출</TXT><TXT>callDrugMix</TXT></EVT>"
        "</SCRIPT><SCRIPT NAME=\"Chapter2\"/></ELM>");
    const std::vector<lf::lint::Finding> scenes = lf::lint::LintSceneCatalog(
        "<SceneInfo>\n<Scene><Name>Chapter2</Name></Scene>\n<Scene><Name>Chapter3</Name></Scene>\n</"
        "SceneInfo>",
        story);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].line, 3);
    EXPECT_NE(scenes[0].message.find("scene \"Chapter3\" is no SCRIPT of the story (nearest: \"Chapter2\")"),
              std::string::npos)
        << scenes[0].message;

    // 1 and 2 are given, 1 combines into 3, which splits into 5; 6 is the item in use, 55 the drug
    // mixing's; 4 is only 1's partner.
    const std::vector<lf::lint::Finding> items = lf::lint::LintItemCatalog(
        "<ItemInfo>\n"
        "<Item><Name>a</Name><Index>1</Index><MixItem IndexItem=\"4\" ResultIndex=\"3\"/></Item>\n"
        "<Item><Name>b</Name><Index>2</Index></Item>\n"
        "<Item><Name>c</Name><Index>3</Index><Division>5</Division></Item>\n"
        "<Item><Name>d</Name><Index>4</Index></Item>\n"
        "<Item><Name>e</Name><Index>5</Index></Item>\n"
        "<Item><Name>f</Name><Index>6</Index></Item>\n"
        "<Item><Name>g</Name><Index>55</Index></Item>\n"
        "</ItemInfo>",
        story);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].line, 5);
    EXPECT_EQ(items[0].severity, Severity::Warning);
    EXPECT_NE(items[0].message.find("item 4 (\"d\") is never given by the story: no \"item_04\""),
              std::string::npos)
        << items[0].message;
}

TEST(Lint, LinesCountCarriageReturnLineEndsOnce) {
    std::string text =
        "<ELM>\r\n<SCRIPT NAME=\"Game_First\">\r\n<EVT><TXT>없는명령</TXT></EVT>\r</SCRIPT></ELM>";
    lf::lint::LintResult result = Lint(text);
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].line, 3);
}

// The tags are never closed, yet the depth is what must be reported, and just once: a hundred
// thousand open elements give one finding, not one each.
TEST(Lint, NestingTooDeepForTheParserDoesNotParse) {
    std::string deep = "<ELM>\n<SCRIPT NAME=\"Game_First\">\n";
    for (int i = 0; i < 100000; ++i) deep += "<EVT>";
    lf::lint::LintResult result = Lint(deep);
    ASSERT_EQ(result.findings.size(), 1u);
    // The column shows where the parser gave up. Each "<EVT>" is 5 bytes, so column 4991 is 998 *
    // 5 + 1, the start of the 999th. With ELM and SCRIPT, 1000 elements are open at that point.
    EXPECT_EQ(result.findings[0].line, 3);
    EXPECT_NE(result.findings[0].message.find("XML does not parse (column 4991): Elements nested too deep."),
              std::string::npos);
    // Scene is left open each time, so every further Scene lies inside the one before. The names
    // read before the parser fails are not handed out: the result is empty.
    std::string catalog = "<SceneInfo>";
    for (int i = 0; i < 100000; ++i) catalog += "<Scene><Name>A</Name>";
    EXPECT_TRUE(lf::lint::SceneCatalogNames(catalog).empty());
}

TEST(Lint, NulBytesAndCharacterReferencesThatAreNoCharacterAreFoundOnTheirLine) {
    auto story = [](const std::string& text) {
        return "<ELM>\n<SCRIPT NAME=\"Game_First\">\n<EVT><TXT>대사</TXT>\n<TXT>" + text +
               "</TXT></EVT>\n</SCRIPT></ELM>";
    };
    const struct {
        const char* label;
        // The NUL case gives its length of 3 explicitly, since a string built from the bare
        // literal would end at the NUL and hold only "a".
        std::string text;
        Severity severity;
        std::string message;
    } cases[] = {
        // The parser stops at these, and says line 0 or a line after them.
        {"a NUL byte", std::string("a\0b", 3), Severity::Error,
         "XML does not parse (column 7): a NUL byte; the game loads no script from this file"},
        {"a reference to no number", "&#12a;", Severity::Error,
         "XML does not parse (column 6): the character reference \"&#12a;\" is not a character; the game "
         "loads no script from this file"},
        // The parser reads these as nothing, and the text after "&#0;" is lost.
        {"a reference to 0", "a&#0;b", Severity::Warning,
         "the character reference \"&#0;\" is not a character; the game reads no character for it"},
        {"a reference beyond Unicode", "&#x110000;", Severity::Warning,
         "the character reference \"&#x110000;\" is not a character; the game reads no character for it"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        lf::lint::LintResult result = Lint(story(c.text));
        ASSERT_EQ(result.findings.size(), 1u);
        EXPECT_EQ(result.findings[0].line, 4);
        EXPECT_EQ(result.findings[0].severity, c.severity);
        // Whole messages are compared here, not pieces, so the wording that tells a file that does
        // not load from a single lost character is fixed by this test.
        EXPECT_EQ(result.findings[0].message, c.message);
    }
    // The counterpart to the table: a hexadecimal and a decimal reference to real characters, a
    // named entity, and a "&#0;" inside a comment, where it is only text. None of them may be
    // reported.
    EXPECT_TRUE(Lint(story("&#xAC00;&#65; &amp;<!-- &#0; -->")).findings.empty());
}

TEST(Lint, AHugeUnknownWordIsQuotedShortWithoutANearestCommand) {
    // 10 << 20 is 10,485,760 letters, enough to make a search for the nearest command word, or a
    // message that quotes the word in full, clearly noticeable.
    const std::string word(10 << 20, 'x');
    lf::lint::LintResult result =
        Lint("<ELM><SCRIPT NAME=\"Game_First\"><EVT><TXT>" + word + "</TXT></EVT></SCRIPT></ELM>");
    ASSERT_EQ(result.findings.size(), 1u);
    // Equality rules out a "nearest" part and fixes the cut: 80 letters inside the quotes, with
    // the dots after the closing quote so that they cannot be taken for part of the word.
    EXPECT_EQ(result.findings[0].message,
              "unknown command word \"" + std::string(80, 'x') + "\"...; the event is skipped");
}

// Where `piece` stands in `text` (its first occurrence after `after`), as a range of lines and byte
// columns, line ends counted as the linter counts them.
lf::lint::SourceRange RangeOfPiece(const std::string& text, const std::string& piece,
                                   const std::string& after = "") {
    // The search begins behind `after` when one is given, which is how a test picks a later
    // occurrence of a piece. Both strings must occur in the text, since the offsets are used
    // without a further check.
    const std::size_t begin = text.find(piece, after.empty() ? 0 : text.find(after) + after.size());
    // Turns a byte offset into a line and a column, both counted from 1, by walking the text from
    // its start and remembering where the last line began.
    auto at = [&](std::size_t offset) {
        int line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < offset; ++i) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            if ((text[i] == '\n' || text[i] == '\r') && !crlf) {
                ++line;
                lineStart = i + 1;
            }
        }
        return std::pair<int, int>{line, static_cast<int>(offset - lineStart + 1)};
    };
    const auto [line, column] = at(begin);
    // The end is the place just behind the last byte. A word of two Korean letters is 6 bytes, so
    // one that starts at column 11 ends at column 17.
    const auto [endLine, endColumn] = at(begin + piece.size());
    return {line, column, endLine, endColumn};
}

// Comparing ranges in this form lets a failed check print something like "3:11-3:17" instead of
// the raw bytes of a struct.
std::string Show(const lf::lint::SourceRange& r) {
    return std::to_string(r.line) + ":" + std::to_string(r.column) + "-" + std::to_string(r.endLine) + ":" +
           std::to_string(r.endColumn);
}

TEST(Lint, EachFindingPointsAtTheWordOrTagItIsAbout) {
    struct Case {
        const char* label;
        std::string text;
        std::string piece;  // what the only finding must cover exactly
        // Needed only where the piece also occurs earlier in the text, as with the duplicate
        // script name, which is already in `head`.
        std::string after = "";
    };
    const std::string head = "<ELM>\n<SCRIPT NAME=\"Game_First\">\n";
    const std::string tail = "\n</SCRIPT>\n</ELM>\n";
    // In the row with the word on the line after its tag, the line break and three spaces are left
    // out of the range: it runs from 4:4 to 4:10. For the XML error the piece is a single "<", so
    // the range is one byte wide, at the closing tag that does not match.
    const Case cases[] = {
        // Tabs are tab stops to the parser and one byte here; Korean letters are three bytes.
        {"unknown word after tabs and Korean",
         head + "\t<EVT>\t<TXT>대사</TXT></EVT>\t<EVT><TXT>대샤</TXT></EVT>" + tail, "대샤"},
        {"word on the line after its tag", head + "<EVT><TXT>\n   대샤  </TXT></EVT>" + tail, "대샤"},
        {"byte-order marks inside a line take no column",
         head + "<EVT>\xEF\xBB\xBF<TXT>딜레이</TXT>\xEF\xBB\xBF<TXT>1.5s</TXT></EVT>" + tail, "1.5s"},
        {"a four-byte letter before the word",
         head +
             "<EVT><TXT>대사</TXT><TXT>\xF0\x9F\x98\x80</TXT></EVT>"
             "<EVT><TXT>연속실행</TXT><TXT>yes</TXT></EVT>" +
             tail,
         "yes"},
        {"CDATA word", head + "<EVT><TXT><![CDATA[cg]]></TXT></EVT>" + tail, "<![CDATA[cg]]>"},
        {"empty TXT is its tag", head + "<EVT><TXT>대사</TXT><TXT/></EVT>" + tail, "<TXT/>"},
        {"too few arguments is the EVT tag", head + "<EVT ><TXT>이동</TXT><TXT>bg</TXT></EVT>" + tail,
         "<EVT >"},
        {"missing script is the argument", head + "<EVT><TXT>스크립트</TXT><TXT>Nowhere</TXT></EVT>" + tail,
         "Nowhere"},
        {"duplicate name is its value", head + "</SCRIPT><SCRIPT NAME=\"Game_First\">" + tail, "Game_First",
         "</SCRIPT><SCRIPT NAME=\""},
        {"element not read is its tag", head + "<EVT><TXT>대기</TXT><NOTE a='1'>x</NOTE></EVT>" + tail,
         "<NOTE a='1'>"},
        {"XML error at the parser's column, after a tab",
         "<ELM>\n\t<SCRIPT NAME=\"Game_First\"><EVT></SCRIPT>", "<", "<EVT>"},
        {"carriage returns end lines once",
         "<ELM>\r\n<SCRIPT NAME=\"Game_First\">\r<EVT><TXT>대샤</TXT></EVT>\r\n"
         "</SCRIPT></ELM>",
         "대샤"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        const lf::lint::LintResult result = Lint(c.text);
        ASSERT_EQ(result.findings.size(), 1u) << result.findings[0].message;
        const lf::lint::Finding& finding = result.findings[0];
        // The expected range counts plain bytes. Byte-order marks and tabs thus have their full
        // byte width here, whatever column the parser gives, and the linter must turn the parser's
        // columns into these.
        EXPECT_EQ(Show(finding.range), Show(RangeOfPiece(c.text, c.piece, c.after))) << finding.message;
    }
}

TEST(Lint, ATypoCarriesTheNearestNameAsItsSuggestion) {
    const lf::lint::LintResult result = Lint(
        "<ELM><SCRIPT NAME=\"Game_First\"><EVT><TXT>대샤</TXT></EVT>"
        "<EVT><TXT>스크립트</TXT><TXT>Game_Frist</TXT></"
        "EVT><EVT><TXT>" +
        std::string(60, 'q') +
        "</TXT>"
        "</EVT></SCRIPT></ELM>");
    ASSERT_EQ(result.findings.size(), 3u);
    EXPECT_EQ(result.findings[0].suggestion, "대사");
    EXPECT_EQ(result.findings[1].suggestion, "");  // too long to be near any word
    EXPECT_EQ(result.findings[2].suggestion, "Game_First");
}

TEST(Lint, OutlineHoldsEveryScriptWithItsEventsAsTheGameReadsThem) {
    // Built by hand because Lint() has no way to ask for an outline. No resource lookup is set,
    // and the story names no file that would need one.
    lf::lint::LintInput input;
    input.text =
        "<ELM>\n<SCRIPT NAME=\"Game_First\">\n  <EVT><TXT>스크립트</TXT><TXT>  A </TXT></EVT>\n</SCRIPT>\n"
        "<SCRIPT NAME='A'><EVT><TXT>대기</TXT></EVT></SCRIPT><SCRIPT "
        "NAME=\"A\"><EVT><TXT>x</TXT></EVT></SCRIPT>\n"
        "</ELM>";
    input.outline = true;
    const lf::lint::LintResult result = lf::lint::LintScript(input);
    ASSERT_EQ(result.outline.size(), 3u);
    const lf::lint::OutlineScript& first = result.outline[0];
    EXPECT_EQ(first.name, "Game_First");
    EXPECT_EQ(Show(first.nameRange), Show(RangeOfPiece(input.text, "Game_First")));
    // The SCRIPT element begins at offset 6, behind "<ELM>" and its line break. Its length is the
    // offset of "</SCRIPT>" plus the 9 bytes of that tag minus those 6, hence the + 3.
    EXPECT_EQ(Show(first.element),
              Show(RangeOfPiece(input.text, input.text.substr(6, input.text.find("</SCRIPT>") + 3))));
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_EQ(Show(first.events[0].tag), Show(RangeOfPiece(input.text, "<EVT>")));
    // The command word is counted among the words, so index 0 is the command and index 1 its first
    // argument.
    ASSERT_EQ(first.events[0].words.size(), 2u);
    EXPECT_EQ(first.events[0].words[1].text, "A");  // the game trims the word
    // The `after` text is needed since a capital A already occurs in "NAME"; the range covers the
    // trimmed letter without the spaces around it.
    EXPECT_EQ(Show(first.events[0].words[1].range), Show(RangeOfPiece(input.text, "A", "<TXT>  ")));
    EXPECT_TRUE(result.outline[1].kept);
    EXPECT_EQ(Show(result.outline[1].nameRange), Show(RangeOfPiece(input.text, "A", "NAME='")));
    EXPECT_FALSE(result.outline[2].kept);  // the game drops the second "A" and reads none of its events
    EXPECT_TRUE(result.outline[2].events.empty());
    // The same input with the flag off gives no outline, so a caller has to ask for it.
    input.outline = false;
    EXPECT_TRUE(lf::lint::LintScript(input).outline.empty());
}

TEST(Lint, ThousandsOfMisspeltNamesAreAllFoundAndOnlyTheFirstNameTheirNearest) {
    // Finding the nearest of thousands of names for each of thousands of typos would take minutes: the
    // search has a bound, and past it the findings stay without a suggestion.
    std::string text = "<ELM>";
    constexpr int kScripts = 3000;
    for (int i = 0; i < kScripts; ++i) {
        // Script 0 is the story's start and each script calls the next, Scene_1 to Scene_2999, so
        // all are reachable and no such warning mixes in. Besides that call, each script names one
        // Missing_ script that does not exist.
        text += "<SCRIPT NAME=\"" + (i == 0 ? std::string("Game_First") : "Scene_" + std::to_string(i)) +
                "\"><EVT><TXT>스크립트</TXT><TXT>Missing_" + std::to_string(i) +
                "</TXT></EVT><EVT><TXT>스크립트</TXT><TXT>Scene_" + std::to_string(i + 1) +
                "</TXT></EVT></SCRIPT>";
    }
    const lf::lint::LintResult result = Lint(text + "</ELM>");
    // One finding for each of the 3000 Missing_ names, and one more because the last script calls
    // Scene_3000, while the scripts end at Scene_2999.
    ASSERT_EQ(result.findings.size(), static_cast<std::size_t>(kScripts + 1));
    EXPECT_EQ(result.findings.front().suggestion, "Scene_1");
    EXPECT_NE(result.findings.front().message.find("(nearest: \"Scene_1\")"), std::string::npos);
    // A near name does exist for these late typos, as Scene_3000 is one digit away from Scene_300.
    // The empty suggestion thus comes from the bound on the search, not from a lack of candidates.
    EXPECT_EQ(result.findings.back().suggestion, "");
    EXPECT_EQ(result.findings.back().message.find("nearest"), std::string::npos);
}

TEST(Lint, NamesAndBookmarksLongerThanASaveHoldsAreErrors) {
    // These two lengths stand on either side of the limit for variable names: 1023 bytes pass and
    // 1024 are an error. Bookmarks are tested the same way further down with 4095 and 4096.
    const std::string longest(1023, 'v'), tooLong(1024, 'w');
    std::string script =
        "<ELM>\n<SCRIPT NAME=\"Game_First\">\n"  // 1-2
        "<EVT><TXT>변수</TXT><TXT>" +
        longest +
        "</TXT><TXT>1</TXT></EVT>\n"  // 3
        "<EVT><TXT>변수</TXT><TXT>" +
        tooLong +
        "</TXT><TXT>1</TXT></EVT>\n"  // 4
        "<EVT><TXT>글로벌변수</TXT><TXT>" +
        tooLong +
        "</TXT><TXT>1</TXT></EVT>\n"  // 5
        "<EVT><TXT>북마크</TXT><TXT>" +
        std::string(4095, 'b') +
        "</TXT></EVT>\n"  // 6
        "<EVT><TXT>북마크</TXT><TXT>" +
        std::string(4096, 'b') + "</TXT></EVT>\n";  // 7
    // Then more variables than a save holds: at 1,016 bytes each the 4,128th passes its 4 MB.
    for (int i = 0; i < 4200; ++i) {
        // The number in front keeps the 4200 names different, and the padding brings each to 1008
        // bytes, within the limit for one name, so that only their sum is at fault.
        std::string name = std::to_string(i);
        name.resize(1008, '_');
        script += "<EVT><TXT>변수</TXT><TXT>" + name + "</TXT><TXT>1</TXT></EVT>\n";  // 8 on
    }
    script += "</SCRIPT></ELM>";
    lf::lint::LintResult result = Lint(script);
    std::string all;
    // Each entry is cut to 200 characters so that a failure stays readable even if a message
    // quotes a whole name.
    for (const auto& f : result.findings)
        all += lf::lint::FormatFinding("story.xml", f).substr(0, 200) + "\n";
    // The 4200 variables add just one finding: the size is reported where the limit is passed, and
    // the variables after that point give no more.
    ASSERT_EQ(result.findings.size(), 4u) << all;
    const struct {
        int line;
        const char* text;
    } expected[] = {{4, "variable name of 1024 bytes"},
                    {5, "variable name of 1024 bytes"},
                    {7, "bookmark of 4096 bytes"},
                    {8 + 4127, "more than the 4194304 bytes a save holds"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(result.findings[i].severity, Severity::Error);
        EXPECT_EQ(result.findings[i].line, expected[i].line) << all;
        EXPECT_NE(result.findings[i].message.find(expected[i].text), std::string::npos) << all;
        // A name of 1024 bytes quoted in full would break this limit, so the linter has to shorten
        // what it quotes.
        EXPECT_LT(result.findings[i].message.size(), 300u);
    }
}

TEST(Lint, CallGraphHasOneLabelledEdgePerCommandAndMarksMissingScripts) {
    lf::lint::LintResult result = Lint(
        "<ELM><SCRIPT NAME=\"Game_First\">"
        "<EVT><TXT>스크립트</TXT><TXT>A</TXT></EVT><EVT><TXT>스크립트</TXT><TXT>A</TXT></EVT>"
        "<EVT><TXT>조건문</TXT><TXT>v</TXT><TXT>==</TXT><TXT>1</TXT><TXT>A</TXT><TXT>Gone</TXT></EVT>"
        "</SCRIPT><SCRIPT NAME=\"A\"/></ELM>");
    std::string dot = lf::lint::CallGraphDot(result);
    // The "];" right behind the label shows that an edge to an existing script carries no further
    // attributes; the one to the missing script is dashed and red.
    EXPECT_NE(dot.find("\"Game_First\" -> \"A\" [label=\"스크립트\"];"), std::string::npos) << dot;
    EXPECT_NE(dot.find("\"Game_First\" -> \"A\" [label=\"조건문\"];"), std::string::npos) << dot;
    EXPECT_NE(dot.find("\"Game_First\" -> \"Gone\" [label=\"조건문\", style=dashed, color=red];"),
              std::string::npos)
        << dot;
    // The events name scripts four times, but the two identical calls of A share one edge. An edge
    // is told apart by caller, target and command word, so A reached through another command is a
    // second edge.
    EXPECT_EQ(result.edges.size(), 3u);
}

// Runs the linter program; returns its exit code and fills `out` with what it printed.
int RunLint(const std::string& arguments, std::string& out) {
    // The process id keeps test programs that run side by side from writing to the same file.
    // Within one process the name is used again, which works because each call removes the file
    // before it returns.
    fs::path capture = fs::temp_directory_path() / ("lint_out_" + std::to_string(::getpid()));
    // The shell sends output to the file first and then errors to the same place, so `out` holds
    // both. The arguments pass through the shell unquoted, so paths in them must not contain
    // spaces.
    std::string command = std::string(LINT_EXECUTABLE) + " " + arguments + " >" + capture.string() + " 2>&1";
    int status = std::system(command.c_str());
    out = ReadText(capture);
    fs::remove(capture);
    // A run that did not end with an exit status gives -1, a value no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The codes are 0 for a script without errors, 1 when the linter finds an error and 2 when it
// cannot do its work: wrong options, an input it cannot read or an output it cannot write.
TEST(LintProgram, ExitCodesAndMessageForm) {
    std::string res = "--resources " + (kFixtures / "res").string() + " ";
    std::string out;
    EXPECT_EQ(RunLint(res + (kFixtures / "clean.xml").string(), out), 0) << out;
    EXPECT_EQ(out, "");
    // This fixture gives a warning, and a warning alone leaves the exit code at 0.
    EXPECT_EQ(RunLint(res + (kFixtures / "bad_flag.xml").string(), out), 0) << out;
    std::string tooFew = (kFixtures / "too_few_args.xml").string();
    EXPECT_EQ(RunLint(res + tooFew, out), 1);
    // The path is printed just as it was given on the command line, followed by line, severity and
    // message, and nothing else is printed.
    EXPECT_EQ(out, tooFew + ":3: error: \"이동\" reads 4 arguments, this event has 2\n");
    // The game draws text in the system's NanumGothic where no root has the font the story names.
    EXPECT_EQ(RunLint(res + (kFixtures / "default_font.xml").string(), out), 0) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunLint(res + "/nonexistent/ko.xml", out), 2);
    EXPECT_EQ(RunLint(res + kFixtures.string(), out), 2);  // a directory
    EXPECT_EQ(RunLint("--graph", out), 2);
    EXPECT_EQ(RunLint("--bogus x.xml", out), 2);
    // Outputs that take no bytes (a full disk) fail the run instead of passing for a clean script.
    EXPECT_EQ(RunLint("--graph /dev/full " + res + (kFixtures / "clean.xml").string(), out), 2);
    EXPECT_EQ(out, "lanternfly-lint: cannot write /dev/full: No space left on device\n");
    // RunLint sends output to a file of its own, so this run is started directly to put /dev/full
    // there. The script must have a finding, as otherwise nothing would be written and nothing
    // could fail; the failed write then counts for more than the error found.
    const int status =
        std::system((std::string(LINT_EXECUTABLE) + " " + res + tooFew + " >/dev/full 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

TEST(LintProgram, CatalogsFromAnotherRootThanTheScriptsAreNamedAndCheckedAgainstIt) {
    const fs::path dir = fs::temp_directory_path() / ("lint_story_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely on disk before the linter is started.
    std::ofstream(dir / "ko.xml")
        << "<ELM>\n<SCRIPT NAME=\"Game_First\"><EVT><TXT>대기</TXT></EVT></SCRIPT>\n</ELM>\n";
    const fs::path catalogs = kFixtures / "catalog";
    std::string out;
    EXPECT_EQ(RunLint("--resources " + dir.string() + " --resources " + catalogs.string() + " " +
                          (dir / "ko.xml").string(),
                      out),
              0)
        << out;
    // The whole output is compared, so the order counts as well: first the warning at the script
    // about where the catalog comes from, then the catalog's own warning under its own path and
    // line. Both are warnings, hence exit code 0.
    EXPECT_EQ(out, (dir / "ko.xml").string() + ":1: warning: \"SceneInfo.xml\" comes from " +
                       catalogs.string() + ", not from the folder of ko.xml (" + dir.string() +
                       "): the history screen lists its scenes and entering play sets their required "
                       "variables; a story of its own puts its SceneInfo.xml beside its script\n" +
                       (catalogs / "SceneInfo.xml").string() +
                       ":2: warning: scene \"Chapter2\" is no SCRIPT of the story (nearest: \"Game_First\"): "
                       "play started there from the history screen runs nothing\n");
    fs::remove_all(dir);
}

TEST(LintProgram, DefaultRootsIncludeTheScriptsFolderAndGraphIsWritten) {
    // clean.xml names files that lie in res/, not beside it: without --resources they are missing.
    fs::path dir = fs::temp_directory_path() / ("lint_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(kFixtures / "clean.xml", dir / "ko.xml");
    std::string out;
    // Run before the files are copied, this shows that the missing picture is really noticed;
    // without it, the success further down would prove little.
    EXPECT_EQ(RunLint((dir / "ko.xml").string(), out), 1);
    EXPECT_NE(out.find("\"room.png\" is in none of the resource roots"), std::string::npos) << out;
    // With the files beside the script and still no --resources, the next run succeeds, so the
    // script's own folder must be among the default roots.
    fs::copy_file(kFixtures / "res" / "room.png", dir / "room.png");
    fs::copy_file(kFixtures / "res" / "door.wav", dir / "door.wav");
    fs::path graph = dir / "calls.dot";
    EXPECT_EQ(RunLint("--graph " + graph.string() + " " + (dir / "ko.xml").string(), out), 0) << out;
    EXPECT_NE(ReadText(graph).find("\"Game_First\" -> \"Yes\" [label=\"조건문\"];"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
