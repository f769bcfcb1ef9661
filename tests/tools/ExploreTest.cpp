// The story explorer: a small branching story whose report must name exactly what was put in it (its
// unreachable script, its dead end, its two endings, with paths and lines, and a loop that ends), small
// stories with one dead end each, and the command line's exit code and files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TableRow.h"
#include "tools/explore/StoryExplorer.h"

namespace {

namespace fs = std::filesystem;
using lf::explore::StoryStop;

const fs::path kBranching = fs::path(EXPLORE_FIXTURES) / "branching";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The line of `path` that holds `needle` (1-based), 0 when none does.
int LineHolding(const fs::path& path, const std::string& needle) {
    std::istringstream in(ReadText(path));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find(needle) != std::string::npos) return number;
    }
    return 0;
}

class Explore : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lanternfly-explore-test-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "story");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `extraRoots` follow the story's folder, e.g. the sample's pictures.
    lf::explore::ExploreReport explore(const fs::path& story, std::vector<std::string> extraRoots = {}) {
        lf::explore::ExploreOptions options;
        options.resourceRoots = {story.string()};
        options.resourceRoots.insert(options.resourceRoots.end(), extraRoots.begin(), extraRoots.end());
        options.writablePath = (dir_ / "saves").string();
        options.maxFrames = 3000;
        std::string error;
        lf::explore::ExploreReport report = lf::explore::Explore(options, error);
        EXPECT_EQ(error, "");
        return report;
    }

    // A story of the scripts given, as one ko.xml.
    fs::path story(const std::string& scripts) {
        std::ofstream(dir_ / "story" / "ko.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ELM>\n"
                                                 << scripts << "</ELM>\n";
        return dir_ / "story";
    }

    fs::path dir_;
};

TEST_F(Explore, BranchingStoryReportsExactlyItsEndingsDeadEndAndUnreachedScript) {
    lf::explore::ExploreReport report = explore(kBranching);
    const fs::path file = kBranching / "ko.xml";

    EXPECT_EQ(report.unreached, std::vector<std::string>{"Orphan"});
    EXPECT_EQ(report.reached,
              (std::vector<std::string>{"Game_First", "Left", "Solved", "GaveUp", "Right", "Right_End"}));
    ASSERT_EQ(report.deadEnds.size(), 1u);
    const StoryStop& dead = report.deadEnds[0];
    EXPECT_EQ(dead.kind, "missing-script");
    EXPECT_EQ(dead.script, "GaveUp");
    EXPECT_EQ(dead.line, LineHolding(file, "<TXT>Retry</TXT>"));
    EXPECT_EQ(dead.path, (std::vector<std::string>{"left", "callSafeDial: given up"}));

    ASSERT_EQ(report.endings.size(), 2u);
    EXPECT_EQ(report.endings[0].kind, "callGameOver");
    EXPECT_EQ(report.endings[0].line, LineHolding(file, "callGameOver"));
    EXPECT_EQ(report.endings[0].path, (std::vector<std::string>{"left", "callSafeDial: solved"}));
    EXPECT_EQ(report.endings[1].kind, "callMainMenu");
    EXPECT_EQ(report.endings[1].line, LineHolding(file, "callMainMenu"));
    EXPECT_EQ(report.endings[1].path, (std::vector<std::string>{"right", "stay"}));

    // "back" returns to the first choice: that state was played already, so the loop ends there.
    EXPECT_TRUE(report.cutOff.empty());
    EXPECT_EQ(report.transitions.count({"Right", "Game_First"}), 1u);
    EXPECT_GE(report.visits["Game_First"], 2);
}

TEST_F(Explore, CoverageMarksTheLinesNoBranchPlayed) {
    lf::explore::ExploreReport report = explore(kBranching);
    const std::string coverage = lf::explore::CoverageText(report);
    const std::string orphanLine = std::to_string(LineHolding(kBranching / "ko.xml", "NAME=\"Orphan\"") + 1);
    EXPECT_NE(coverage.find("ko.xml:" + orphanLine + ": never played: 대기\n"), std::string::npos)
        << coverage;
    const std::string startLine = std::to_string(LineHolding(kBranching / "ko.xml", "<TXT>back</TXT></EVT>"));
    EXPECT_NE(coverage.find("ko.xml:" + startLine + ": played "), std::string::npos) << coverage;
    EXPECT_EQ(coverage.find("never played", coverage.find("never played") + 1), std::string::npos)
        << "only the orphan's line is unplayed:\n"
        << coverage;
}

