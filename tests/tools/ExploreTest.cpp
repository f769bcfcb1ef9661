// The story explorer: a small branching story whose report must name exactly what was put in it (its
// unreachable script, its dead end, its two endings, with paths and lines, and a loop that ends), small
// stories with one dead end each, and the command line's exit code and files. The forked exploration
// must report what the replay reports, whatever the number of jobs; a play that crashes or hangs is a
// dead end, and an explorer that is stopped leaves no process behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/TableRow.h"
#include "tools/explore/StoryExplorer.h"

namespace {

namespace fs = std::filesystem;
using lf::explore::StoryStop;

// The story folder most tests here play, with ko.xml in it; EXPLORE_FIXTURES is a path the build
// supplies. Its shape is what the tests count on: "left" leads to the safe dial, solved to
// callGameOver and given up to a script that does not exist; "right" leads on by "stay" to
// callMainMenu or by "back" to Game_First; nothing leads to Orphan. A change to the fixture
// changes the expectations of several tests at once.
const fs::path kBranching = fs::path(EXPLORE_FIXTURES) / "branching";

std::string ReadText(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // failed comparison rather than an error here.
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
        // The first match wins, so a needle has to be long enough not to occur on an earlier line;
        // that is why some callers include the tags around a word.
        if (line.find(needle) != std::string::npos) return number;
    }
    return 0;
}

// A story explored by the replay and by forked plays.
struct SameReportCase {
    // Goes into the row's SCOPED_TRACE label.
    const char* label;
    fs::path story;
    std::vector<std::string> extraRoots;
    // The frame limit of both the replay and the forked runs: they can be compared only when they
    // are cut off at the same point.
    int64_t maxFrames;
};

// The fixture gives each test a folder and a save directory of its own. Tests either call
// explore() in this process and read the report, or run the built command line through the shell
// and read its exit code and files.
class Explore : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name are both in the folder name, so tests running at the
        // same time in separate processes do not write over each other.
        dir_ = fs::temp_directory_path() / ("lanternfly-explore-test-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since a killed test never
        // gets to TearDown.
        fs::remove_all(dir_);
        // The script has a subfolder to itself, so the reports and error texts that tests write
        // straight into dir_ stay out of the story's resource root.
        fs::create_directories(dir_ / "story");
        // In memory where the machine has it: the plays save every 0.4 s, and each save is synced.
        saves_ = lf::explore::ScratchSaveDirectory("lanternfly-explore-test-saves");
    }
    void TearDown() override {
        fs::remove_all(dir_);
        fs::remove_all(saves_);
    }

    // `extraRoots` follow the story's folder, e.g. the sample's pictures.
    lf::explore::ExploreReport explore(const fs::path& story, std::vector<std::string> extraRoots = {},
                                       lf::explore::ExploreOptions options = Options()) {
        // Replaces whatever roots the caller's options held. The story's folder comes first and
        // the extra roots follow in the order given.
        options.resourceRoots = {story.string()};
        options.resourceRoots.insert(options.resourceRoots.end(), extraRoots.begin(), extraRoots.end());
        options.writablePath = saves_.string();
        std::string error;
        lf::explore::ExploreReport report = lf::explore::Explore(options, error);
        // An EXPECT rather than an ASSERT, because ASSERT macros return without a value and this
        // function returns the report. A test that wants an error has to call lf::explore::Explore
        // itself.
        EXPECT_EQ(error, "");
        return report;
    }

    static lf::explore::ExploreOptions Options() {
        lf::explore::ExploreOptions options;
        // Small test stories finish well inside this limit, and a story that went on without end
        // would be cut off here instead of hanging the test.
        options.maxFrames = 3000;
        return options;
    }

    // A story of the scripts given, as one ko.xml.
    fs::path story(const std::string& scripts) {
        std::ofstream(dir_ / "story" / "ko.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ELM>\n"
                                                 << scripts << "</ELM>\n";
        return dir_ / "story";
    }

    // Defined further down, after Findings(): that function's return type is deduced, so its body
    // has to be seen before it can be called.
    void expectSameReports(const SameReportCase& c, std::size_t row);

    // Holds the story written by story() and every file a command line run writes.
    fs::path dir_;
    // The plays' writable path, kept apart from dir_ and removed separately in TearDown.
    fs::path saves_;
};

