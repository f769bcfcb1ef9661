// What the interpreter tells a story author: where each event it runs came from, and, in author mode
// only, each unknown command word, missing script name and missing picture once, with the line of the
// event.
#include <algorithm>

#include "framework/AuthorMode.h"
#include "tests/script/ScriptHarness.h"

namespace {

class AuthorMistakes : public ScriptHarness {
protected:
    void TearDown() override { lf::setAuthorMode(false); }

    // The captured lines that name a line of the script file.
    static std::vector<std::string> Mistakes(const lf::LogCapture& log) {
        std::vector<std::string> mistakes;
        for (const std::string& line : log.lines()) {
            if (line.rfind("ko.xml:", 0) == 0) mistakes.push_back(line);
        }
        return mistakes;
    }

    const std::string kStory =
        "<ELM>\n"
        "<SCRIPT NAME=\"Start\">\n"
        "  <EVT><TXT>대샤</TXT><TXT>안녕</TXT></EVT>\n"         // line 3
        "  <EVT><TXT>스크립트</TXT><TXT>Nowhere</TXT></EVT>\n"  // line 4
        "  <EVT><TXT>스크립트</TXT><TXT>Again</TXT></EVT>\n"    // line 5
        "</SCRIPT>\n"
        "<SCRIPT NAME=\"Again\">\n"
        "  <EVT><TXT>대샤</TXT><TXT>또</TXT></EVT>\n"           // line 8
        "  <EVT><TXT>스크립트</TXT><TXT>Nowhere</TXT></EVT>\n"  // line 9
        "</SCRIPT>\n"
        "</ELM>\n";
};

TEST_F(AuthorMistakes, EachEventRunKnowsItsScriptAndPlace) {
    LoadXml(kStory);
    std::vector<std::pair<std::string, std::size_t>> ran;
    SetScriptEventObserver([&](const ScriptEvent&) {
        const ScriptEventOrigin& origin = RunningEventOrigin();
        ran.emplace_back(origin.known ? origin.script : "?", origin.index);
    });
    Start("Start");
    Queue({{"딜레이", "0"}});  // queued by hand: no script of its own
    Step(8);
    SetScriptEventObserver(nullptr);
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"?", 0}, {"Start", 0}, {"Start", 1}, {"Start", 2}, {"Again", 0}, {"Again", 1}};
    EXPECT_EQ(ran, expected);
}

TEST_F(AuthorMistakes, AuthorModeLogsEachMistakeOnceWithItsLine) {
    struct Case {
        const char* label;
        bool author;
        std::vector<std::string> expected;
    } cases[] = {
        {"author mode",
         true,
         {"ko.xml:3: unknown command word \"대샤\" (skipped)",
          "ko.xml:4: no script named \"Nowhere\" (skipped)"}},
        {"a player's game", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        lf::setAuthorMode(c.author);
        LoadXml(kStory);
        lf::LogCapture log;
        Start("Start");
        Step(8);
        EXPECT_EQ(Mistakes(log), c.expected);
        g_listEventList.clear();
    }
}

TEST_F(AuthorMistakes, AMissingPictureIsNamedOnceWithTheLineOfTheEventThatAskedForIt) {
    lf::setAuthorMode(true);
    LoadXml(
        "<ELM>\n<SCRIPT NAME=\"Start\">\n"
        "  <EVT><TXT>CG</TXT><TXT>bg</TXT><TXT>gone.png</TXT><TXT>0</TXT><TXT>0</TXT><TXT>0</TXT><TXT>0</TXT>"
        "<TXT>0</TXT><TXT>y</TXT></EVT>\n"  // line 3
        "  <EVT><TXT>선택지버튼</TXT><TXT>b</TXT><TXT>0</TXT><TXT>0</TXT><TXT>0</TXT><TXT>0</TXT><TXT>1</TXT>"
        "<TXT>gone_n.png</TXT><TXT>gone_s.png</TXT><TXT>Start</TXT><TXT>y</TXT></EVT>\n"  // line 4
        "  "
        "<EVT><TXT>CG</TXT><TXT>bg2</TXT><TXT>gone.png</TXT><TXT>0</TXT><TXT>0</TXT><TXT>0</TXT><TXT>0</TXT>"
        "<TXT>0</TXT><TXT>y</TXT></EVT>\n"  // line 5
        "</SCRIPT>\n</ELM>\n");
    lf::LogCapture log;
    Start("Start");
    Step(5);
    std::vector<std::string> mistakes = Mistakes(log);
    const std::vector<std::string> expected = {"ko.xml:3: missing picture \"gone.png\" (not shown)",
                                               "ko.xml:4: missing picture \"gone_n.png\" (not shown)",
                                               "ko.xml:4: missing picture \"gone_s.png\" (not shown)"};
    std::sort(mistakes.begin(), mistakes.end());  // a button loads its two pictures in either order
    EXPECT_EQ(mistakes, expected);
}

}  // namespace
