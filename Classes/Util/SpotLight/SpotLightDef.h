// The parameters from which a BgLight makes a SpotLight.
#pragma once

#include "engine/core/Geometry.h"

namespace lf {
class Sprite;
}  // namespace lf

struct SpotLightDef {
    bool flag = false;                      // carried along, not used to make the light
    lf::Color4B shadowColor{0, 0, 0, 160};  // carried along, not used to make the light
    float radius = 0;
    lf::Color4B color{0, 0, 0, 0};
    lf::Vec2 position;
    lf::Sprite* followSprite = nullptr;  // borrowed; the light's disc follows it when set
    int zOrder = 0;
    int tag = -1;  // -1: no tag
};
