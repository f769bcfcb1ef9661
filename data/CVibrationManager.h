// CVibrationManager: turns vibration requests into status codes for the host, when the player has
// vibration switched on.
#pragma once

class DeviceConfig;

class CVibrationManager {
public:
    static CVibrationManager* getInstance();
    static void freeInstance();

    // Posts `code` (501-505, 601, 602) to the host; nothing while vibration is off.
    void playVibration(int code);
    void enableVibration(bool on) { m_bVibration = on; }
    bool isEnableVibration() const { return m_bVibration; }

private:
    CVibrationManager();
    static CVibrationManager* s_pInstance;
    bool m_bVibration = false;
    DeviceConfig* m_pDeviceConfig;  // borrowed
};
