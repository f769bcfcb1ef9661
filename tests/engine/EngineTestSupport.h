// Shared fixture of the engine tests: a headless engine with the fixture folder as resource root and a
// running scene, plus a node that records what it sees each frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessEngine.h"

namespace lf::test {

inline HeadlessEngine::Options FixtureOptions() {
    HeadlessEngine::Options options;
    options.resourceRoots = {LF_ENGINE_FIXTURES};
    return options;
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(FixtureOptions()) {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // The frame now running (1 = the first frame after set-up), as the clock counts it.
    static int FrameNumber() { return int(Director::getInstance()->getTotalFrames()) + 1; }

    HeadlessEngine engine;
    Scene* scene = nullptr;
};

// Calls `onUpdate` from its per-frame update.
class Probe : public Node {
public:
    static Probe* create(std::function<void()> onUpdate) {
        auto* p = new Probe();
        p->onUpdate_ = std::move(onUpdate);
        p->scheduleUpdate();
        p->autorelease();
        return p;
    }
    void update(float) override {
        if (onUpdate_) onUpdate_();
    }

private:
    std::function<void()> onUpdate_;
};

}  // namespace lf::test