TEST_F(Explore, BranchingStoryReportsExactlyItsEndingsDeadEndAndUnreachedScript) {
    lf::explore::ExploreReport report = explore(kBranching);
    const fs::path file = kBranching / "ko.xml";

    EXPECT_EQ(report.unreached, std::vector<std::string>{"Orphan"});
    // Vectors compare element by element, so the order of the names is checked too.
    EXPECT_EQ(report.reached,
              (std::vector<std::string>{"Game_First", "Left", "Solved", "GaveUp", "Right", "Right_End"}));
    ASSERT_EQ(report.deadEnds.size(), 1u);
    const StoryStop& dead = report.deadEnds[0];
    EXPECT_EQ(dead.kind, "missing-script");
    EXPECT_EQ(dead.script, "GaveUp");
    // The dead end points at the event that names the missing script, not at the start of GaveUp.
    EXPECT_EQ(dead.line, LineHolding(file, "<TXT>Retry</TXT>"));
    // A path lists the decisions from the start of play: here the button "left", then the outcome
    // chosen for the safe dial.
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
    // Once at the start and at least once more through "back"; a state played already still counts
    // as a visit.
    EXPECT_GE(report.visits["Game_First"], 2);
}

TEST_F(Explore, CoverageMarksTheLinesNoBranchPlayed) {
    lf::explore::ExploreReport report = explore(kBranching);
    const std::string coverage = lf::explore::CoverageText(report);
    // Orphan's event stands on the line after its SCRIPT tag, hence the + 1.
    const std::string orphanLine = std::to_string(LineHolding(kBranching / "ko.xml", "NAME=\"Orphan\"") + 1);
    EXPECT_NE(coverage.find("ko.xml:" + orphanLine + ": never played: 대기\n"), std::string::npos)
        << coverage;
    const std::string startLine = std::to_string(LineHolding(kBranching / "ko.xml", "<TXT>back</TXT></EVT>"));
    EXPECT_NE(coverage.find("ko.xml:" + startLine + ": played "), std::string::npos) << coverage;
    // The second search starts one character after the first match, so it finds a second "never
    // played" if there is one; npos means the orphan's line is alone.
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
    // Game_First starts a one second timer for Late and then waits with one button for Now, so the
    // same wait can be left in two ways. Each way has a different ending call, which tells the two
    // branches apart in the report.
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
    // The timer running out is written in the path as a step of its own, in parentheses where a
    // button would have its name.
    EXPECT_EQ(report.endings[1].path, std::vector<std::string>{"(timer)"});
    EXPECT_TRUE(report.deadEnds.empty());
}

TEST_F(Explore, ItemsAreCombinedSplitAndUsedInTheInventoryToReachAScript) {
    const fs::path dir = fs::path(EXPLORE_FIXTURES) / "items";
    // The inventory's pictures are the sample's: an item the screen cannot show cannot be tapped.
    lf::explore::ExploreReport report = explore(dir, {LANTERNFLY_RESOURCE_DIR});
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an element.
    EXPECT_TRUE(report.unreached.empty()) << report.unreached.front();
    EXPECT_TRUE(report.deadEnds.empty());
    ASSERT_EQ(report.endings.size(), 2u);
    EXPECT_EQ(report.endings[0].kind, "callGameOver");
    // Both endings are reached through "notice": tapped at once it leads to callGameOver, and
    // after the three inventory steps below it leads to callMainMenu.
    EXPECT_EQ(report.endings[0].path, std::vector<std::string>{"notice"});
    EXPECT_EQ(report.endings[1].kind, "callMainMenu");
    EXPECT_EQ(report.endings[1].line, LineHolding(dir / "ko.xml", "callMainMenu"));
    // Combining and splitting put the item in use away, so the torch is used last; the torch and the
    // batteries are no use on their own and are not tried.
    EXPECT_EQ(report.endings[1].path,
              (std::vector<std::string>{"combine 3+4", "split 6", "use item 5", "notice"}));
}

