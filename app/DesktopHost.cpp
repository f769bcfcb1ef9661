// The desktop's stand-in for the host application.
#include "app/DesktopHost.h"

#include <cmath>
#include <numbers>

#include "app/DeviceConfig.h"
#include "engine/core/Director.h"
#include "engine/core/Platform.h"

namespace {

constexpr int kNotification = 1101;
constexpr int kNotificationDealtWith = 1104;

// The five vibrations of the play scene grow longer with their number; the lockpick's right zone (and
// the door kick) lasts as long as its nine-step jiggle of 0.05 s each, a trap as its five steps.
constexpr struct {
    int code;
    int milliseconds;
} kVibrations[] = {
    {501, 150}, {502, 300}, {503, 500}, {504, 700}, {505, 1000}, {601, 450}, {602, 250},
};

}  // namespace

int DesktopHost::VibrationMilliseconds(int code) {
    for (const auto& vibration : kVibrations) {
        if (vibration.code == code) return vibration.milliseconds;
    }
    return 0;
}

lf::Vec2 DesktopHost::ShakeOffset(float elapsed, float seconds) {
    // Over once the elapsed time reaches the length, to within the clock's rounding of 1/60 s steps.
    if (elapsed < 0 || elapsed + kClockSlack >= seconds) return {};
    // Side to side at 12 Hz and up and down at 9 Hz, dying down; whole points, so nothing blurs.
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float strength = kShakePoints * (1 - elapsed / seconds);
    return {std::round(strength * std::cos(kTurn * 12 * elapsed)),
            std::round(strength * 0.5f * std::sin(kTurn * 9 * elapsed))};
}

void DesktopHost::poll() {
    lf::Platform* platform = lf::Platform::current();
    lf::Feedback* feedback = platform != nullptr ? platform->feedback() : nullptr;
    if (m_fShakeSeconds > 0) m_fShakeElapsed += lf::Director::getInstance()->getDeltaTime();
    if (DeviceConfig::StatusPosts() != m_nPostsSeen) {
        m_nPostsSeen = DeviceConfig::StatusPosts();
        const int status = DeviceConfig::GetStatus();
        if (status == kNotification) DeviceConfig::SetDataFromJava(kNotificationDealtWith);
        // Felt on a controller where one is connected, else seen; a new vibration starts the shake again.
        const int milliseconds = VibrationMilliseconds(status);
        if (milliseconds > 0 && feedback != nullptr && !feedback->rumble(milliseconds)) {
            m_fShakeElapsed = 0;
            m_fShakeSeconds = float(milliseconds) / 1000;
        }
    }
    if (m_fShakeSeconds <= 0 || feedback == nullptr) return;
    feedback->setPictureOffset(ShakeOffset(m_fShakeElapsed, m_fShakeSeconds));
    if (m_fShakeElapsed + kClockSlack >= m_fShakeSeconds)
        m_fShakeSeconds = 0;  // the offset was zero: at rest
}
