// Small pieces every play screen builds with: a picture that never leaves a hole in the tree when its
// file is missing, and a screen added as a child layer that reads touches in design units like its parent.
#pragma once

#include <string>

#include "engine/core/Sprite.h"
#include "framework/CLayerBase.h"

// The picture of `file`, or an empty sprite (size 0, never hit) when it cannot be loaded.
inline lf::Sprite* PictureOrEmpty(const std::string& file) {
    lf::Sprite* sprite = lf::Sprite::create(file);
    return sprite != nullptr ? sprite : lf::Sprite::create();
}

// Adds `screen` to `parent` at `z` with the parent's scale rate and base position, then initialises it.
// The parent's node tree owns it from here on.
inline void AddScreenLayer(CLayerBase* parent, CLayerBase* screen, int z) {
    screen->autorelease();
    screen->SetRate(parent->GetRateX(), parent->GetRateY());
    screen->SetBasePosition(parent->GetBasePosition());
    parent->addChild(screen, z);
    screen->init();
}
