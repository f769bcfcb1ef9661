// Launch and life cycle of the game.
#include "app/AppDelegate.h"

#include "app/CMainMenuScene.h"
#include "app/CStartScene.h"
#include "data/CConfigurationManager.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "framework/SceneSwitch.h"

AppDelegate::~AppDelegate() {
    lf::AudioEngine::getInstance()->end();
}

bool AppDelegate::applicationDidFinishLaunching() {
    lf::Director* director = lf::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    SetTitleScene<CMainMenuScene>();
    SwitchScene<CStartScene>();
    return true;
}

// The music volume is left as the settings made it; only playback pauses. A host may end a game in the
// background without telling it, so changed settings are written now.
void AppDelegate::applicationDidEnterBackground() {
    lf::Director::getInstance()->stopAnimation();
    lf::AudioEngine::getInstance()->pauseBackgroundMusic();
    CConfigurationManager::saveChangedSettings();
}

void AppDelegate::applicationWillEnterForeground() {
    lf::Director::getInstance()->startAnimation();
    lf::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void AppDelegate::applicationWillTerminate() {
    CConfigurationManager::saveChangedSettings();
}
