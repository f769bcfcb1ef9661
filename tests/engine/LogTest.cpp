// Log levels: the level leads the line on standard error, reaches the listener with the unchanged text,
// lets a capture pick out what is at least a warning, and the output level keeps lower lines off
// standard error alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TableRow.h"

namespace {

using lf::LogLevel;

TEST(Log, EachLevelLeadsItsLineOnStandardErrorAndReachesTheListenerWithTheTextUnchanged) {
    std::vector<std::pair<LogLevel, std::string>> heard;
    // The listener is global and holds a reference to the local vector, so it has to be removed
    // before the test returns.
    lf::SetLogListener([&](LogLevel level, const std::string& text) { heard.emplace_back(level, text); });
    testing::internal::CaptureStderr();
    lf::Log(LogLevel::Debug, "Load FullPath : %s", "/save/\\SceneData.df");
    lf::Log("Save Success");
    // The trailing newline of the format is dropped: standard error shows a single line end, and
    // the listener gets the text without one. The count is cast because %zu needs a std::size_t,
    // and a variadic call does not convert.
    lf::Log(LogLevel::Warning, "%s is damaged: %zu trailing bytes ignored\n", "ItemData_2.dat",
            std::size_t(3));
    lf::Log(LogLevel::Error, "Not Use FileUtil");
    // Ends the capture before any check, so that messages from failed checks do not land in the
    // captured text.
    const std::string err = testing::internal::GetCapturedStderr();
    lf::SetLogListener(nullptr);

    EXPECT_EQ(err,
              "[debug] Load FullPath : /save/\\SceneData.df\n"
              "[info] Save Success\n"
              "[warning] ItemData_2.dat is damaged: 3 trailing bytes ignored\n"
              "[error] Not Use FileUtil\n");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Debug, "Load FullPath : /save/\\SceneData.df"},
        {LogLevel::Info, "Save Success"},  // a line without a level is info
        {LogLevel::Warning, "ItemData_2.dat is damaged: 3 trailing bytes ignored"},
        {LogLevel::Error, "Not Use FileUtil"},
    };
    EXPECT_EQ(heard, expected);
}

// Each row logs the same three lines under a different output level. Only the text on standard
// error may change; listener and capture have to see all three lines every time, even when nothing
// is written out.
TEST(Log, TheOutputLevelFiltersOnlyStandardErrorNotTheListenerOrTheCaptures) {
    const struct {
        const char* label;
        // An empty optional switches the output off completely, which no level can express, since
        // Error would still let errors through.
        std::optional<LogLevel> least;
        const char* err;
    } cases[] = {
        {"info", LogLevel::Info, "[info] Save Success\n[warning] Save False\n"},
        {"warning", LogLevel::Warning, "[warning] Save False\n"},
        {"nothing", std::nullopt, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        std::vector<LogLevel> heard;
        lf::SetLogListener([&](LogLevel level, const std::string&) { heard.push_back(level); });
        lf::LogCapture log;
        lf::SetLogOutputLevel(c.least);
        testing::internal::CaptureStderr();
        lf::Log(LogLevel::Debug, "NextScene");
        lf::Log("Save Success");
        lf::Log(LogLevel::Warning, "Save False");
        const std::string err = testing::internal::GetCapturedStderr();
        // The output level outlives the test, so it is put back to let everything through. Tests
        // that expect debug lines on standard error depend on that.
        lf::SetLogOutputLevel(LogLevel::Debug);
        lf::SetLogListener(nullptr);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(heard, (std::vector<LogLevel>{LogLevel::Debug, LogLevel::Info, LogLevel::Warning}));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"NextScene", "Save Success", "Save False"}));
    }
    EXPECT_EQ(lf::LogLevelNamed("warning"), LogLevel::Warning);
    // Names are matched exactly, in lower case, and an unknown one gives nullopt instead of a
    // default level.
    EXPECT_EQ(lf::LogLevelNamed("Warning"), std::nullopt);
}

TEST(Log, ACaptureListsTheLinesOfAtLeastALevel) {
    lf::LogCapture log;
    lf::Log(LogLevel::Debug, "NextScene");
    lf::Log(LogLevel::Warning, "CallFunC Not Found : Ending");
    lf::Log(LogLevel::Error, "Save False");
    EXPECT_EQ(log.lines().size(), 3u);
    // The level asked for is itself included, and the lines keep the order in which they were
    // logged.
    EXPECT_EQ(log.linesAtLeast(LogLevel::Warning),
              (std::vector<std::string>{"CallFunC Not Found : Ending", "Save False"}));
    EXPECT_EQ(log.linesAtLeast(LogLevel::Error), std::vector<std::string>{"Save False"});
    EXPECT_EQ(lf::LogLevelName(LogLevel::Warning), "warning");
}

}  // namespace
