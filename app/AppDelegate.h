// The game's application object: launch (frame interval, the first scene), background and foreground
// (frame loop and music), changed settings written when the game may end, and shutting the audio down
// when it goes.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public lf::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
};
