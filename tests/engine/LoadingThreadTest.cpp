// The loading thread: its work runs on a thread of its own, and what it reports (log lines, observers'
// notifications) reaches the log and the listeners on the joining thread, at the join, in its order and
// after what the joining thread logged meanwhile.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LoadingThread.h"
#include "engine/core/Log.h"

namespace {

TEST(LoadingThread, WhatTheWorkReportsFollowsTheJoiningThreadsLinesInItsOwnOrder) {
    std::vector<std::string> heard;  // the log listener's lines and the reports, as they arrive
    std::vector<std::thread::id> reportedOn;
    lf::SetLogListener([&](lf::LogLevel, const std::string& line) { heard.push_back(line); });
    lf::LogCapture log;
    std::thread::id workedOn;
    std::promise<void> loaded;
    lf::LoadingThread loading([&] {
        workedOn = std::this_thread::get_id();
        lf::Log("script loaded");
        lf::ReportInOrder([&] {
            heard.push_back("effect-volume");
            reportedOn.push_back(std::this_thread::get_id());
        });
        lf::Log(lf::LogLevel::Warning, "picture %s missing", "a.png");
        loaded.set_value();
    });
    loaded.get_future().wait();
    lf::Log("window opened");  // logged after the work's lines, and written before them
    EXPECT_EQ(log.lines(), std::vector<std::string>{"window opened"});
    loading.join();
    loading.join();  // once only
    lf::ReportInOrder([&] { heard.push_back("after"); });
    lf::SetLogListener(nullptr);

    EXPECT_NE(workedOn, std::this_thread::get_id());
    EXPECT_EQ(reportedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(heard, (std::vector<std::string>{"window opened", "script loaded", "effect-volume",
                                               "picture a.png missing", "after"}));
    EXPECT_EQ(log.linesAtLeast(lf::LogLevel::Warning), std::vector<std::string>{"picture a.png missing"});
}

TEST(LoadingThread, AThreadLeftUnjoinedIsJoinedWithItsReportsWhenItGoes) {
    lf::LogCapture log;
    {
        lf::LoadingThread loading([] { lf::Log("loaded"); });
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{"loaded"});
}

}  // namespace
