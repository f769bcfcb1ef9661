// The headless engine: installs a window-less platform, steps the fixed clock, injects input.
#include "HeadlessEngine.h"

#include <cmath>

#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/sdl/SdlFontService.h"
#include "engine/platform/sdl/SdlImageCodec.h"

namespace lf {

HeadlessPlatform::HeadlessPlatform()
    : images_(std::make_unique<SdlImageCodec>()), fonts_(std::make_unique<SdlFontService>()) {}

HeadlessPlatform::~HeadlessPlatform() = default;

ImageCodec* HeadlessPlatform::imageCodec() {
    return images_.get();
}

FontService* HeadlessPlatform::fontService() {
    return fonts_.get();
}

HeadlessEngine::HeadlessEngine() : HeadlessEngine(Options{}) {}

HeadlessEngine::HeadlessEngine(const Options& options) : options_(options) {
    boot();
}

HeadlessEngine::~HeadlessEngine() {
    teardown();
    Platform::setCurrent(nullptr);
}

void HeadlessEngine::boot() {
    Platform::setCurrent(&platform_);
    Director* director = Director::getInstance();
    director->setWinSize(options_.windowSize);
    director->setAnimationInterval(options_.frameInterval);
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoots(options_.resourceRoots);
    files->setWritablePath(options_.writablePath);
}

void HeadlessEngine::teardown() {
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setObserver(nullptr);
    audio->setBackgroundMusicVolume(1);
    audio->setEffectsVolume(1);
    platform_.audio().clear();
    FileUtils::getInstance()->reset();
    SetLogListener(nullptr);
    app_ = nullptr;
}

void HeadlessEngine::reset() {
    teardown();
    boot();
}

void HeadlessEngine::step(int frames) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames && !director->isEnded(); ++i)
        if (director->isAnimating()) director->runFrame(options_.frameInterval);
}

int HeadlessEngine::advance(double seconds) {
    // The same tolerance as the actions' clock, so advance(0.5) at 1/60 s runs exactly 30 frames.
    int frames = int(std::ceil(seconds / options_.frameInterval - 1e-3));
    step(frames);
    return frames;
}

void HeadlessEngine::touchBegin(float x, float y) {
    Director::getInstance()->getTouchDispatcher()->touchBegan(x, y);
}
void HeadlessEngine::touchMove(float x, float y) {
    Director::getInstance()->getTouchDispatcher()->touchMoved(x, y);
}
void HeadlessEngine::touchEnd(float x, float y) {
    Director::getInstance()->getTouchDispatcher()->touchEnded(x, y);
}
void HeadlessEngine::touchCancel(float x, float y) {
    Director::getInstance()->getTouchDispatcher()->touchCancelled(x, y);
}

void HeadlessEngine::tap(float x, float y) {
    touchBegin(x, y);
    touchEnd(x, y);
}

void HeadlessEngine::tapGL(const Vec2& point) {
    tap(point.x, options_.windowSize.height - point.y);
}

void HeadlessEngine::backKey() {
    Director::getInstance()->getTouchDispatcher()->backKey();
}

void HeadlessEngine::key(const std::string& name) {
    Director::getInstance()->getTouchDispatcher()->keyPressed(name);
}

bool HeadlessEngine::launch(Application& app) {
    app_ = &app;
    return app.applicationDidFinishLaunching();
}

void HeadlessEngine::enterBackground() {
    if (app_) app_->applicationDidEnterBackground();
}

void HeadlessEngine::enterForeground() {
    if (app_) app_->applicationWillEnterForeground();
}

}  // namespace lf
