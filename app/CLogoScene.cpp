// The logo scene and its splash layer.
#include "CLogoScene.h"

#include "CMainMenuScene.h"
#include "SceneSwitch.h"
#include "engine/core/Log.h"

CLogoLayer::CLogoLayer(CLogoScene* scene) : CSplashLayer("Logo", "logo_background.jpg"), m_pScene(scene) {}

void CLogoLayer::nextScene() {
    lf::Log("NextScene");
    SwitchScene<CMainMenuScene>();
}

CLogoScene::CLogoScene() : CSceneBase("Logo", 1280, 720, false) {}

bool CLogoScene::init() {
    lf::Log("LogoScene init()");
    if (!CSceneBase::init()) return false;
    m_pLogoLayer = new CLogoLayer(this);
    AddLayer(m_pLogoLayer, 2);
    return true;
}
