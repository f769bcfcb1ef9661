// The Director runs the frame: it owns the running scene, the scheduler, the action manager and the
// touch dispatcher, and Director::runFrame is the one place that says what a frame does, in order.
#pragma once

#include <cstdint>

#include "ActionManager.h"
#include "Geometry.h"
#include "Scheduler.h"
#include "TouchDispatcher.h"

namespace lf {

class Renderer;
class Scene;

class Director {
public:
    static Director* getInstance();

    // First scene: it becomes the running scene at once (entering it). With a scene running already it
    // behaves as replaceScene.
    void runWithScene(Scene* scene);
    // The switch happens at step 4 of the current (or next) frame; the old scene exits, is cleaned up
    // and is released when the frame ends. The last request of a frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    // The scene waiting for step 4, if any.
    Scene* getNextScene() const { return next_; }

    // Window size in points.
    const Size& getWinSize() const { return state_.winSize; }
    void setWinSize(const Size& size) { state_.winSize = size; }
    Size getVisibleSize() const { return state_.winSize; }
    Vec2 getVisibleOrigin() const { return {}; }

    void setAnimationInterval(double seconds) { state_.interval = seconds; }
    double getAnimationInterval() const { return state_.interval; }
    // The platform loop calls runFrame only while animating.
    void stopAnimation() { state_.animating = false; }
    void startAnimation() { state_.animating = true; }
    bool isAnimating() const { return state_.animating; }
    // Asks the platform loop to finish. The actions and updates still due in this frame do not run: the
    // game frees what they use as it ends.
    void end();
    bool isEnded() const { return state_.ended; }

    // Frames completed (inside a frame: those before it).
    uint64_t getTotalFrames() const { return state_.frames; }
    // Sum of the dt of every frame completed.
    double getTotalTime() const { return state_.totalTime; }
    float getDeltaTime() const { return state_.dt; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    TouchDispatcher* getTouchDispatcher() { return &touchDispatcher_; }
    // Null: nothing is drawn (headless). Set by Platform::setCurrent.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    // Off: step 5 is skipped even with a renderer attached (drawScene() still draws on request), e.g. a
    // headless run that only wants a picture now and then. On by default.
    void setDrawsFrames(bool draws) { state_.drawsFrames = draws; }
    bool drawsFrames() const { return state_.drawsFrames; }

    // One frame of dt seconds (see Director.cpp for the steps).
    void runFrame(float dt);
    // Draws the running scene now (step 5 on its own, e.g. for a screenshot).
    void drawScene();

    // Releases the scenes, forgets every action, timer, input and counter and returns the settings above
    // to their defaults (tests, shutdown).
    void reset();

private:
    Director() = default;
    void applySceneSwitch();

    // What reset() returns to its defaults, each written here once.
    struct State {
        Size winSize{1280, 720};
        double interval = 1.0 / 60;
        bool animating = true;
        bool drawsFrames = true;
        bool ended = false;
        uint64_t frames = 0;
        double totalTime = 0;
        float dt = 0;
    };

    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    State state_;
    Color4F clearColor_{0, 0, 0, 1};
    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
};

}  // namespace lf
