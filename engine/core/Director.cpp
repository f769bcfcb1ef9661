// The frame loop's one frame, the running-scene switch, and teardown.
#include "Director.h"

#include "Platform.h"
#include "Ref.h"
#include "Renderer.h"
#include "Scene.h"

namespace lf {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* director = new Director();
    return director;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Director::applySceneSwitch() {
    if (!next_) return;
    Scene* old = running_;
    running_ = next_;
    next_ = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
        old->autorelease();  // the Director's reference goes when the frame ends
    }
    if (!running_->isRunning()) running_->onEnter();
}

void Director::end() {
    state_.ended = true;
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
}

void Director::runFrame(float dt) {
    state_.dt = dt;
    // 1. Deliver queued input (touches and keys) to menus and layers, so this frame's actions and
    //    updates already see what a touch did.
    touchDispatcher_.dispatchPending();
    // 2. Step the running actions, in the order they were started. A delay that ends in this frame
    //    runs its following call here, before the updates below.
    actionManager_.update(dt);
    // 3. Run per-frame updates and timers in the order they were registered.
    scheduler_.update(dt);
    // 4. Apply a scene switch asked for during this frame: the old scene exits and is cleaned up, the
    //    new one enters; the new scene's actions and updates run from the next frame.
    applySceneSwitch();
    // 5. Draw, only when a renderer is attached (never headless) and frames are wanted.
    if (renderer_ && state_.drawsFrames) drawScene();
    // 6. Release what the frame dropped: autoreleased objects, removed nodes, the replaced scene.
    AutoreleasePool::getInstance()->clear();
    ++state_.frames;
    state_.totalTime += dt;
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    renderer_->clear(clearColor_);
    renderer_->loadIdentity();
    if (running_) running_->visit(renderer_);
    renderer_->endFrame();
}

void Director::reset() {
    touchDispatcher_.reset();
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    AutoreleasePool::getInstance()->clear();
    state_ = State{};
}

}  // namespace lf
