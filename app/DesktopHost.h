// The host's part on the desktop, where no Android application polls the bridge: once a frame it reads
// what the game posted, as the host's GameThread would. It answers the daily notification (1101) at once
// as dealt with (1104), so a first start each day does not leave the title waiting for a host that is
// not there. It makes the vibration codes felt or seen, since the lockpick's zones differ only by how
// long they vibrate: a connected game controller rumbles for the code's length, and without one the
// window's whole picture shakes by a few points for as long. Headless runs do not poll it: they leave
// the answer to their input timeline, and nothing there can be felt or seen.
#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

class DesktopHost {
public:
    // How long vibration `code` lasts, in milliseconds; 0 for a code that asks for no vibration.
    static int VibrationMilliseconds(int code);

    // After each frame: acts on every code the game posted since the last poll (a newly posted 1101 is
    // answered with 1104; a vibration goes to the installed platform's feedback, where it has one) and
    // moves a shake on by the frame's time.
    void poll();

    // The picture's offset `elapsed` seconds into a shake that lasts `seconds`, in window points: a
    // shudder of at most kShakePoints that dies down to rest at the end.
    static lf::Vec2 ShakeOffset(float elapsed, float seconds);
    static constexpr float kShakePoints = 5;

private:
    static constexpr float kClockSlack = 1e-5f;

    uint32_t m_nPostsSeen = 0;
    float m_fShakeElapsed = 0;
    float m_fShakeSeconds = 0;  // 0: no shake under way
};
