// The dark room's frame, the heaviest of the game: a full-screen room picture under the darkness
// overlay, which is cleared and refilled in its render texture every frame before the spotlight's fan
// lightens it, the light moving every frame as the sweep does. Run with SDL_VIDEODRIVER=offscreen, or
// under xvfb-run for the x11 driver. "cpu" is the main thread's work per frame; the _process run adds
// llvmpipe's threads. DarkRoomFrame_headless has no renderer, as a headless run without pictures: the
// overlay does no work there.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Classes/Util/SpotLight/BgLight.h"
#include "Classes/Util/SpotLight/SpotLight.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace lf {
namespace {

class NoApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

Texture2D* room(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = uint8_t((x ^ y) & 0xff);
            p[3] = 255;
        }
    return Texture2D::create(std::move(image));
}

void DarkRoomFrame(benchmark::State& state, bool headless) {
    SdlPlatform::Options options;
    options.vsync = false;
    options.audio = false;
    if (headless) {
        options.headless = true;
        options.pictures = false;
    }
    auto platform = SdlPlatform::create(options);
    if (!platform) {
        state.SkipWithError("no SDL platform");
        return;
    }
    NoApp app;
    platform->launch(app);

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Sprite* picture = Sprite::createWithTexture(room(1280, 720));
    picture->setAnchorPoint({0, 0});
    layer->addChild(picture, 0);
    BgLight* darkness = BgLight::createWithRenderTexture(layer, {0, 0, 0, 255});
    darkness->setAnchorPoint({0, 0});
    darkness->setPosition(0, 0);
    layer->addChild(darkness, 600);
    SpotLightDef def;
    def.radius = 230;
    def.color = {255, 255, 255, 100};
    def.position = {800, 500};
    def.tag = 21;
    SpotLight* light = darkness->createSpotLight(def);
    Director::getInstance()->runWithScene(scene);

    size_t frame = 0;
    for (auto _ : state) {
        const float t = float(frame) / 60;
        light->setPosition(640 + 400 * std::cos(t), 360 + 200 * std::sin(t * 1.3f));
        platform->step();
        ++frame;
    }
    if (!headless) {
        state.counters["draw_calls"] = platform->sdlRenderer()->drawCallsLastFrame();
        state.SetLabel(platform->sdlRenderer()->driverName());
    }
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
}

BENCHMARK_CAPTURE(DarkRoomFrame, window, false)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(DarkRoomFrame, window_process, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(DarkRoomFrame, headless, true)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace
}  // namespace lf

BENCHMARK_MAIN();
