// The logo scene and its splash layer.
#include "app/CLogoScene.h"

#include "app/CMainMenuScene.h"
#include "engine/core/Log.h"
#include "framework/SceneSwitch.h"

// Shows a splash layer with the logo picture; its nextScene override replaces the whole scene with
// the main menu. The scene only builds the layer, after its base init has succeeded.
CLogoLayer::CLogoLayer(CLogoScene* scene) : CSplashLayer("Logo", "logo_background.jpg"), m_pScene(scene) {}

void CLogoLayer::nextScene() {
    lf::Log(lf::LogLevel::Debug, "NextScene");
    SwitchScene<CMainMenuScene>();
}

CLogoScene::CLogoScene() : CSceneBase("Logo", 1280, 720, false) {}

bool CLogoScene::init() {
    lf::Log(lf::LogLevel::Debug, "LogoScene init()");
    if (!CSceneBase::init()) return false;
    m_pLogoLayer = new CLogoLayer(this);
    AddLayer(m_pLogoLayer, 2);
    return true;
}