TEST_F(Explore, AVariableNoScriptAheadTestsNoLongerTellsStatesApart) {
    // Writes one button event that leads to `script`. Two buttons on the same screen need
    // different x values, which is why "b" is given 900 while "a" keeps 100.
    auto area = [](const char* name, const char* script, const char* x = "100") {
        return std::string("<EVT><TXT>선택지범위</TXT><TXT>") + name + "</TXT><TXT>" + x +
               "</TXT><TXT>300</TXT><TXT>0</TXT><TXT>0</TXT><TXT>10</TXT><TXT>200</TXT>"
               "<TXT>200</TXT><TXT>" +
               script + "</TXT></EVT>\n";
    };
    // Writes a script that sets x and at once compares it with the same value, with Shared as the
    // target of both outcomes. A and B have the same DCG events, so what differs on arrival in
    // Shared is x, 1 or 2, and no script from there on reads it.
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
    // The path is that of the way in that was played on, through "a"; the way through "b" ends at
    // the wait in Shared and adds no ending.
    EXPECT_EQ(report.endings[0].path, (std::vector<std::string>{"a", "on"}));
    // Both ways reach the same wait in "Shared", where x can no longer be read: it is played once.
    EXPECT_EQ(report.visits["Shared"], 2);
    // Shared counts both arrivals, but End is played from one of them. If x still told the states
    // apart, both numbers would be 2 and there would be a second ending.
    EXPECT_EQ(report.visits["End"], 1);
}

TEST_F(Explore, CommandLineExitsOneOnADeadEndAndWritesItsFiles) {
    const fs::path json = dir_ / "report.json", dot = dir_ / "story.dot", coverage = dir_ / "coverage.txt";
    // The paths are put in single quotes because the shell reads this line. Standard output goes
    // to a file so that the summary can be checked below.
    const std::string command = std::string(EXPLORE_EXECUTABLE) + " --resources '" + kBranching.string() +
                                "' --report '" + json.string() + "' --graph '" + dot.string() +
                                "' --coverage '" + coverage.string() + "' > '" + (dir_ / "out.txt").string() +
                                "'";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS means something only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string report = ReadText(json);
    // The report is searched as plain text, not parsed, so these pieces also pin its compact
    // spelling: no space after a colon or a comma.
    for (const char* key : {"\"reached\":", "\"unreached\":[\"Orphan\"]",
                            "\"dead_ends\":", "\"endings\":", "\"branches\":", "\"states\":", "\"seconds\":",
                            "\"path\":[\"left\",\"callSafeDial: given up\"]", "\"snapshots\":{\"peak\":"}) {
        EXPECT_NE(report.find(key), std::string::npos) << key << " in " << report;
    }
    // The edge made by the "back" button, which closes the loop to the first choice.
    EXPECT_NE(ReadText(dot).find("\"Right\" -> \"Game_First\""), std::string::npos);
    EXPECT_NE(ReadText(coverage).find("never played: 대기"), std::string::npos);
    const std::string summary = ReadText(dir_ / "out.txt");
    EXPECT_NE(summary.find("path: left > callSafeDial: given up"), std::string::npos);
    // The time in tenths of a second, as the README shows it.
    EXPECT_TRUE(std::regex_search(summary, std::regex(" frames in [0-9]+\\.[0-9] s\n"))) << summary;
}

TEST_F(Explore, CommandLineExitsTwoWhenAnOutputTakesNoBytes) {
    // On Linux /dev/full opens normally and refuses every write for lack of space, so the failure
    // shows up at the write or the flush rather than at the open. `output` is pasted into the
    // command without quotes, which lets the last case be a shell redirection.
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
        // Standard output is sent to /dev/null except where the case redirects it itself: of two
        // redirections the shell lets the last one win, and the summary would then be written
        // without an error.
        const std::string command = std::string(EXPLORE_EXECUTABLE) + " --resources '" + kBranching.string() +
                                    "' " + cases[i].output + " 2>'" + err.string() + "'" +
                                    (std::string(cases[i].output).starts_with(">") ? "" : " >/dev/null");
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // The story has a dead end, which alone gives 1; an output that could not be written takes
        // precedence with 2.
        EXPECT_EQ(WEXITSTATUS(status), 2);
        // The whole of standard error is compared, so the message must be the one thing printed
        // there.
        EXPECT_EQ(ReadText(err), cases[i].message);
    }
}

