// The main menu scene.
#include "CMainMenuScene.h"

CMainMenuScene::CMainMenuScene() : CSceneBase("MainMenu", 1280, 720, false) {}
