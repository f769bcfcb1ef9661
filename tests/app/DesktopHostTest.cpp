// The desktop's stand-in host: each new daily-notification request answered once as dealt with; each
// vibration code rumbled on a controller for its length, or else shown as a shake of the picture that
// lasts as long, frame by frame on the engine's fixed step; nothing where the platform has no feedback.
#include "app/DesktopHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "app/DeviceConfig.h"
#include "engine/core/Director.h"
#include "engine/core/Platform.h"
#include "tests/support/TableRow.h"

namespace {

TEST(DesktopHost, AnswersEachNewNotificationRequestOnce) {
    DesktopHost host;
    DeviceConfig::SetDataFromJava(0);
    DeviceConfig::SetStatus(1112);
    host.poll();
    EXPECT_EQ(DeviceConfig::GetDataFromJava(), 0);
    DeviceConfig::SetStatus(1101);
    host.poll();
    EXPECT_EQ(DeviceConfig::GetDataFromJava(), 1104);
    // The game read and cleared the answer; the request still in the slot is not answered again.
    DeviceConfig::SetDataFromJava(0);
    host.poll();
    EXPECT_EQ(DeviceConfig::GetDataFromJava(), 0);
    // The next entry into the main menu asks again.
    DeviceConfig::SetStatus(1112);
    host.poll();
    DeviceConfig::SetStatus(1101);
    host.poll();
    EXPECT_EQ(DeviceConfig::GetDataFromJava(), 1104);
    DeviceConfig::SetDataFromJava(0);
    DeviceConfig::SetStatus(0);
}

TEST(DesktopHost, EachVibrationCodeHasItsLengthAndTheLockpicksZonesDiffer) {
    const struct {
        int code;
        const char* what;
        int milliseconds;
    } cases[] = {
        {601, "the lockpick's right zone: its nine jiggles of 0.05 s", 450},
        {602, "a lockpick trap: its five jiggles", 250},
        {501, "the shortest of the play scene's five", 150},
        {505, "the longest of them", 1000},
        {500, "below the five", 0},
        {603, "past the lockpick's", 0},
        {1101, "the daily notification", 0},
        {0, "nothing posted", 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(lf_test::RowLabel(i, cases[i].code, cases[i].what));
        EXPECT_EQ(DesktopHost::VibrationMilliseconds(cases[i].code), cases[i].milliseconds);
    }
    for (int code = 501; code < 505; ++code) {
        SCOPED_TRACE(code);
        EXPECT_LT(DesktopHost::VibrationMilliseconds(code), DesktopHost::VibrationMilliseconds(code + 1));
    }
}

// A platform with nothing but the feedback: it records what it is asked, and rumbles when a controller
// is said to be connected.
class FakePlatform : public lf::Platform, public lf::Feedback {
public:
    lf::ImageCodec* imageCodec() override { return nullptr; }
    lf::FontService* fontService() override { return nullptr; }
    lf::AudioBackend* audioBackend() override { return nullptr; }
    lf::Renderer* renderer() override { return nullptr; }
    bool pumpEvents() override { return true; }
    lf::Feedback* feedback() override { return hasFeedback ? this : nullptr; }

    bool rumble(int milliseconds) override {
        rumbles.push_back(milliseconds);
        return controller;
    }
    void setPictureOffset(const lf::Vec2& offset) override { offsets.push_back(offset); }

    bool hasFeedback = true;
    bool controller = false;
    std::vector<int> rumbles;
    std::vector<lf::Vec2> offsets;  // one a frame while a shake is under way
};

class DesktopHostVibration : public testing::Test {
protected:
    void SetUp() override { lf::Platform::setCurrent(&platform_); }
    void TearDown() override {
        lf::Platform::setCurrent(nullptr);
        lf::Director::getInstance()->reset();  // the clock starts at 0 again for the next test
        DeviceConfig::SetStatus(0);
    }
    // One frame on the engine's fixed step, then the host's poll after it, as the player runs them.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            lf::Director::getInstance()->runFrame(1.0f / 60);
            host_.poll();
        }
    }
    // The frames a shake moved the picture, from the vibration's post to its last offset before rest;
    // checks it came to rest at the end and never went further than a few points.
    int ShakenFrames() {
        EXPECT_FALSE(platform_.offsets.empty());
        if (platform_.offsets.empty()) return 0;
        EXPECT_EQ(platform_.offsets.back(), lf::Vec2()) << "back at rest";
        int moved = 0;
        for (const lf::Vec2& offset : platform_.offsets) {
            EXPECT_LE(std::abs(offset.x), DesktopHost::kShakePoints);
            EXPECT_LE(std::abs(offset.y), DesktopHost::kShakePoints);
            EXPECT_EQ(offset.x, std::round(offset.x)) << "whole points";
            moved += offset != lf::Vec2();
        }
        EXPECT_GT(moved, int(platform_.offsets.size()) / 2) << "it visibly shakes";
        return int(platform_.offsets.size()) - 1;
    }

    FakePlatform platform_;
    DesktopHost host_;
};

TEST_F(DesktopHostVibration, WithoutAControllerThePictureShakesForTheCodesLengthAndComesToRest) {
    const struct {
        int code;
        const char* what;
        int frames;  // 1/60 s each
    } cases[] = {
        {602, "a lockpick trap", 15},
        {601, "the lockpick's right zone", 27},
        {503, "the corridor's fright", 30},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(lf_test::RowLabel(i, cases[i].code, cases[i].what));
        platform_.offsets.clear();
        platform_.rumbles.clear();
        DeviceConfig::SetStatus(cases[i].code);
        Frames(90);
        EXPECT_EQ(platform_.rumbles, std::vector<int>{DesktopHost::VibrationMilliseconds(cases[i].code)});
        EXPECT_EQ(ShakenFrames(), cases[i].frames);
    }
}

TEST_F(DesktopHostVibration, TheSameCodePostedAgainShakesAgainFromItsStart) {
    DeviceConfig::SetStatus(602);
    Frames(10);
    DeviceConfig::SetStatus(602);  // the same trap entered again: the slot's value does not change
    platform_.offsets.clear();
    Frames(60);
    EXPECT_EQ(platform_.rumbles.size(), 2u);
    EXPECT_EQ(ShakenFrames(), 15);
}

TEST_F(DesktopHostVibration, AConnectedControllerRumblesForTheCodesLengthAndThePictureStaysStill) {
    platform_.controller = true;
    DeviceConfig::SetStatus(601);
    Frames(60);
    DeviceConfig::SetStatus(1111);  // the advertisement: no vibration
    Frames(5);
    EXPECT_EQ(platform_.rumbles, std::vector<int>{450});
    EXPECT_TRUE(platform_.offsets.empty());
}

TEST_F(DesktopHostVibration, APlatformWithoutFeedbackIsLeftAloneAndTheNotificationStillAnswered) {
    platform_.hasFeedback = false;  // as headless
    DeviceConfig::SetDataFromJava(0);
    DeviceConfig::SetStatus(601);
    Frames(30);
    DeviceConfig::SetStatus(1101);
    Frames(1);
    EXPECT_TRUE(platform_.rumbles.empty());
    EXPECT_TRUE(platform_.offsets.empty());
    EXPECT_EQ(DeviceConfig::GetDataFromJava(), 1104);
    DeviceConfig::SetDataFromJava(0);
}

}  // namespace
