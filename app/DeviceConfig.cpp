// The bridge's two values and its handle.
#include "DeviceConfig.h"

DeviceConfig* DeviceConfig::inst = nullptr;
std::atomic<int32_t> DeviceConfig::m_nStatus{0};
std::atomic<int32_t> DeviceConfig::m_nDataFromJava{0};

DeviceConfig* DeviceConfig::GetInstance() {
    if (inst == nullptr) inst = new DeviceConfig();
    return inst;
}

void DeviceConfig::freeInstance() {
    delete inst;
    inst = nullptr;
}