TEST_F(Explore, CommandLineNamesCatalogsFromAnotherRootThanTheStorys) {
    const fs::path root = story(
        "  <SCRIPT NAME=\"Game_First\"><EVT><TXT>함수호출</TXT><TXT>callMainMenu</TXT></EVT></SCRIPT>\n");
    // This folder supplies an ItemInfo.xml that the story's own folder lacks, and it comes second,
    // so ko.xml is still taken from the story.
    const fs::path items = fs::path(EXPLORE_FIXTURES) / "items";
    const std::string command = std::string(EXPLORE_EXECUTABLE) + " --resources '" + root.string() +
                                "' --resources '" + items.string() + "' > /dev/null 2> '" +
                                (dir_ / "err.txt").string() + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A warning leaves the exit code alone: the story ends in callMainMenu and has no dead end, so
    // the result is 0.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(dir_ / "err.txt"),
              "lanternfly-explore: warning: \"ItemInfo.xml\" comes from " + items.string() +
                  ", not from the folder of ko.xml (" + root.string() +
                  "): the inventory names and draws its items; a story of its own "
                  "puts its ItemInfo.xml beside its script\n");
}

TEST_F(Explore, CommandLineRefusesJobsAndTimeoutsThatAreNoNumbers) {
    // The values fail in different ways: 0 is a number but too small, "two" is no number, "inf" is
    // something a floating point parser accepts, and "1s" starts as a number but has text after
    // it.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--jobs 0", "--jobs needs a number of plays"},
        {"--jobs two", "--jobs needs a number of plays"},
        {"--timeout 0", "--timeout needs a number of seconds"},
        {"--timeout inf", "--timeout needs a number of seconds"},
        {"--timeout 1s", "--timeout needs a number of seconds"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(lf_test::RowLabel(i, cases[i].arguments));
        const fs::path err = dir_ / "err.txt";
        const std::string command = std::string(EXPLORE_EXECUTABLE) + " --resources '" + kBranching.string() +
                                    "' " + cases[i].arguments + " > /dev/null 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        // The message is looked for inside the output, so other text around it is allowed, unlike
        // in the test of unwritable outputs.
        EXPECT_NE(ReadText(err).find(cases[i].message), std::string::npos) << ReadText(err);
    }
}

// Everything a report says but for how long it took and how much memory the plays held.
auto Findings(const lf::explore::ExploreReport& report) {
    // Turns each stop into a tuple of its fields, which gives lists of stops an element by element
    // ==.
    auto stops = [](const std::vector<StoryStop>& list) {
        std::vector<std::tuple<std::string, std::string, int, std::string, std::vector<std::string>>> out;
        for (const StoryStop& stop : list)
            out.emplace_back(stop.kind, stop.script, stop.line, stop.detail, stop.path);
        return out;
    };
    // Of each event line just the number of times it ran is compared, in the order of the report's
    // lines.
    std::vector<int64_t> runs;
    for (const lf::explore::EventLine& line : report.lines) runs.push_back(line.runs);
    // The tuple holds copies, so it stays valid after the report is gone. The frame count is left
    // out on purpose: forked plays need fewer frames than the replay, as expectSameReports checks.
    return std::tuple(report.reached, report.unreached, stops(report.deadEnds), stops(report.endings),
                      stops(report.cutOff), report.branches, report.states, report.visits, report.transitions,
                      runs);
}

