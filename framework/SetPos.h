// Placement helpers shared by every screen: coordinates measured from the top-left corner of the
// 1280 x 720 design area (how screens are laid out) turned into the engine's lower-left origin.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

// Height of the design area every scene of the game is built for.
inline constexpr float kDesignHeight = 720;

// The point (x, 720 - y).
inline lf::Vec2 SetPos(float x, float y) {
    return {x, kDesignHeight - y};
}

// Places a centre-anchored node so that its scaled top-left corner lies at (x, y) from the top left.
inline void SetPos(lf::Node* node, float x, float y) {
    const lf::Size& size = node->getContentSize();
    node->setPosition(x + size.width * node->getScaleX() / 2,
                      kDesignHeight - y - size.height * node->getScaleY() / 2);
}
