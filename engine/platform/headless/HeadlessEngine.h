// Boots the engine with no window for tests and the headless player: real image decoding and font
// measuring (SDL_image, SDL_ttf), the recording audio backend, no renderer unless one is given, and a
// fixed-step clock: step(n) runs Director::runFrame(interval) n times. Only one may exist at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Platform.h"

namespace lf {

class SdlFontService;
class SdlImageCodec;

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;
    ImageCodec* imageCodec() override;
    FontService* fontService() override;
    AudioBackend* audioBackend() override { return &audio_; }
    Renderer* renderer() override { return renderer_; }
    // Input is injected through the TouchDispatcher; nothing to pump.
    bool pumpEvents() override { return true; }
    // Borrowed; for screenshots.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    RecordingAudioBackend& audio() { return audio_; }

private:
    std::unique_ptr<SdlImageCodec> images_;
    std::unique_ptr<SdlFontService> fonts_;
    RecordingAudioBackend audio_;
    Renderer* renderer_ = nullptr;
};

class HeadlessEngine {
public:
    struct Options {
        Size windowSize{1280, 720};
        float frameInterval = 1.0f / 60;
        std::vector<std::string> resourceRoots;  // empty: none
        std::string writablePath;                // empty: none
    };

    HeadlessEngine();
    explicit HeadlessEngine(const Options& options);
    ~HeadlessEngine();  // reset() and uninstall
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    // Runs `frames` frames of exactly one frame interval each (skipped while the animation is stopped,
    // as a platform loop would).
    void step(int frames = 1);
    // Runs frames until at least `seconds` more of frame time have passed; returns the frames run.
    int advance(double seconds);
    float frameInterval() const { return options_.frameInterval; }

    // Input in window points, origin at the top left, as a platform delivers it. Delivered at the start
    // of the next frame.
    void touchBegin(float x, float y);
    void touchMove(float x, float y);
    void touchEnd(float x, float y);
    void touchCancel(float x, float y);
    void tap(float x, float y);  // begin and end at the same point
    // The same in GL points (origin lower left).
    void tapGL(const Vec2& point);
    void backKey();
    // A key by its desktop name ("H", "F5", "Escape"), delivered as the desktop window delivers it.
    void key(const std::string& name);

    // Launch and life cycle as a platform loop drives them.
    bool launch(Application& app);
    void enterBackground();
    void enterForeground();

    RecordingAudioBackend& audio() { return platform_.audio(); }
    HeadlessPlatform& platform() { return platform_; }
    const Options& options() const { return options_; }

    // Tears everything down (scenes, actions, timers, input, textures, sounds, pool) and boots again
    // with the same options.
    void reset();

private:
    void boot();
    void teardown();
    Options options_;
    HeadlessPlatform platform_;
    Application* app_ = nullptr;
};

}  // namespace lf
