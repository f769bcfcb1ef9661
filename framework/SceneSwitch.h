// The one way the game changes scene: construct the new scene, hand it to the autorelease pool, make
// it the running scene (the first scene runs at once, later ones replace the running one at the
// frame's switch step), then call its init() - so init() always runs after the engine accepted it.
#pragma once

#include <utility>

#include "engine/core/Director.h"

template <class TScene, class... Args>
TScene* SwitchScene(Args&&... args) {
    TScene* scene = new TScene(std::forward<Args>(args)...);
    scene->autorelease();
    lf::Director* director = lf::Director::getInstance();
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    scene->init();
    return scene;
}
