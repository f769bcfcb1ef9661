// Timed actions: intervals map elapsed time to progress; compositions hand progress on to their parts.
#include "Actions.h"

#include <algorithm>
#include <cmath>

#include "Node.h"
#include "ProgressTimer.h"
#include "Sprite.h"
#include "TextureCache.h"

namespace lf {
namespace {

// Implements the timed actions: step advances the clock and turns it into progress, and update
// applies that progress to the target. Compositions retain their inner actions and drive them
// through startWithTarget, update and stop, so an inner interval's own clock stays at zero;
// RepeatForever instead steps its action. Start values are captured in startWithTarget, which
// therefore has to run before update. A callback may stop the action that is running it, which
// clears target_, so the composing loops check it again after a call.
template <class T>
T* pooled(T* action) {
    action->autorelease();
    return action;
}

// Rounds to the nearest step: 0 to 255 at t = 0.5 is 127.5 and gives 128. The clamp keeps progress
// outside 0..1 from wrapping the byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return uint8_t(std::lround(std::clamp(float(from) + (float(to) - float(from)) * t, 0.0f, 255.0f)));
}

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions)
        if (a) out.push_back(a);
    return out;
}

}  // namespace

// --- Bases.

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    // Set before update, so that a restart made from inside the callback is not overwritten
    // afterwards.
    done_ = true;
    update(1);
}

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    // The last step applies exactly 1, and elapsed_ keeps the overshoot, which RepeatForever
    // reads. With a duration of 0.5 and steps of 0.2, progress is 0.4, 0.8, then 1 with 0.1 left
    // over. A zero duration also ends here, which keeps zero out of the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1);
    } else {
        update(float(elapsed_ / duration_));
    }
}

// --- Intervals.

DelayTime* DelayTime::create(float duration) {
    return pooled(new DelayTime(duration));
}

FadeIn* FadeIn::create(float duration) {
    return pooled(new FadeIn(duration));
}
void FadeIn::update(float t) {
    if (target_) target_->setOpacity(lerpByte(0, 255, t));
}
FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return pooled(new FadeOut(duration));
}
void FadeOut::update(float t) {
    if (target_) target_->setOpacity(lerpByte(255, 0, t));
}
FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return pooled(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return pooled(new MoveTo(duration, position));
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return pooled(new MoveBy(duration, delta));
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}
void MoveBy::update(float t) {
    // Works from the saved start position instead of adding to the current one, so rounding does
    // not build up, but moves made by other code during the run are overwritten.
    if (target_) target_->setPosition(from_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return pooled(new RotateTo(duration, degrees));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
    // fmod leaves a difference of less than a full turn, so one correction by 360 is enough to
    // bring it above -180 and up to 180. From 350 to 10 the difference is -340, which becomes 20.
    diff_ = std::fmod(to_ - from_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ <= -180) diff_ += 360;
}
void RotateTo::update(float t) {
    // The end uses to_ itself because from_ + diff_ can be a full turn away: from 350 to 10 the
    // rotation climbs towards 370.
    if (target_) target_->setRotation(t >= 1 ? to_ : from_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return pooled(new RotateBy(duration, degrees));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return pooled(new ScaleTo(duration, scale, scale));
}
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return pooled(new ScaleTo(duration, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(t >= 1 ? toX_ : fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(t >= 1 ? toY_ : fromY_ + (toY_ - fromY_) * t);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return pooled(new TintTo(duration, Color3B{r, g, b}));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (target_)
        target_->setColor(
            {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return pooled(new ProgressTo(duration, percentage));
}
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) from_ = bar->getPercentage();
}
void ProgressTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_))
        bar->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

// --- Frame animation.

Animation* Animation::create() {
    return pooled(new Animation());
}

Animation* Animation::create(float delayPerUnit, int loops) {
    Animation* a = create();
    a->delay_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

Animation::~Animation() {
    for (Frame& f : frames_) f.texture->release();
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file))
        addSpriteFrameWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    texture->retain();
    frames_.push_back({texture, rect});
}

Animate* Animate::create(Animation* animation) {
    return animation ? pooled(new Animate(animation)) : nullptr;
}

// The duration is read once, here. Frames, delay or loops changed on the animation later do not
// alter how long this action lasts, though update reads the frames and loops anew.
Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), animation_(animation) {
    animation_->retain();
}

