// The desktop's stand-in for the host application.
#include "app/DesktopHost.h"

#include "app/DeviceConfig.h"

namespace {
constexpr int kNotification = 1101;
constexpr int kNotificationDealtWith = 1104;
}  // namespace

void DesktopHost::poll() {
    const int status = DeviceConfig::GetStatus();
    if (status == m_nLastStatus) return;
    m_nLastStatus = status;
    if (status == kNotification) DeviceConfig::SetDataFromJava(kNotificationDealtWith);
}
