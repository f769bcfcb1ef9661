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

// The way back to the title. The title scene belongs to the application, above the play scene and its
// screens, so the application registers it when it starts and they switch to it without knowing it.
void SetTitleScene(void (*switchToTitle)());
template <class TScene>
void SetTitleScene() {
    SetTitleScene([] { SwitchScene<TScene>(); });
}
// Switches to the registered title scene; without one it logs an error and the running scene stays.
void SwitchToTitleScene();
