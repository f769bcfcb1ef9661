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

private:
    Sprite* sprite_ = nullptr;  // retained, not a child: drawn with its own colour and opacity
    float percentage_ = 0;
};

}  // namespace lf
