// The horizontal progress bar: the sprite's left part, percentage of its width.
#include "ProgressTimer.h"

#include <algorithm>

namespace lf {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* bar = new ProgressTimer();
    bar->setSprite(sprite);
    bar->autorelease();
    return bar;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Retaining the new sprite before releasing the old one matters when both are the same: a
    // sprite held only by the bar would otherwise be deleted here.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

Rect ProgressTimer::visibleRect() const {
    const Size& s = getContentSize();
    // At 25 percent a bar 200 wide gives a rectangle 50 wide. This follows percentage_ itself, so
    // a subclass that overrides shownFraction() changes the drawing but not this result.
    return Rect(0, 0, s.width * percentage_ / 100, s.height);
}

void ProgressTimer::draw(Renderer* renderer) {
    if (sprite_) sprite_->drawPart(renderer, shownFraction(), sprite_->getColor(), sprite_->getOpacity());
}

}  // namespace lf