Animate::~Animate() {
    if (original_) original_->release();
    animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        original_ = sprite->getTexture();
        if (original_) original_->retain();
        originalRect_ = sprite->getTextureRect();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    // The old picture comes back only when the run reaches its end. An earlier stop leaves the
    // current frame showing, since stop merely releases the saved texture.
    if (t >= 1 && animation_->getRestoreOriginalFrame()) {
        sprite->setTexture(original_);
        if (original_) sprite->setTextureRect(originalRect_);
        shown_ = -1;
        return;
    }
    const int count = int(frames.size());
    // A unit is one frame of one loop. With 4 frames and 2 loops there are 8 units, so t = 0.7
    // gives floor(5.6) = 5 and index 5 % 4 = 1, the second frame of the second loop.
    const int units = count * std::max(1, animation_->getLoops());
    // Frame i of a loop shows from i x delay on; the small margin absorbs frame-time rounding.
    int unit = t >= 1 ? units - 1 : std::min(units - 1, int(std::floor(double(t) * units + 1e-4)));
    int index = unit % count;
    if (index == shown_) return;
    shown_ = index;
    sprite->setTexture(frames[size_t(index)].texture);
    sprite->setTextureRect(frames[size_t(index)].rect);
}

void Animate::stop() {
    if (original_) original_->release();
    original_ = nullptr;
    ActionInterval::stop();
}

// --- Sequence.

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return pooled(new Sequence(withoutNulls(actions)));
}

Sequence::Sequence(std::vector<FiniteTimeAction*> actions) : ActionInterval(0), actions_(std::move(actions)) {
    // Start times are running sums: durations 1, 2 and 0.5 give starts 0, 1 and 3 and a total of
    // 3.5.
    double total = 0;
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        starts_.push_back(total);
        total += a->getDuration();
    }
    duration_ = float(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// One call can finish several parts. Take DelayTime(1), a CallFunc and FadeIn(2), 3 seconds in
// all: if a long frame jumps to now = 1.5, the delay ends, the callback runs, and the fade starts
// and gets 0.5 / 2 = 0.25. A part without duration ends as soon as its turn comes, before the
// division.
void Sequence::update(float t) {
    const double now = double(t) * duration_;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            // Started only when its turn comes, so it captures the values the earlier parts left:
            // a MoveBy after a MoveTo begins where that one ended.
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double local = now - starts_[current_];
        const double d = a->getDuration();
        if (t >= 1 || local + kTimeEpsilon >= d) {
            a->update(1);
            if (!target_) return;  // the call stopped this sequence
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // local can be slightly negative, because the part before may end up to kTimeEpsilon
        // early.
        a->update(float(std::max(0.0, local) / d));
        return;
    }
}

void Sequence::stop() {
    // Only the current part needs a stop: earlier ones were stopped as they ended and later ones
    // have not started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Reverses each part as well as the order. One part without a reverse, such as a CallFunc or a
// MoveTo, makes the whole result null.
FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn.

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return pooled(new Spawn(withoutNulls(actions)));
}

Spawn::Spawn(std::vector<FiniteTimeAction*> actions) : ActionInterval(0), actions_(std::move(actions)) {
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        duration_ = std::max(duration_, a->getDuration());
    }
    finished_.assign(actions_.size(), false);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All parts start together, so each captures its start values before any update of this run
    // changes the node.
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    const double now = double(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const double d = a->getDuration();
        if (t >= 1 || now + kTimeEpsilon >= d) {
            finished_[i] = true;
            a->update(1);
            if (!target_) return;
            a->stop();
        } else {
            a->update(float(now / d));
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i] && actions_[i]->getTarget()) actions_[i]->stop();
    ActionInterval::stop();
}