// Explores the story once by replay as the reference, then by forked plays with one job and with
// four, and compares the findings.
void Explore::expectSameReports(const SameReportCase& c, std::size_t row) {
    SCOPED_TRACE(lf_test::RowLabel(row, c.label));
    lf::explore::ExploreOptions options = Options();
    options.maxFrames = c.maxFrames;
    options.replay = true;
    const lf::explore::ExploreReport replayed = explore(c.story, c.extraRoots, options);
    // Guards the comparison: two reports of a story that never branched would agree without
    // testing anything.
    EXPECT_GT(replayed.branches, 1);
    for (int jobs : {1, 4}) {
        SCOPED_TRACE("--jobs " + std::to_string(jobs));
        // The same options object is used again, so the replay flag has to be turned off before
        // the forked runs.
        options.replay = false;
        options.jobs = jobs;
        const lf::explore::ExploreReport forked = explore(c.story, c.extraRoots, options);
        // Covers order as well as content: four plays finishing in a different order must not
        // change the report.
        EXPECT_TRUE(Findings(forked) == Findings(replayed));
        EXPECT_LT(forked.frames, replayed.frames) << "a forked branch replays nothing";
        EXPECT_GT(forked.peakSnapshots, 0);
        EXPECT_GT(forked.peakSnapshotMemory, 0);
        EXPECT_FALSE(fs::exists(saves_ / "branch-0")) << "each play's saves are removed";
    }
}

TEST_F(Explore, ForkedPlaysReportWhatTheReplayReportsWhateverTheJobs) {
    // The first two rows use the usual limit of 3000 frames. The last lowers it to 40, so that the
    // cut-off branches are compared as well.
    const SameReportCase cases[] = {
        {"branching", kBranching, {}, 3000},
        {"items", fs::path(EXPLORE_FIXTURES) / "items", {LANTERNFLY_RESOURCE_DIR}, 3000},
        // A branch cut off at the frame limit, counted from the start of play whichever way it got there.
        {"branching, short of frames", kBranching, {}, 40},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) expectSameReports(cases[i], i);
}

TEST_F(Explore, ForkedPlaysOfTheSampleStoryReportWhatItsReplayReports) {
    // Its plays log thousands of lines.
    const int savedStderr = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    // The sample story gets 36000 frames, twelve times the limit of the small stories.
    expectSameReports({"the sample story", LANTERNFLY_RESOURCE_DIR, {LANTERNFLY_SOURCE_RESOURCE_DIR}, 36000},
                      0);
    // Standard error is put back before the saved copy is closed, or the rest of the test program
    // would log to nowhere.
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    close(null);
}

TEST_F(Explore, AShorterPathWinsOverALongerOneThatPlaysFaster) {
    auto area = [](const char* name, const char* x, const char* script) {
        return std::string("<EVT><TXT>선택지범위</TXT><TXT>") + name + "</TXT><TXT>" + x +
               "</TXT><TXT>300</TXT><TXT>0</TXT><TXT>0</TXT><TXT>10</TXT><TXT>200</TXT><TXT>200</TXT><TXT>" +
               script + "</TXT></EVT>\n";
    };
    // Put at the start of Slow, Quick and Room, so that the buttons of the screen before do not
    // make Room's state depend on the way in.
    auto clear = "<EVT><TXT>ALLDCG</TXT></EVT>";
    // "slow" reaches the room after 5 s of play, "quick" then "on" in two frames: the room is first
    // reached by the shorter path, whichever play gets there first.
    const fs::path dir =
        story("<SCRIPT NAME=\"Game_First\">" + area("slow", "100", "Slow") + area("quick", "900", "Quick") +
              "<EVT><TXT>선택지대기</TXT></EVT></SCRIPT>\n" + "<SCRIPT NAME=\"Slow\">" + clear +
              "<EVT><TXT>딜레이</TXT><TXT>5</TXT></EVT><EVT><TXT>스크립트</TXT><TXT>Room</TXT></EVT>"
              "</SCRIPT>\n<SCRIPT NAME=\"Quick\">" +
              clear + area("on", "500", "Room") + "<EVT><TXT>선택지대기</TXT></EVT></SCRIPT>\n" +
              "<SCRIPT NAME=\"Room\">" + clear + area("door", "500", "End") +
              "<EVT><TXT>선택지대기</TXT></EVT></SCRIPT>\n"
              "<SCRIPT NAME=\"End\"><EVT><TXT>함수호출</TXT><TXT>callMainMenu</TXT></EVT></SCRIPT>\n");
    lf::explore::ExploreOptions options = Options();
    // With several jobs the play through "quick" can run while "slow" sits in its delay, so the
    // longer path has a real chance of arriving first.
    options.jobs = 4;
    const lf::explore::ExploreReport report = explore(dir, {}, options);
    ASSERT_EQ(report.endings.size(), 1u);
    // Length is counted in decisions, not in time: "slow", "door" is two steps, while "quick",
    // "on", "door" would be three.
    EXPECT_EQ(report.endings[0].path, (std::vector<std::string>{"slow", "door"}));
    EXPECT_EQ(report.visits.at("Room"), 2) << "the quick way stops at the room, played already";
}

