// One headless frame (input, actions, updates, scene switch, pool) with 2,000 sprites and 500 running
// actions: the target is under 100 microseconds per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "tests/support/NullRenderer.h"

namespace {

// Takes every call and draws nothing: what the tree walk itself costs when a renderer is attached.
class DiscardingRenderer : public lf::test::NullRenderer {
protected:
    void submitTriangles(const lf::TextureHandle*, std::span<const lf::Vertex> v, std::span<const uint16_t>,
                         const lf::BlendFunc&) override {
        benchmark::DoNotOptimize(v.data());
    }
};

void Frame(benchmark::State& state, bool draw) {
    const int sprites = int(state.range(0)), actions = int(state.range(1));
    lf::HeadlessEngine engine;
    DiscardingRenderer renderer;
    if (draw) {
        engine.platform().setRenderer(&renderer);
        lf::Platform::setCurrent(&engine.platform());
    }
    lf::Scene* scene = lf::Scene::create();
    lf::Director::getInstance()->runWithScene(scene);
    lf::Layer* layer = lf::Layer::create();
    scene->addChild(layer);
    lf::Image pixels{16, 16, std::vector<uint8_t>(16 * 16 * 4, 255)};
    lf::Texture2D* texture = lf::Texture2D::create(pixels);
    for (int i = 0; i < sprites; ++i) {
        lf::Sprite* sprite = lf::Sprite::createWithTexture(texture);
        sprite->setPosition(float(i % 64) * 20, float(i / 64) * 20);
        layer->addChild(sprite, i % 7);
        if (i >= actions) continue;
        // A mix of the kinds the game runs: endless moves, fades in sequences, eased rotations.
        lf::Action* action = nullptr;
        switch (i % 3) {
            case 0:
                action = lf::RepeatForever::create(lf::Sequence::create(lf::MoveBy::create(0.5f, {10, 0}),
                                                                        lf::MoveBy::create(0.5f, {-10, 0})));
                break;
            case 1:
                action = lf::RepeatForever::create(
                    lf::Sequence::create(lf::FadeTo::create(0.3f, 0), lf::DelayTime::create(0.1f),
                                         lf::FadeTo::create(0.3f, 255), lf::CallFunc::create([] {})));
                break;
            default:
                action =
                    lf::RepeatForever::create(lf::EaseInOut::create(lf::RotateBy::create(1.0f, 360), 2.0f));
                break;
        }
        sprite->runAction(action);
    }
    engine.step(1);
    for (auto _ : state) engine.step(1);
    state.counters["actions"] = double(lf::Director::getInstance()->getActionManager()->size());
    engine.reset();  // textures go before the renderer
}

void HeadlessFrame(benchmark::State& state) {
    Frame(state, false);
}
// For comparison: the same frame walking the tree into a renderer that draws nothing.
void FrameWithTreeWalk(benchmark::State& state) {
    Frame(state, true);
}

BENCHMARK(HeadlessFrame)->Args({2000, 500})->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithTreeWalk)->Args({2000, 500})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