FiniteTimeAction* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat.

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? pooled(new Repeat(action, times)) : nullptr;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * float(times)), inner_(action), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    loopsDone_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

// Subtracts the finished passes from the total time. With an inner duration of 2 and 3 times, now
// = 5 means two passes are over and the third gets (5 - 4) / 2 = 0.5. Passes jumped over by a long
// frame still get update(1) each.
void Repeat::update(float t) {
    const double now = double(t) * duration_;
    const double d = inner_->getDuration();
    while (target_ && loopsDone_ < times_) {
        const double local = now - double(loopsDone_) * d;
        if (t >= 1 || local + kTimeEpsilon >= d) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            // Starting again makes the inner action read its start values anew, so a MoveBy of 10
            // repeated three times travels 30.
            if (++loopsDone_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(float(std::max(0.0, local) / d));
        return;
    }
}

void Repeat::stop() {
    if (loopsDone_ < times_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

// --- RepeatForever.

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return action ? pooled(new RepeatForever(action)) : nullptr;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {
    inner_->retain();
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // A long frame can cover several passes: with a duration of 0.1 and dt = 0.35 the loop
    // restarts three times and leaves the last pass at 0.05. The cap of 1000 bounds the work when
    // the duration is tiny.
    inner_->step(dt);
    // Restart at once and give the new pass the time the old one left over. An action without
    // duration runs once per frame, so a loop of instants cannot spin.
    for (int guard = 0; guard < 1000 && target_ && inner_->isDone(); ++guard) {
        auto* interval = dynamic_cast<ActionInterval*>(inner_);
        // The overshoot has to be read before the restart, which sets the elapsed time back to 0.
        // An instant has no clock, so it leaves nothing over.
        double over = interval ? interval->getElapsed() - interval->getDuration() : 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= kTimeEpsilon) break;
        inner_->step(float(std::max(0.0, over)));
    }
}

// --- Easing.

ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), inner_(action) {
    inner_->retain();
}

ActionEase::~ActionEase() {
    inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The ends bypass ease because a curve may miss them: EaseExponentialIn gives 2^-10, about
    // 0.001, at t = 0.
    inner_->update(t <= 0 ? 0 : t >= 1 ? 1 : ease(t));
}

void ActionEase::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return action ? pooled(new EaseInOut(action, rate)) : nullptr;
}
// The second half mirrors the first, and they meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2
// = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return action ? pooled(new EaseIn(action, rate)) : nullptr;
}
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return action ? pooled(new EaseOut(action, rate)) : nullptr;
}
// The inverted exponent undoes EaseIn of the same rate: with rate 2, t = 0.25 gives 0.5, where
// EaseIn turns 0.5 into 0.25.
float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / rate_);
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return action ? pooled(new EaseExponentialIn(action)) : nullptr;
}
float EaseExponentialIn::ease(float t) const {
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return action ? pooled(new EaseExponentialOut(action)) : nullptr;
}
// Each tenth of the time halves the distance left: t = 0.1 gives 0.5 and t = 0.2 gives 0.75.
float EaseExponentialOut::ease(float t) const {
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

// --- Instants.

CallFunc* CallFunc::create(std::function<void()> fn) {
    return pooled(new CallFunc(std::move(fn)));
}
void CallFunc::update(float) {
    // Calling an empty std::function would throw, hence the check.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return pooled(new CallFuncN(std::move(fn)));
}
void CallFuncN::update(float) {
    if (fn_) fn_(target_);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
    return pooled(new CallFuncND(std::move(fn), data));
}
void CallFuncND::update(float) {
    if (fn_) fn_(target_, data_);
}

Show* Show::create() {
    return pooled(new Show());
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return pooled(new Hide());
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    return pooled(new Place(position));
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() {
    return pooled(new RemoveSelf());
}
void RemoveSelf::update(float) {
    // If the cleanup stops the node's actions, an enclosing Sequence ends here and its later parts
    // do not run.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace lf
