// Launch and life cycle of the game.
#include "app/AppDelegate.h"

#include "app/CStartScene.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "framework/SceneSwitch.h"

AppDelegate::~AppDelegate() {
    lf::AudioEngine::getInstance()->end();
}

bool AppDelegate::applicationDidFinishLaunching() {
    lf::Director* director = lf::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    SwitchScene<CStartScene>();
    return true;
}

// The music volume is left as the settings made it; only playback pauses.
void AppDelegate::applicationDidEnterBackground() {
    lf::Director::getInstance()->stopAnimation();
    lf::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    lf::Director::getInstance()->startAnimation();
    lf::AudioEngine::getInstance()->resumeBackgroundMusic();
}
