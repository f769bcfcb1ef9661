// A horizontal bar that shows its sprite from the left edge up to a percentage of its width.
#pragma once

#include "Sprite.h"

namespace lf {

class ProgressTimer : public Node {
public:
    // Null sprite gives an empty bar of size 0.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    // The part of the content rectangle shown now (node coordinates).
    Rect visibleRect() const;

    void draw(Renderer* renderer) override;

protected:
    // The part of the sprite's width drawn (0..1): the percentage, unless a subclass's sprite holds only
    // the first part of what the bar stands for.
    virtual float shownFraction() const { return percentage_ / 100; }

private:
    Sprite* sprite_ = nullptr;  // retained, not a child: drawn with its own colour and opacity
    float percentage_ = 0;
};

}  // namespace lf
