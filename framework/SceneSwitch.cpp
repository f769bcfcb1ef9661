// The registered way back to the title; the switch itself is the template in the header.
#include "framework/SceneSwitch.h"

#include "engine/core/Log.h"

namespace {
void (*g_switchToTitle)() = nullptr;
}

void SetTitleScene(void (*switchToTitle)()) {
    g_switchToTitle = switchToTitle;
}

void SwitchToTitleScene() {
    if (g_switchToTitle == nullptr) {
        lf::Log(lf::LogLevel::Error, "no title scene to return to");
        return;
    }
    g_switchToTitle();
}
