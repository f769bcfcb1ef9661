// Timed actions run on nodes through the ActionManager.
//
// How the clock counts: an action started during frame N first steps in frame N+1 and every step
// adds that frame's dt to its elapsed time (kept in double). An interval action ends on the first step
// at which its elapsed time reaches its duration, to within kTimeEpsilon, so a 1/60 s frame interval
// accumulating float rounding never adds a frame. A Sequence hands the time left over by a finished
// step to the next one in the same frame, so DelayTime(d) then CallFunc calls in the first frame whose
// elapsed time is >= d, and an instant action run on its own acts at its first step.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Ref.h"
#include "Texture2D.h"

namespace lf {

class Node;

inline constexpr double kTimeEpsilon = 1e-5;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Called by the ActionManager when the action starts on a node.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called when the action ends or is removed; the target is forgotten.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in 0..1.
    virtual void update(float t) { (void)t; }
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;  // borrowed; the ActionManager keeps the node alive
    int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // The opposite action (null where there is none).
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float duration_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);
    double elapsed_ = 0;
    bool done_ = false;
};

// --- Intervals.

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    FiniteTimeAction* reverse() const override { return create(duration_); }

protected:
    using ActionInterval::ActionInterval;
};

// Opacity 0 -> 255.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    using ActionInterval::ActionInterval;
};

// Opacity 255 -> 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    using ActionInterval::ActionInterval;
};

// Opacity from its value at the start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    uint8_t from_ = 0, to_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return create(duration_, -delta_); }

private:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 from_, delta_;
};

// Turns the shorter way round (at most 180 degrees; exactly 180 turns clockwise) and ends at exactly
// the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float d, float to) : ActionInterval(d), to_(to) {}
    float from_ = 0, to_, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return create(duration_, -delta_); }

private:
    RotateBy(float d, float delta) : ActionInterval(d), delta_(delta) {}
    float from_ = 0, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float d, Color3B to) : ActionInterval(d), to_(to) {}
    Color3B from_, to_;
};

// For a ProgressTimer target (others are left alone): percentage from its start value to `percentage`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo(float d, float to) : ActionInterval(d), to_(to) {}
    float from_ = 0, to_;
};

// Frames of a frame animation: textures (retained) and the part of each shown.
class Animation : public Ref {
public:
    struct Frame {
        Texture2D* texture;
        Rect rect;
    };
    static Animation* create();
    static Animation* create(float delayPerUnit, int loops = 1);
    ~Animation() override;

    // Through the texture cache; a file that cannot be loaded adds no frame (the cache logs it).
    void addSpriteFrameWithFileName(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(int loops) { loops_ = loops; }
    int getLoops() const { return loops_; }
    // When true the sprite gets its picture back at the end.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<Frame>& getFrames() const { return frames_; }
    // Frames x delay x loops.
    float getDuration() const { return float(frames_.size()) * delay_ * float(loops_ < 1 ? 1 : loops_); }

private:
    std::vector<Frame> frames_;
    float delay_ = 0;
    int loops_ = 1;
    bool restore_ = false;
};

// Plays an Animation on a Sprite target (other targets are left alone). Frame i of a loop shows from
// i x delay on.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_; }

private:
    explicit Animate(Animation* animation);
    Animation* animation_;           // retained
    Texture2D* original_ = nullptr;  // retained while running
    Rect originalRect_;
    int shown_ = -1;
};

// --- Composition. Children are retained.

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);  // null entries skipped
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More*... more) {
        return create({first, static_cast<FiniteTimeAction*>(more)...});
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeAction* reverse() const override;

private:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> starts_;  // start time of each action
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);  // null entries skipped
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More*... more) {
        return create({first, static_cast<FiniteTimeAction*>(more)...});
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeAction* reverse() const override;

private:
    explicit Spawn(std::vector<FiniteTimeAction*> actions);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* inner_;
    unsigned times_;
    unsigned loopsDone_ = 0;
};

// Restarts its action whenever it ends, carrying the time left over; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    explicit RepeatForever(FiniteTimeAction* action);
    FiniteTimeAction* inner_;
};

// --- Easing: the wrapped action sees eased progress; ease(0) = 0 and ease(1) = 1 exactly.

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    explicit ActionEase(ActionInterval* action);
    ActionInterval* inner_;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    EaseInOut(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) {}
    float rate_;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    EaseIn(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) {}
    float rate_;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    EaseOut(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) {}
    float rate_;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// --- Instants.

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Calls with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

// Calls with the target node and the data pointer given at creation.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
    void update(float t) override;

private:
    CallFuncND(std::function<void(Node*, void*)> fn, void* data) : fn_(std::move(fn)), data_(data) {}
    std::function<void(Node*, void*)> fn_;
    void* data_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

private:
    explicit Place(Vec2 p) : position_(p) {}
    Vec2 position_;
};

// Removes the target from its parent with cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
};

}  // namespace lf
