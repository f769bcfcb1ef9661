// The desktop's stand-in host answers each new daily-notification request once, as dealt with, and
// leaves every other code alone.
#include <gtest/gtest.h>

#include "app/DesktopHost.h"
#include "app/DeviceConfig.h"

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
