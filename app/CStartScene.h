// The first scene after launch: adds the writable directory's "res/" folder to the resource search
// paths and shows the start picture before handing over to the logo scene.
#pragma once

#include "app/CSplashLayer.h"
#include "framework/CSceneBase.h"

class CStartScene;

class CStartLayer : public CSplashLayer {
public:
    explicit CStartLayer(CStartScene* scene);
    // Logs "NextScene" and switches to a new logo scene.
    void nextScene() override;

private:
    CStartScene* m_pScene;  // borrowed: the owning scene
};

class CStartScene : public CSceneBase {
public:
    CStartScene();
    bool init() override;
    // Resources placed in the writable directory under "res/" are found like bundled ones.
    void addOtherResourceFolder();

private:
    CStartLayer* m_pStartLayer = nullptr;  // borrowed: a child of this scene
};