TEST_F(Explore, APlayThatCrashesOrHangsIsADeadEndWithItsPathAndTheRestGoesOn) {
    using Kind = lf::explore::ExploreOptions::Fault::Kind;
    const fs::path file = kBranching / "ko.xml";
    struct Case {
        Kind fault;
        // The script in which the fault is set off.
        const char* script;
        const char* kind;
        const char* detail;
        std::vector<std::string> path;
        // The ending that does not lie behind the faulty script.
        const char* otherEnding;  // still found
        int jobs = 0;
    };
    // A fault in Right_End takes away callMainMenu and leaves callGameOver; a hang in Solved does
    // the reverse. So each row expects one ending, and it shows that the other side of the story
    // was still explored.
    const Case cases[] = {
        {Kind::Crash,
         "Right_End",
         "crashed",
         "the play ended by signal 6 (Aborted)",
         {"right", "stay"},
         "callGameOver"},
        // One play at a time: the crashed one was forked ahead and waited for its turn.
        {Kind::Crash,
         "Right_End",
         "crashed",
         "the play ended by signal 6 (Aborted)",
         {"right", "stay"},
         "callGameOver",
         1},
        {Kind::Hang,
         "Solved",
         "timed-out",
         "no wait reached within 5 s",
         {"left", "callSafeDial: solved"},
         "callMainMenu"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(lf_test::RowLabel(i, c.kind));
        lf::explore::ExploreOptions options = Options();
        options.jobs = c.jobs;
        options.faultForTests = {c.fault, c.script};
        // Has to agree with the "within 5 s" in the hang's expected detail.
        options.timeoutSeconds = 5;
        const lf::explore::ExploreReport report = explore(kBranching, {}, options);
        // The failed play and the missing script behind "given up", which is there in any run of
        // this story.
        ASSERT_EQ(report.deadEnds.size(), 2u);
        // Looked up by kind, so the test does not depend on which of the two dead ends is listed
        // first.
        const auto failed = std::find_if(report.deadEnds.begin(), report.deadEnds.end(),
                                         [&](const StoryStop& stop) { return stop.kind == c.kind; });
        ASSERT_NE(failed, report.deadEnds.end());
        EXPECT_EQ(failed->script, c.script);
        // The first event is on the line after the SCRIPT tag, and that is where the play was when
        // it failed.
        EXPECT_EQ(failed->line, LineHolding(file, "NAME=\"" + std::string(c.script) + "\"") + 1);
        EXPECT_EQ(failed->detail, c.detail);
        EXPECT_EQ(failed->path, c.path);
        // A script counts as reached once it is entered, even if its play never gets to the end of
        // it.
        EXPECT_TRUE(std::count(report.reached.begin(), report.reached.end(), c.script));
        EXPECT_TRUE(std::any_of(report.deadEnds.begin(), report.deadEnds.end(),
                                [](const StoryStop& stop) { return stop.kind == "missing-script"; }));
        ASSERT_EQ(report.endings.size(), 1u);
        EXPECT_EQ(report.endings[0].kind, c.otherEnding);
        EXPECT_FALSE(fs::exists(saves_ / "branch-0"));
    }
}

TEST_F(Explore, ForksNoPlayWhileAnotherThreadRuns) {
    // fork() copies the calling thread alone: a lock the other one holds would stay locked in the copy.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Does nothing but stay alive until `finished` is set. The explorer must see it for the whole
    // call, so it is released only after Explore() has returned.
    std::thread other([&] {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished; });
    });
    lf::explore::ExploreOptions options = Options();
    options.resourceRoots = {kBranching.string()};
    options.writablePath = saves_.string();
    std::string error;
    // Called directly, because the fixture's explore() treats any error as a failure.
    const lf::explore::ExploreReport report = lf::explore::Explore(options, error);
    {
        // The flag is set under the mutex the waiter holds while testing it. Otherwise the change
        // could fall between its test and its sleep, the notification would be lost and join()
        // would wait forever.
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
    other.join();
    // The two threads are the test's own and `other`.
    EXPECT_EQ(error, "cannot fork the plays: the process runs 2 threads");
    EXPECT_EQ(report.branches, 0);
}

