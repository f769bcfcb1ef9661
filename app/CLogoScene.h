// The second splash scene: shows the logo picture before handing over to the main menu scene.
#pragma once

#include "app/CSplashLayer.h"
#include "framework/CSceneBase.h"

class CLogoScene;

class CLogoLayer : public CSplashLayer {
public:
    explicit CLogoLayer(CLogoScene* scene);
    // Logs "NextScene" and switches to a new main menu scene.
    void nextScene() override;

private:
    CLogoScene* m_pScene;  // borrowed: the owning scene
};

class CLogoScene : public CSceneBase {
public:
    CLogoScene();
    bool init() override;

private:
    CLogoLayer* m_pLogoLayer = nullptr;  // borrowed: a child of this scene
};
