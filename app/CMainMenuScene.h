// The main menu scene: the scene the logo scene hands over to and to which every path out of play
// returns.
#pragma once

#include "CSceneBase.h"

class CMainMenuScene : public CSceneBase {
public:
    CMainMenuScene();
};