// The pids of `parent`'s children.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    // The kernel lists children by the thread that forked them; the task with the process's own id
    // is its main thread. If the process has ended the file does not open and the list is empty.
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    std::vector<pid_t> pids;
    for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
}

TEST_F(Explore, AnExplorerStoppedWhilePlaysRunLeavesNoProcessBehind) {
    // Orphans of the explorer come to this process, where they could be counted.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (int signal : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        // Started with fork and exec rather than std::system, because the test needs the
        // explorer's own pid to signal it and to list its children, not that of a shell.
        const pid_t explorer = fork();
        ASSERT_GE(explorer, 0);
        if (explorer == 0) {
            // A play hangs, so plays run until the signal comes.
            setenv("LANTERNFLY_EXPLORE_TEST_FAULT", "hang:Solved", 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            execl(EXPLORE_EXECUTABLE, EXPLORE_EXECUTABLE, "--resources", kBranching.c_str(), "--jobs", "2",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stream buffers
            // copied from the test program.
            _exit(127);
        }
        std::size_t plays = 0;
        // Polls every 10 ms for up to about 20 s, so the signal is sent only once a play is known
        // to exist.
        for (int tries = 0; tries < 2000 && plays == 0; ++tries) {
            plays = ChildrenOf(explorer).size();
            if (plays == 0) usleep(10000);
        }
        ASSERT_GT(plays, 0u) << "the explorer forked no play";
        kill(explorer, signal);
        int status = 0;
        ASSERT_EQ(waitpid(explorer, &status, 0), explorer);
        // Even when it handles the signal and cleans up first, the explorer must end by that
        // signal and not by an ordinary exit, so that whoever started it can see why it stopped.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // An explorer that can handle the signal ends its plays first; plays outliving one that cannot come
        // to this process and die with their explorer.
        bool gone = false;
        for (int tries = 0; tries < 2000 && !gone; ++tries) {
            const pid_t pid = waitpid(-1, &status, WNOHANG);
            if (pid > 0) {
                // After SIGINT or SIGTERM the explorer must have collected its plays before
                // ending, so any process that arrives here is one it left. After SIGKILL it had no
                // chance to, and arrivals are expected.
                EXPECT_EQ(signal, SIGKILL) << "a play outlived the explorer";
            }
            // ECHILD means there is no child left at all, running or waiting to be collected; a
            // result of 0 means some are still running, and the loop waits another 10 ms.
            gone = pid < 0 && errno == ECHILD;
            if (pid == 0) usleep(10000);
        }
        EXPECT_TRUE(gone) << "plays are left";
        const std::string scratch = "lanternfly-explore-" + std::to_string(explorer);
        for (const fs::path& base : {fs::path("/dev/shm"), fs::temp_directory_path()}) {
            // SIGKILL leaves no time for cleaning up, so a left-over scratch folder is accepted
            // there and removed below by the test.
            if (signal != SIGKILL) {
                EXPECT_FALSE(fs::exists(base / scratch)) << base / scratch;
            }
            std::error_code ignored;
            fs::remove_all(base / scratch, ignored);
        }
    }
    // Puts the process back as it was, so later tests do not inherit orphans.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
