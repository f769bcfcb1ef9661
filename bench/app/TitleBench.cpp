// The title screen's frames drawn by the SDL platform without vsync, with the bundled sample content:
// the title while its film scratches flicker and the touch message blinks, and the main menu after it
// has slid in. Run with SDL_VIDEODRIVER=offscreen, or under xvfb-run for the x11 driver. "CPU" is the
// main thread's work per frame (the target is under 1 ms); the _process runs add llvmpipe's threads,
// which stand in for a GPU.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/CMainMenuLayer.h"
#include "app/CMainMenuScene.h"
#include "app/DeviceConfig.h"
#include "data/CInventoryManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "framework/SceneSwitch.h"

namespace {

namespace fs = std::filesystem;

class TitleApp : public lf::Application {
public:
    bool applicationDidFinishLaunching() override {
        lf::Director::getInstance()->setAnimationInterval(1.0 / 60);
        layer = SwitchScene<CMainMenuScene>()->GetMainMenuLayer();
        return true;
    }
    CMainMenuLayer* layer = nullptr;
};

void TitleFrames(benchmark::State& state, bool menu) {
    const fs::path save = fs::temp_directory_path() / ("lanternfly-title-bench-" + std::to_string(getpid()));
    fs::create_directories(save);
    lf::SetLogListener(nullptr);
    lf::SdlPlatform::Options options;
    options.vsync = false;
    options.audio = false;
    auto platform = lf::SdlPlatform::create(options);
    if (!platform) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    lf::FileUtils::getInstance()->setResourceRoots({LANTERNFLY_RESOURCE_DIR});
    lf::FileUtils::getInstance()->setWritablePath(save.string() + "/");
    TitleApp app;
    platform->launch(app);
    // The host answers the daily notification; the touch message blinks from 2.8 s on.
    DeviceConfig::SetDataFromJava(1104);
    for (int i = 0; i < 200; ++i) platform->step();
    if (menu) {
        lf::Director::getInstance()->getTouchDispatcher()->touchBegan(640, 360);
        lf::Director::getInstance()->getTouchDispatcher()->touchEnded(640, 360);
        for (int i = 0; i < 150; ++i) platform->step();
    }
    int drawCalls = 0;
    for (auto _ : state) {
        platform->step();
        drawCalls = platform->sdlRenderer()->drawCallsLastFrame();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["waiting_for_touch"] = app.layer->isWaitingForTouch();
    state.SetLabel(platform->sdlRenderer()->driverName());
    lf::Director::getInstance()->reset();
    lf::TextureCache::getInstance()->removeAllTextures();
    lf::AutoreleasePool::getInstance()->clear();
    CMainMenuScene::applicationExit();
    CInventoryManager::freeInstance();
    platform.reset();
    fs::remove_all(save);
}

void BM_TitleFrame(benchmark::State& state) {
    TitleFrames(state, false);
}
void BM_MainMenuFrame(benchmark::State& state) {
    TitleFrames(state, true);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TitleFrame)
    ->Name("BM_TitleFrame_process")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
