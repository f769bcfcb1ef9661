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
    const Size& getWinSize() const { return winSize_; }
    void setWinSize(const Size& size) { winSize_ = size; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // The platform loop calls runFrame only while animating.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    // Asks the platform loop to finish.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // Frames completed (inside a frame: those before it).
    uint64_t getTotalFrames() const { return frames_; }
    // Sum of the dt of every frame completed.
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return dt_; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    TouchDispatcher* getTouchDispatcher() { return &touchDispatcher_; }
    // Null: nothing is drawn (headless). Set by Platform::setCurrent.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    // Off: step 5 is skipped even with a renderer attached (drawScene() still draws on request), e.g. a
    // headless run that only wants a picture now and then. On by default.
    void setDrawsFrames(bool draws) { drawsFrames_ = draws; }
    bool drawsFrames() const { return drawsFrames_; }

    // One frame of dt seconds (see Director.cpp for the steps).
    void runFrame(float dt);
    // Draws the running scene now (step 5 on its own, e.g. for a screenshot).
    void drawScene();

    // Releases the scenes and forgets every action, timer, input and counter (tests, shutdown).
    void reset();

private:
    Director() = default;
    void applySceneSwitch();

    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    Size winSize_{1280, 720};
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool displayStats_ = false;
    bool drawsFrames_ = true;
    bool ended_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    float dt_ = 0;
    Color4F clearColor_{0, 0, 0, 1};
    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
};

}  // namespace lf
