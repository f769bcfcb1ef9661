// Log levels: the level leads the line on standard error, reaches the listener with the unchanged text,
// and lets a capture pick out what is at least a warning.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace {

using lf::LogLevel;

TEST(Log, EachLevelLeadsItsLineOnStandardErrorAndReachesTheListenerWithTheTextUnchanged) {
    std::vector<std::pair<LogLevel, std::string>> heard;
    lf::SetLogListener([&](LogLevel level, const std::string& text) { heard.emplace_back(level, text); });
    testing::internal::CaptureStderr();
    lf::Log(LogLevel::Debug, "Load FullPath : %s", "/save/\\SceneData.df");
    lf::Log("Save Success");
    lf::Log(LogLevel::Warning, "%s is damaged: %zu trailing bytes ignored\n", "ItemData_2.dat",
            std::size_t(3));
    lf::Log(LogLevel::Error, "Not Use FileUtil");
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

TEST(Log, ACaptureListsTheLinesOfAtLeastALevel) {
    lf::LogCapture log;
    lf::Log(LogLevel::Debug, "NextScene");
    lf::Log(LogLevel::Warning, "CallFunC Not Found : Ending");
    lf::Log(LogLevel::Error, "Save False");
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.linesAtLeast(LogLevel::Warning),
              (std::vector<std::string>{"CallFunC Not Found : Ending", "Save False"}));
    EXPECT_EQ(log.linesAtLeast(LogLevel::Error), std::vector<std::string>{"Save False"});
    EXPECT_EQ(lf::LogLevelName(LogLevel::Warning), "warning");
}

}  // namespace
