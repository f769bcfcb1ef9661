// The game's delegate. The platform loop (SDL or headless) calls these at launch and when the
// application goes to the background or comes back; its owner, when the game closes.
#pragma once

namespace lf {

class Application {
public:
    Application();
    virtual ~Application();
    // The one live application (null when none).
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The game is about to close (its window closed, the run over): the last moment to keep what must
    // outlive it. The platform loop's owner calls it; a game that ended itself is closed already.
    virtual void applicationWillTerminate() {}
};

}  // namespace lf
