// The game in a web browser. The page (index.html, with the host's part in lanternfly-host.js beside
// it) starts this module while it fetches the data files; main opens the window with its WebGL picture
// and loads the saves from the browser's storage meanwhile. The game launches on the SDL platform,
// whose loop the browser runs, once the page has handed over the checked resources of the first
// picture (at /res); it draws that picture and runs on when the rest is there.
//
// What the page reads and calls:
//   Module.lanternflyData, Module.onData   the resources handed over (engine/platform/web/WebResources.h)
//   Module.onScene(name)      the running scene after every switch ("Start", "Logo", "MainMenu", ...)
//   Module.onFirstPicture()   the first frame has been drawn
//   Module.onFatal(reason)    the game cannot start: "webgl" (no WebGL renderer) or "launch"
//   _lanternfly_back()        the back key (the page's history entry turns a phone's back gesture into it)
//   _lanternfly_pause()       stops the game cleanly: no more frames, the music paused (a lost canvas)
//   _lanternfly_frames()      frames run so far, _lanternfly_time() the game clock's seconds
//   the host bridge's four entry points (app/HostBridge.cpp), polled as the Android host polls them.
// Module.arguments may hold "--start-scene NAME": play starts at that script, as the player's option.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CMainMenuScene.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/web/WebResources.h"
#include "engine/platform/web/WebStorage.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"
#include "play/CScriptScene.h"

namespace {

// Where the page's data file puts the resources, and where the saves live (on IDBFS).
constexpr const char* kResources = "/res";
constexpr const char* kSaves = "/saves";

// The game's application, which can also start play at a named script after the main menu scene's
// start-up work, as `lanternfly --start-scene` does.
class WebApp : public AppDelegate {
public:
    explicit WebApp(std::string startScene) : startScene_(std::move(startScene)) {}
    bool applicationDidFinishLaunching() override {
        if (startScene_.empty()) return AppDelegate::applicationDidFinishLaunching();
        lf::Director::getInstance()->setAnimationInterval(1.0 / 60);
        SetTitleScene<CMainMenuScene>();
        SwitchScene<CMainMenuScene>(false);
        SwitchScene<CScriptScene>()->loadScript(startScene_);
        return true;
    }

private:
    std::string startScene_;
};

// Lives from main to the page's end: the browser calls the loop after main has returned.
struct Game {
    std::unique_ptr<lf::SdlPlatform> platform;
    std::unique_ptr<WebApp> app;
    lf::Scene* scene = nullptr;  // the running scene last told to the page (compared, never used)
    // What the launch waits for: the saves, and the page's first part of the resources (what the first
    // picture needs; all of them when play starts at a named script). Frames after the first wait for
    // the rest. A page that stopped the game (a lost picture) launches nothing.
    bool savesLoaded = false;
    bool firstPictureMounted = false;
    bool allMounted = false;
    bool stopped = false;
};
Game g_game;
std::string g_startScene;

// clang-format off
EM_JS(void, TellScene, (const char* name), {
    if (Module.onScene) Module.onScene(UTF8ToString(name));
});
EM_JS(void, TellFirstPicture, (), {
    if (Module.onFirstPicture) Module.onFirstPicture();
});
EM_JS(void, TellFatal, (const char* reason), {
    if (Module.onFatal) Module.onFatal(UTF8ToString(reason));
});
// clang-format on

bool AfterFrame(uint64_t frames) {
    if (frames == 1) {
        TellFirstPicture();
        if (!g_game.allMounted) g_game.platform->holdFrames(true);
    }
    lf::Scene* running = lf::Director::getInstance()->getRunningScene();
    if (running != g_game.scene) {
        g_game.scene = running;
        auto* base = dynamic_cast<CSceneBase*>(running);
        TellScene(base != nullptr ? base->GetName().c_str() : "");
    }
    return true;
}

// Launches the game once what it waits for is there.
void Launch() {
    const bool resources = g_game.allMounted || (g_game.firstPictureMounted && g_startScene.empty());
    if (!g_game.platform || !g_game.savesLoaded || !resources || g_game.stopped || g_game.app) return;
    g_game.app = std::make_unique<WebApp>(g_startScene);
    if (!g_game.platform->launch(*g_game.app)) {
        TellFatal("launch");
        return;
    }
    AfterFrame(0);
    g_game.platform->run(AfterFrame);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lanternfly_back() {
    lf::Director::getInstance()->getTouchDispatcher()->backKey();
}

EMSCRIPTEN_KEEPALIVE void lanternfly_pause() {
    g_game.stopped = true;
    if (lf::Director::getInstance()->isAnimating() && g_game.app) g_game.app->applicationDidEnterBackground();
    emscripten_pause_main_loop();
}

EMSCRIPTEN_KEEPALIVE double lanternfly_frames() {
    return double(lf::Director::getInstance()->getTotalFrames());
}

EMSCRIPTEN_KEEPALIVE double lanternfly_time() {
    return lf::Director::getInstance()->getTotalTime();
}

}  // extern "C"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--start-scene") g_startScene = args[i + 1];
    lf::setRandomSeed(std::nullopt);
    lf::seedGameRandom();
    lf::FileUtils::getInstance()->setResourceRoots({kResources});
    // The saves load from IndexedDB while the window and its WebGL picture are made, and both while the
    // page still fetches the data files.
    lf::web::UseLastingWritableDirectory(kSaves, [](bool /*lasting*/) {
        g_game.savesLoaded = true;
        Launch();
    });
    lf::SdlPlatform::Options options;
    options.windowSize = {1280, 720};  // the engine's window: the design area, fitted into the canvas
    options.vsync = false;             // the browser paces the frames
    options.title = "Lanternfly";
    g_game.platform = lf::SdlPlatform::create(options);
    if (!g_game.platform) {
        TellFatal("webgl");
        return 0;
    }
    lf::web::WhenResourcesArrive(
        [] {
            g_game.firstPictureMounted = true;
            Launch();
        },
        [] {
            g_game.allMounted = true;
            g_game.platform->holdFrames(false);
            Launch();
        });
    return 0;
}
