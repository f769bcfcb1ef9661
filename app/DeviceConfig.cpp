// The bridge's two values and its handle.
#include "app/DeviceConfig.h"

#include <utility>

// Keeps the bridge's state in statics, so posts and answers work with or without a handle.
DeviceConfig* DeviceConfig::inst = nullptr;
std::atomic<int32_t> DeviceConfig::m_nStatus{0};
std::atomic<int32_t> DeviceConfig::m_nDataFromJava{0};
uint32_t DeviceConfig::s_nStatusPosts = 0;
std::function<void(int32_t)> DeviceConfig::s_statusListener;

DeviceConfig* DeviceConfig::GetInstance() {
    if (inst == nullptr) inst = new DeviceConfig();
    return inst;
}

void DeviceConfig::freeInstance() {
    delete inst;
    // Without the reset, the next GetInstance() would return the deleted handle.
    inst = nullptr;
}

void DeviceConfig::SetStatus(int32_t status) {
    m_nStatus.store(status);
    // Counted before the listener runs, so it sees the new total; posting 501 twice adds two while
    // the slot still reads 501.
    ++s_nStatusPosts;
    if (s_statusListener) s_statusListener(status);
}

void DeviceConfig::SetStatusListener(std::function<void(int32_t)> listener) {
    s_statusListener = std::move(listener);
}
