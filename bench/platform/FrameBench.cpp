// The busiest screen of play drawn in a window without vsync: a full-screen picture, a dialogue box
// with three rows typing Korean text (one more character each frame), a name tag and six buttons.
// Run with SDL_VIDEODRIVER=offscreen, or under xvfb-run for the x11 driver. "cpu" is the main
// thread's work per frame (what a phone's CPU would do); the _process run adds llvmpipe's threads,
// which stand in for a GPU; its real time gives the frames per second without vsync.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace lf {
namespace {

Texture2D* gradient(int width, int height, uint8_t blue) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = blue;
            p[3] = 255;
        }
    return Texture2D::create(std::move(image));
}

class NoApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// UTF-8 prefixes of a line, one more character each.
std::vector<std::string> typing(const std::string& text) {
    std::vector<std::string> steps;
    for (size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) steps.push_back(text.substr(0, i));
    return steps;
}

void BusyFrame(benchmark::State& state) {
    SdlPlatform::Options options;
    options.vsync = false;
    options.audio = false;
    auto platform = SdlPlatform::create(options);
    if (!platform) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    NoApp app;
    platform->launch(app);

    Scene* scene = Scene::create();
    Sprite* picture = Sprite::createWithTexture(gradient(1280, 720, 90));
    picture->setAnchorPoint({0, 0});
    scene->addChild(picture);
    Sprite* box = Sprite::createWithTexture(gradient(1200, 220, 200));
    box->setPosition(640, 130);
    box->setOpacity(200);
    scene->addChild(box);
    LabelTTF* name = LabelTTF::create("간호사", "", 30);
    name->setPosition(140, 270);
    scene->addChild(name);
    const std::vector<std::vector<std::string>> rows = {
        typing("복도 끝의 불빛이 다시 깜빡였다. 누군가 아직 이 건물에 남아 있는 걸까?"),
        typing("발소리가 멀어질 때까지 숨을 죽이고 기다렸다. 손에 쥔 열쇠가 차가웠다."),
        typing("수술실 문틈으로 새어 나오는 빛은 분명 조금 전보다 밝아져 있었다.")};
    std::vector<LabelTTF*> labels;
    for (size_t i = 0; i < rows.size(); ++i) {
        LabelTTF* row = LabelTTF::create("", "", 26, Size(1120, 40));
        row->setAnchorPoint({0, 1});
        row->setPosition(80, 210 - float(i) * 44);
        scene->addChild(row);
        labels.push_back(row);
    }
    Texture2D* button = gradient(120, 60, 40);
    std::vector<MenuItem*> items;
    for (int i = 0; i < 6; ++i) {
        MenuItemImage* item = MenuItemImage::createWithSprites(Sprite::createWithTexture(button),
                                                               Sprite::createWithTexture(button));
        item->setPosition(1200, 680 - float(i) * 70);
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    Director::getInstance()->runWithScene(scene);

    size_t frame = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        // One row types at a time, as dialogue does.
        const size_t row = (frame / 40) % rows.size();
        labels[row]->setString(rows[row][frame % 40 % rows[row].size()]);
        platform->step();
        drawCalls = platform->sdlRenderer()->drawCallsLastFrame();
        ++frame;
    }
    state.counters["draw_calls"] = drawCalls;
    state.SetLabel(platform->sdlRenderer()->driverName());
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
}

BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BusyFrame)
    ->Name("BusyFrame_process")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);

}  // namespace
}  // namespace lf

BENCHMARK_MAIN();
