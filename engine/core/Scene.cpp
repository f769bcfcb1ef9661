// The scene: a window-sized root node.
#include "Scene.h"

#include "Director.h"

namespace lf {

// Builds an autoreleased root node as large as the window, its position placing the lower-left
// corner while its anchor stays at the centre.
Scene* Scene::create() {
    Scene* scene = new Scene();
    scene->init();
    scene->autorelease();
    return scene;
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace lf
