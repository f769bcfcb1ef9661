// The start scene and its splash layer.
#include "app/CStartScene.h"

#include "app/CLogoScene.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "framework/SceneSwitch.h"

// Shows the start picture through one layer, whose timer, set in CSplashLayer::init(), ends in
// nextScene() and brings in the logo scene.
CStartLayer::CStartLayer(CStartScene* scene)
    : CSplashLayer("Start", "start_background.jpg"), m_pScene(scene) {}

void CStartLayer::nextScene() {
    lf::Log(lf::LogLevel::Debug, "NextScene");
    SwitchScene<CLogoScene>();
}

CStartScene::CStartScene() : CSceneBase("Start", 1280, 720, false) {}

bool CStartScene::init() {
    lf::Log(lf::LogLevel::Debug, "StartScene init()");
    if (!CSceneBase::init()) return false;
    // Runs before the layer is created, so the picture lookup in its init() can search the added
    // folder too.
    addOtherResourceFolder();
    m_pStartLayer = new CStartLayer(this);
    AddLayer(m_pStartLayer, 2);
    return true;
}

void CStartScene::addOtherResourceFolder() {
    lf::FileUtils* files = lf::FileUtils::getInstance();
    // Joined without a separator, so getWritablePath() has to end in a slash.
    files->addSearchPath(files->getWritablePath() + "res/");
}
