// The game's delegate. The platform loop (SDL or headless) calls these at launch and when the
// application goes to the background or comes back.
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
};

}  // namespace lf
