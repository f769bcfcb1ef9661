// What the framework tests share: a 1280 x 720 scene, a layer that records what the framework tells it
// (the geometry it had when init() ran, every touch in design units) and headless engine options.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CLayerBase.h"
#include "framework/CSceneBase.h"

inline lf::HeadlessEngine::Options WindowOf(float width, float height) {
    lf::HeadlessEngine::Options options;
    options.windowSize = lf::Size(width, height);
    return options;
}

class DesignScene : public CSceneBase {
public:
    explicit DesignScene(bool stretch = false) : CSceneBase("Design", 1280, 720, stretch) {}
};

class ProbeLayer : public CLayerBase {
public:
    struct TouchRecord {
        std::string phase;
        lf::Vec2 point;
        bool operator==(const TouchRecord&) const = default;
    };

    explicit ProbeLayer(const std::string& name = "Probe") : CLayerBase(name) {}

    bool init() override {
        initRateX = GetRateX();
        initRateY = GetRateY();
        initBase = GetBasePosition();
        initParent = getParent();
        ++initCalls;
        return CLayerBase::init();
    }
    void OnTouchesBegan(const lf::Vec2& p) override { touches.push_back({"began", p}); }
    void OnTouchesMoved(const lf::Vec2& p) override { touches.push_back({"moved", p}); }
    void OnTouchesEnded(const lf::Vec2& p) override { touches.push_back({"ended", p}); }
    void OnTouchesCancelled(const lf::Vec2& p) override { touches.push_back({"cancelled", p}); }

    float initRateX = 0, initRateY = 0;
    lf::Vec2 initBase{-1, -1};
    lf::Node* initParent = nullptr;
    int initCalls = 0;
    std::vector<TouchRecord> touches;
};
