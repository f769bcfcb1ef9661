// The bridge's two single-slot values and its handle, from the game's side.
#include <gtest/gtest.h>

#include "DeviceConfig.h"

namespace {

TEST(DeviceConfig, EachValueIsOneSlotThatOutlivesTheHandle) {
    DeviceConfig* config = DeviceConfig::GetInstance();
    EXPECT_EQ(DeviceConfig::GetInstance(), config);

    config->SetStatus(1113);
    config->SetStatus(1200);
    EXPECT_EQ(config->GetStatus(), 1200);
    EXPECT_EQ(config->GetStatus(), 1200);  // reading does not clear
    config->SetDataFromJava(1104);
    EXPECT_EQ(config->GetDataFromJava(), 1104);
    EXPECT_EQ(config->GetStatus(), 1200);

    DeviceConfig::freeInstance();
    DeviceConfig::freeInstance();  // twice is harmless
    config = DeviceConfig::GetInstance();
    EXPECT_EQ(config->GetStatus(), 1200);
    EXPECT_EQ(config->GetDataFromJava(), 1104);
    config->SetStatus(0);
    config->SetDataFromJava(0);
    DeviceConfig::freeInstance();
}

}  // namespace
