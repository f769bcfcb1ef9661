// Frame animations defined by scripts, shaking the layer or one picture, and scaling a picture.
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "script/CScriptLayer.h"

float CScriptLayer::OnAnimationCreate(const ScriptEvent& event, bool) {
    const std::string& name = ScriptArgText(event, 1);
    g_mapAnimation.insert_or_assign(name, std::vector<std::string>{});
    // Kept non-negative so a frame time can never turn into a wait.
    g_mapAnimationFrameTime.insert_or_assign(name, ScriptArgSeconds(event, 2, true));
    return 0.0f;
}

float CScriptLayer::OnAnimationDelete(const ScriptEvent& event, bool) {
    g_mapAnimation.erase(ScriptArgText(event, 1));
    g_mapAnimationFrameTime.erase(ScriptArgText(event, 1));
    return 0.0f;
}

float CScriptLayer::OnAnimationAdd(const ScriptEvent& event, bool) {
    const std::string& file = ScriptArgText(event, 2);
    auto it = g_mapAnimation.find(ScriptArgText(event, 1));
    if (!file.empty() && it != g_mapAnimation.end()) it->second.push_back(file);
    return 0.0f;
}

float CScriptLayer::OnAnimation(const ScriptEvent& event, bool timed) {
    lf::Node* target = GetScriptTarget(ScriptArgText(event, 1));
    if (target == nullptr) return 0.0f;
    const std::string& name = ScriptArgText(event, 2);
    auto frames = g_mapAnimation.find(name);
    auto frameTime = g_mapAnimationFrameTime.find(name);
    if (frames == g_mapAnimation.end() || frameTime == g_mapAnimationFrameTime.end()) return 0.0f;
    bool repeat = ScriptArgFlag(event, 3, 'y');

    // Only a sprite can show picture frames; frames that cannot be loaded are left out.
    if (auto* sprite = dynamic_cast<lf::Sprite*>(target)) {
        lf::Animation* animation = lf::Animation::create(frameTime->second, 1);
        for (const std::string& file : frames->second) animation->addSpriteFrameWithFileName(file);
        if (!animation->getFrames().empty()) {
            lf::Animate* animate = lf::Animate::create(animation);
            if (!repeat) {
                sprite->runAction(animate);
            } else if (animation->getDuration() > 0.0f) {  // a zero-length loop would never yield
                sprite->runAction(lf::RepeatForever::create(animate));
            }
        }
    }
    if (repeat || !timed) return 0.0f;
    // The stated length, whether or not every frame could be shown.
    return frameTime->second * float(frames->second.size());
}

namespace {

// `count` shakes of `seconds` in all around `centre`, one after another: out to centre - offset over
// the first quarter of each, over to centre + offset over the middle half, back over the last quarter.
// One action whatever the count, the position worked out from the elapsed time: a count of two billion
// costs a frame no more than a count of one.
class Shake : public lf::ActionInterval {
public:
    static Shake* create(float seconds, int count, const lf::Vec2& centre, const lf::Vec2& offset) {
        auto* shake = new Shake(seconds, count, centre, offset);
        shake->autorelease();
        return shake;
    }

    void update(float t) override {
        if (target_ == nullptr) return;
        if (t >= 1 || duration_ <= 0) {
            target_->setPosition(centre_);
            return;
        }
        const double shakes = elapsed_ / double(duration_) * double(count_);
        const float phase = float(shakes - std::floor(shakes));
        lf::Vec2 at = centre_;
        if (phase < 0.25f) {
            at = centre_ - offset_ * (phase / 0.25f);
        } else if (phase < 0.75f) {
            at = centre_ - offset_ + offset_ * (2.0f * (phase - 0.25f) / 0.5f);
        } else {
            at = centre_ + offset_ - offset_ * ((phase - 0.75f) / 0.25f);
        }
        target_->setPosition(at);
    }

private:
    Shake(float seconds, int count, const lf::Vec2& centre, const lf::Vec2& offset)
        : ActionInterval(seconds), count_(count), centre_(centre), offset_(offset) {}
    int count_;
    lf::Vec2 centre_;
    lf::Vec2 offset_;
};

void RunShakes(lf::Node* node, const lf::Vec2& centre, bool vertical, int count, float amplitude,
               float seconds) {
    if (count <= 0) return;
    const lf::Vec2 offset = vertical ? lf::Vec2(0, amplitude) : lf::Vec2(amplitude, 0);
    node->runAction(Shake::create(seconds, count, centre, offset));
}

}  // namespace

float CScriptLayer::OnShakeScreen(const ScriptEvent& event, bool timed) {
    float seconds = ScriptArgSeconds(event, 4, timed);
    stopAllActions();
    setPosition(0, 0);
    RunShakes(this, lf::Vec2(0, 0), ScriptArgText(event, 1) == "상하", ScriptArgInt(event, 2),
              float(ScriptArgInt(event, 3)), seconds);
    return seconds;
}

float CScriptLayer::OnShakePicture(const ScriptEvent& event, bool timed) {
    float seconds = ScriptArgSeconds(event, 5, timed);
    if (lf::Node* target = GetScriptTarget(ScriptArgText(event, 1))) {
        RunShakes(target, target->getPosition(), ScriptArgText(event, 2) == "상하", ScriptArgInt(event, 3),
                  float(ScriptArgInt(event, 4)), seconds);
    }
    return seconds;
}

float CScriptLayer::OnScale(const ScriptEvent& event, bool timed) {
    lf::Node* target = GetScriptTarget(ScriptArgText(event, 1));
    if (target == nullptr) return 0.0f;
    float seconds = ScriptArgSeconds(event, 4, timed);
    target->runAction(lf::ScaleTo::create(seconds, ScriptArgFloat(event, 2), ScriptArgFloat(event, 3)));
    return seconds;
}
