// The bridge's two single-slot values and its handle, from the game's side.
#include <gtest/gtest.h>

#include <vector>

#include "app/DeviceConfig.h"

namespace {

TEST(DeviceConfig, EachValueIsOneSlotThatOutlivesTheHandle) {
    DeviceConfig* config = DeviceConfig::GetInstance();
    EXPECT_EQ(DeviceConfig::GetInstance(), config);

    // Two posts with no read between them: the second replaces the first, so 1113 is lost and
    // nothing queues up.
    config->SetStatus(1113);
    config->SetStatus(1200);
    EXPECT_EQ(config->GetStatus(), 1200);
    EXPECT_EQ(config->GetStatus(), 1200);  // reading does not clear
    config->SetDataFromJava(1104);
    EXPECT_EQ(config->GetDataFromJava(), 1104);
    EXPECT_EQ(config->GetStatus(), 1200);

    // The values must not live in the handle: 1200 and 1104 are still read back through the handle
    // fetched after both calls.
    DeviceConfig::freeInstance();
    DeviceConfig::freeInstance();  // twice is harmless
    config = DeviceConfig::GetInstance();
    EXPECT_EQ(config->GetStatus(), 1200);
    EXPECT_EQ(config->GetDataFromJava(), 1104);
    // Both slots outlast this test, so they go back to 0 or a later test in the process would
    // start with 1200 and 1104.
    config->SetStatus(0);
    config->SetDataFromJava(0);
    DeviceConfig::freeInstance();
}

TEST(DeviceConfig, TheListenerHearsTheGamesPostsButNotTheHostsWrites) {
    std::vector<int32_t> heard;
    // The lambda holds a reference to the local `heard`, so the listener has to be taken off
    // before the test returns.
    DeviceConfig::SetStatusListener([&heard](int32_t status) { heard.push_back(status); });
    DeviceConfig::SetStatus(1111);
    DeviceConfig::SetStatus(1114);
    DeviceConfig::SetStatusFromHost(0);
    EXPECT_EQ(DeviceConfig::GetStatus(), 0);
    DeviceConfig::SetStatusListener(nullptr);
    DeviceConfig::SetStatus(501);
    EXPECT_EQ(heard, (std::vector<int32_t>{1111, 1114}));
    DeviceConfig::SetStatus(0);
}

}  // namespace
