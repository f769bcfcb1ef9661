// What the screen tests share: touches given in design units and turned into window points the way the
// scene fits its design area onto the window, and a renderer that counts what it is asked to draw.
#pragma once

#include <memory>
#include <span>

#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "tests/support/NullRenderer.h"

inline lf::HeadlessEngine::Options ScreenOptions(lf::Size window, std::vector<std::string> roots = {},
                                                 std::string writable = "") {
    lf::HeadlessEngine::Options options;
    options.windowSize = window;
    options.resourceRoots = std::move(roots);
    options.writablePath = std::move(writable);
    return options;
}

// Window points (origin top left) of a design point of `scene`.
inline lf::Vec2 WindowPoint(const CSceneBase& scene, const lf::HeadlessEngine& engine, lf::Vec2 design) {
    const float glX = design.x * scene.GetRateX() + scene.GetBasePosition().x;
    const float glY = design.y * scene.GetRateY() + scene.GetBasePosition().y;
    return {glX, engine.options().windowSize.height - glY};
}

// Touches in design units of `scene`, delivered at the start of the next frame.
struct DesignTouch {
    lf::HeadlessEngine& engine;
    const CSceneBase& scene;
    void begin(lf::Vec2 p) { at(&lf::HeadlessEngine::touchBegin, p); }
    void move(lf::Vec2 p) { at(&lf::HeadlessEngine::touchMove, p); }
    void end(lf::Vec2 p) { at(&lf::HeadlessEngine::touchEnd, p); }
    void cancel(lf::Vec2 p) { at(&lf::HeadlessEngine::touchCancel, p); }

private:
    void at(void (lf::HeadlessEngine::*phase)(float, float), lf::Vec2 p) {
        const lf::Vec2 w = WindowPoint(scene, engine, p);
        (engine.*phase)(w.x, w.y);
    }
};

// Draws nothing; counts the untextured quads (colour layers) and all submissions of a frame. The
// benchmarks use it too.
class CountingRenderer : public lf::test::NullRenderer {
public:
    int plainQuads = 0;
    int submissions = 0;
    const lf::Vertex* lastVertices = nullptr;  // keeps the submission from being optimised away

    void beginFrame() override { plainQuads = submissions = 0; }

protected:
    void submitTriangles(const lf::TextureHandle* texture, std::span<const lf::Vertex>,
                         std::span<const uint16_t>, const lf::BlendFunc&) override {
        ++submissions;
        if (texture == nullptr) ++plainQuads;
    }
};