TEST_F(Explore, EachKindOfDeadEndIsFoundWhereItIs) {
    struct Case {
        const char* label;
        const char* scripts;
        const char* kind;
        const char* needle;  // a piece of the line the dead end points at
    };
    const Case cases[] = {
        {"choice wait with no buttons",
         "<SCRIPT NAME=\"Game_First\"><EVT><TXT>딜레이</TXT><TXT>0.1</TXT></EVT>\n"
         "<EVT><TXT>선택지대기</TXT></EVT></SCRIPT>\n",
         "choice-without-buttons", "선택지대기"},
        {"touch wait under continuous run",
         "<SCRIPT NAME=\"Game_First\"><EVT><TXT>연속실행</TXT><TXT>y</TXT></EVT>\n"
         "<EVT><TXT>대기</TXT></EVT></SCRIPT>\n",
         "touch-wait-in-continuous-run", "<TXT>대기</TXT>"},
        {"callback nobody registers",
         "<SCRIPT NAME=\"Game_First\"><EVT><TXT>함수호출</TXT><TXT>callNobody</TXT></EVT></SCRIPT>\n",
         "unregistered-callback", "callNobody"},
        {"queue runs dry",
         "<SCRIPT NAME=\"Game_First\"><EVT><TXT>대기</TXT></EVT>\n"
         "<EVT><TXT>딜레이</TXT><TXT>0.2</TXT></EVT></SCRIPT>\n",
         "queue-runs-dry", "딜레이"},
        {"missing script in a condition that holds",
         "<SCRIPT NAME=\"Game_First\"><EVT><TXT>조건</TXT><TXT>x</TXT><TXT>같다</TXT><TXT>0</TXT>"
         "<TXT>Nowhere</TXT></EVT></SCRIPT>\n",
         "missing-script", "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path dir = story(c.scripts);
        lf::explore::ExploreReport report = explore(dir);
        ASSERT_EQ(report.deadEnds.size(), 1u);
        EXPECT_EQ(report.deadEnds[0].kind, c.kind);
        EXPECT_EQ(report.deadEnds[0].line, LineHolding(dir / "ko.xml", c.needle));
        EXPECT_TRUE(report.endings.empty());
    }
}

TEST_F(Explore, ATimerIsABranchBesideTheButtons) {
    const fs::path dir = story(
        "<SCRIPT NAME=\"Game_First\"><EVT><TXT>스크립트타이머</TXT><TXT>Late</TXT><TXT>1</TXT></EVT>\n"
        "<EVT><TXT>선택지범위</TXT><TXT>now</TXT><TXT>100</TXT><TXT>300</TXT><TXT>0</TXT><TXT>0</TXT>"
        "<TXT>10</TXT><TXT>200</TXT><TXT>200</TXT><TXT>Now</TXT></EVT>\n"
        "<EVT><TXT>선택지대기</TXT></EVT></SCRIPT>\n"
        "<SCRIPT NAME=\"Now\"><EVT><TXT>스크립트타이머해제</TXT></EVT>\n"
        "<EVT><TXT>함수호출</TXT><TXT>callMainMenu</TXT></EVT></SCRIPT>\n"
        "<SCRIPT NAME=\"Late\"><EVT><TXT>함수호출</TXT><TXT>callGameOver</TXT></EVT></SCRIPT>\n");
    lf::explore::ExploreReport report = explore(dir);
    ASSERT_EQ(report.endings.size(), 2u);
    EXPECT_EQ(report.endings[0].path, std::vector<std::string>{"now"});
    EXPECT_EQ(report.endings[1].kind, "callGameOver");
    EXPECT_EQ(report.endings[1].path, std::vector<std::string>{"(timer)"});
    EXPECT_TRUE(report.deadEnds.empty());
}

TEST_F(Explore, ItemsAreCombinedSplitAndUsedInTheInventoryToReachAScript) {
    const fs::path dir = fs::path(EXPLORE_FIXTURES) / "items";
    // The inventory's pictures are the sample's: an item the screen cannot show cannot be tapped.
    lf::explore::ExploreReport report = explore(dir, {LANTERNFLY_RESOURCE_DIR});
    EXPECT_TRUE(report.unreached.empty()) << report.unreached.front();
    EXPECT_TRUE(report.deadEnds.empty());
    ASSERT_EQ(report.endings.size(), 2u);
    EXPECT_EQ(report.endings[0].kind, "callGameOver");
    EXPECT_EQ(report.endings[0].path, std::vector<std::string>{"notice"});
    EXPECT_EQ(report.endings[1].kind, "callMainMenu");
    EXPECT_EQ(report.endings[1].line, LineHolding(dir / "ko.xml", "callMainMenu"));
    // Combining and splitting put the item in use away, so the torch is used last; the torch and the
    // batteries are no use on their own and are not tried.
    EXPECT_EQ(report.endings[1].path,
              (std::vector<std::string>{"combine 3+4", "split 6", "use item 5", "notice"}));
}

TEST_F(Explore, AVariableNoScriptAheadTestsNoLongerTellsStatesApart) {
    auto area = [](const char* name, const char* script, const char* x = "100") {
        return std::string("<EVT><TXT>선택지범위</TXT><TXT>") + name + "</TXT><TXT>" + x +
               "</TXT><TXT>300</TXT><TXT>0</TXT><TXT>0</TXT><TXT>10</TXT><TXT>200</TXT>"
               "<TXT>200</TXT><TXT>" +
               script + "</TXT></EVT>\n";
    };
    auto setAndTest = [](const char* name, const char* value) {
        return std::string("<SCRIPT NAME=\"") + name +
               "\"><EVT><TXT>DCG</TXT><TXT>a</TXT></EVT><EVT><TXT>DCG</TXT><TXT>b</TXT></EVT>\n"
               "<EVT><TXT>변수</TXT><TXT>x</TXT><TXT>" +
               value + "</TXT></EVT>\n<EVT><TXT>조건문</TXT><TXT>x</TXT><TXT>같다</TXT><TXT>" + value +
               "</TXT><TXT>Shared</TXT><TXT>Shared</TXT></EVT></SCRIPT>\n";
    };
    const fs::path dir =
        story("<SCRIPT NAME=\"Game_First\">" + area("a", "A") + area("b", "B", "900") +
              "<EVT><TXT>선택지대기</TXT></EVT></SCRIPT>\n" + setAndTest("A", "1") + setAndTest("B", "2") +
              "<SCRIPT NAME=\"Shared\">" + area("on", "End") + "<EVT><TXT>선택지대기</TXT></EVT></SCRIPT>\n" +
              "<SCRIPT NAME=\"End\"><EVT><TXT>함수호출</TXT><TXT>callMainMenu</TXT></EVT></SCRIPT>\n");
    lf::explore::ExploreReport report = explore(dir);
    ASSERT_EQ(report.endings.size(), 1u);
    EXPECT_EQ(report.endings[0].path, (std::vector<std::string>{"a", "on"}));
    // Both ways reach the same wait in "Shared", where x can no longer be read: it is played once.
    EXPECT_EQ(report.visits["Shared"], 2);
    EXPECT_EQ(report.visits["End"], 1);
}

TEST_F(Explore, CommandLineExitsOneOnADeadEndAndWritesItsFiles) {
    const fs::path json = dir_ / "report.json", dot = dir_ / "story.dot", coverage = dir_ / "coverage.txt";
    const std::string command = std::string(EXPLORE_EXECUTABLE) + " --resources '" + kBranching.string() +
                                "' --report '" + json.string() + "' --graph '" + dot.string() +
                                "' --coverage '" + coverage.string() + "' > '" + (dir_ / "out.txt").string() +
                                "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string report = ReadText(json);
    for (const char* key :
         {"\"reached\":", "\"unreached\":[\"Orphan\"]", "\"dead_ends\":", "\"endings\":", "\"branches\":",
          "\"states\":", "\"seconds\":", "\"path\":[\"left\",\"callSafeDial: given up\"]"}) {
        EXPECT_NE(report.find(key), std::string::npos) << key << " in " << report;
    }
    EXPECT_NE(ReadText(dot).find("\"Right\" -> \"Game_First\""), std::string::npos);
    EXPECT_NE(ReadText(coverage).find("never played: 대기"), std::string::npos);
    EXPECT_NE(ReadText(dir_ / "out.txt").find("path: left > callSafeDial: given up"), std::string::npos);
}

TEST_F(Explore, CommandLineExitsTwoWhenAnOutputTakesNoBytes) {
    const struct {
        const char* output;
        const char* message;
    } cases[] = {
        {"--report /dev/full", "lanternfly-explore: cannot write /dev/full: No space left on device\n"},
        {"--graph /dev/full", "lanternfly-explore: cannot write /dev/full: No space left on device\n"},
        {"--log /dev/full", "lanternfly-explore: cannot write the log /dev/full\n"},
        {"> /dev/full", "lanternfly-explore: cannot write the summary to standard output\n"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].output));
        const fs::path err = dir_ / "err.txt";
        const std::string command = std::string(EXPLORE_EXECUTABLE) + " --resources '" + kBranching.string() +
                                    "' " + cases[i].output + " 2>'" + err.string() + "'" +
                                    (std::string(cases[i].output).starts_with(">") ? "" : " >/dev/null");
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(ReadText(err), cases[i].message);
    }
}

TEST_F(Explore, CommandLineNamesCatalogsFromAnotherRootThanTheStorys) {
    const fs::path root = story(
        "  <SCRIPT NAME=\"Game_First\"><EVT><TXT>함수호출</TXT><TXT>callMainMenu</TXT></EVT></SCRIPT>\n");
    const fs::path items = fs::path(EXPLORE_FIXTURES) / "items";
    const std::string command = std::string(EXPLORE_EXECUTABLE) + " --resources '" + root.string() +
                                "' --resources '" + items.string() + "' > /dev/null 2> '" +
                                (dir_ / "err.txt").string() + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(dir_ / "err.txt"),
              "lanternfly-explore: warning: \"ItemInfo.xml\" comes from " + items.string() +
                  ", not from the folder of ko.xml (" + root.string() +
                  "): the inventory names and draws its items; a story of its own "
                  "puts its ItemInfo.xml beside its script\n");
}

}  // namespace
