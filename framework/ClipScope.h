// Scissor clipping of a scene's or layer's drawing, nestable: leaving an inner clip restores the
// enclosing rectangle instead of lifting clipping altogether, so a clipped layer does not let the
// scene's later children draw into the letterbox bars.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Renderer.h"

class ClipScope {
public:
    // Saves the transform stack and clips to `screenRect` (window points, origin lower left).
    ClipScope(lf::Renderer* renderer, const lf::Rect& screenRect);
    // Restores the enclosing clip (or none) and the transform stack.
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    lf::Renderer* renderer_;
    ClipScope* outer_;  // the clip active when this one began
    lf::Rect rect_;
};
