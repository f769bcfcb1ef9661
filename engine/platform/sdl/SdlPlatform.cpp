// The SDL platform: window, event translation into the engine's touch and back key, the life-cycle
// notifications, the paced frame loop and screenshots.
#include "SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "SdlAudioBackend.h"
#include "SdlFeedback.h"
#include "SdlFontService.h"
#include "SdlImageCodec.h"
#include "SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/LoadingThread.h"
#include "engine/core/Log.h"

namespace lf {
namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif
}  // namespace

std::string SdlKeyName(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(key));
}

std::unique_ptr<SdlPlatform> SdlPlatform::create(const Options& options) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(options));
    if (!platform->open()) return nullptr;
    return platform;
}

SdlPlatform::SdlPlatform(const Options& options) : options_(options) {}

bool SdlPlatform::open() {
    // Android delivers its back button as a key only when asked to.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Headless pictures render through Mesa on the offscreen driver, no display needed; a driver named in
    // SDL_VIDEODRIVER still wins.
    if (options_.headless && options_.pictures) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!options_.whileOpening) {
        if (!openWindow()) return false;
        openServices();
        return true;
    }
    // What the game loads with comes first, so that it can load while the window is being made.
    openServices();
    opening_ = true;
    Platform::setCurrent(this);
    LoadingThread loading([this] { options_.whileOpening(*this); });
    const bool opened = openWindow();
    // Joined before the game's first frame: no thread of ours may run once the game plays (a fork() of
    // the game, as the explorer makes, copies only the thread that calls it). The loading thread's log
    // lines and notifications then follow the window's, as if it had loaded after it.
    loading.join();
    opening_ = false;
    Platform::setCurrent(this);  // the Director gets the renderer
    return opened;
}

void SdlPlatform::openServices() {
    images_ = std::make_unique<SdlImageCodec>();
    fonts_ = std::make_unique<SdlFontService>();
    audio_ = std::make_unique<SdlAudioBackend>(options_.audio);
}

// The window, the renderer and the input: SDL's video, or only its events headless without pictures.
bool SdlPlatform::openWindow() {
    if (options_.headless && !options_.pictures) {
        eventsReady_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    } else if (!openVideo()) {
        return false;
    }
#ifdef __EMSCRIPTEN__
    SDL_AddEventWatch(&SdlPlatform::watchVisibility, this);
#endif
    return true;
}

bool SdlPlatform::openVideo() {
#ifdef __EMSCRIPTEN__
    // Keys reach the game while its canvas has the focus, so the page's own keys stay the page's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log(LogLevel::Error, "Platform: cannot start SDL video (%s)", SDL_GetError());
        return false;
    }
    videoReady_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options_.resizable && !options_.headless) flags |= SDL_WINDOW_RESIZABLE;
    const int w = std::max(1, int(options_.windowSize.width)),
              h = std::max(1, int(options_.windowSize.height));
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_ == nullptr) {
        Log(LogLevel::Error, "Platform: cannot open a %dx%d window (%s)", w, h, SDL_GetError());
        return false;
    }
    renderer_ = SdlRenderer::create(window_, options_.windowSize, options_.vsync && !options_.headless);
    if (!renderer_) return false;
    if (options_.headless) {
        // Frames are drawn only when a screenshot asks for one.
        renderer_->setWindowDrawing(false);
        renderer_->setPresentOnEndFrame(false);
    } else {
        feedback_ = std::make_unique<SdlFeedback>(renderer_.get());
    }
    return true;
}

SdlPlatform::~SdlPlatform() {
#ifdef __EMSCRIPTEN__
    SDL_DelEventWatch(&SdlPlatform::watchVisibility, this);
#endif
    if (Platform::current() == this) Platform::setCurrent(nullptr);
    if (audio_) audio_->shutdown();
    audio_.reset();
    feedback_.reset();
    renderer_.reset();
    fonts_.reset();
    images_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsReady_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

ImageCodec* SdlPlatform::imageCodec() {
    return images_.get();
}

FontService* SdlPlatform::fontService() {
    return fonts_.get();
}

AudioBackend* SdlPlatform::audioBackend() {
    return audio_.get();
}

// While the window opens, the loading thread sees neither: they are being made on the main thread.
Renderer* SdlPlatform::renderer() {
    return opening_ ? nullptr : renderer_.get();
}

Feedback* SdlPlatform::feedback() {
    return opening_ ? nullptr : feedback_.get();
}

bool SdlPlatform::launch(Application& app) {
    app_ = &app;
    Platform::setCurrent(this);
    Director* director = Director::getInstance();
    director->setWinSize(options_.windowSize);
    // Headless, the tree is drawn only when captureScreenshot asks; render textures drawn by updates
    // still reach the renderer.
    director->setDrawsFrames(!options_.headless);
    return app.applicationDidFinishLaunching();
}

Vec2 SdlPlatform::toEnginePoint(float windowX, float windowY) const {
    int w = int(options_.windowSize.width), h = int(options_.windowSize.height);
    if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
    float scale, offsetX, offsetY;
    SdlRenderer::fitInto(options_.windowSize, float(w), float(h), scale, offsetX, offsetY);
    return {(windowX - offsetX) / scale, (windowY - offsetY) / scale};
}

void SdlPlatform::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    Application* app = app_ ? app_ : Application::getInstance();
    if (background) {
        // A touch held while the window lost focus never sees its release: cancel it.
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        if (mouseDown_ || fingerId_ != -1) touches->touchCancelled(lastTouch_.x, lastTouch_.y);
        mouseDown_ = false;
        fingerId_ = -1;
        if (app) app->applicationDidEnterBackground();
    } else if (app) {
        app->applicationWillEnterForeground();
    }
}

void SdlPlatform::setFullscreen(bool fullscreen) {
    if (window_ == nullptr || options_.headless || fullscreen == isFullscreen()) return;
    // SDL takes the window to be the display's size once it asks for fullscreen, but only a window
    // manager carries that out: without one the window kept its size and the picture, laid out for the
    // display, was cropped. So the window is also moved and sized to the display itself, and given its
    // own place back afterwards, which a window manager does anyway.
    if (fullscreen) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log(LogLevel::Warning, "Platform: cannot switch fullscreen (%s)", SDL_GetError());
    if (!fullscreen && windowed_.width > 0) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

bool SdlPlatform::isFullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlPlatform::pumpEvents() {
    if (!videoReady_ && !eventsReady_) return !quit_;
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    auto touch = [&](void (TouchDispatcher::*phase)(float, float, int), float x, float y) {
        lastTouch_ = toEnginePoint(x, y);
        (touches->*phase)(lastTouch_.x, lastTouch_.y, 0);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        break;
                    // A page keeps playing when its window loses focus; it pauses when hidden
                    // (watchVisibility).
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (!kBrowser) setBackground(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!kBrowser) setBackground(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setBackground(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setBackground(false);
                break;
            // The mouse stands for the one touch; SDL's mouse events made up from fingers are skipped
            // because the finger events themselves arrive too.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    !mouseDown_ && fingerId_ == -1) {
                    mouseDown_ = true;
                    touch(&TouchDispatcher::touchBegan, float(e.button.x), float(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    touch(&TouchDispatcher::touchMoved, float(e.motion.x), float(e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                    mouseDown_ = false;
                    touch(&TouchDispatcher::touchEnded, float(e.button.x), float(e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Finger positions are fractions of the window.
                int w = int(options_.windowSize.width), h = int(options_.windowSize.height);
                if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
                const float x = e.tfinger.x * float(w), y = e.tfinger.y * float(h);
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerId_ != -1 || mouseDown_) break;
                    fingerId_ = e.tfinger.fingerId;
                    touch(&TouchDispatcher::touchBegan, x, y);
                } else if (e.tfinger.fingerId == fingerId_) {
                    if (e.type == SDL_FINGERUP) fingerId_ = -1;
                    touch(
                        e.type == SDL_FINGERUP ? &TouchDispatcher::touchEnded : &TouchDispatcher::touchMoved,
                        x, y);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                if (feedback_) feedback_->handleEvent(e);
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat != 0) break;
                const SDL_Keycode key = e.key.keysym.sym;
                // The dispatcher also turns Escape, Backspace and AC Back into the back key.
                const char* name = SDL_GetKeyName(key);
                if (name[0] != '\0') touches->keyPressed(name);
                if (key == SDLK_F11 ||
                    ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                    setFullscreen(!isFullscreen());
                }
                break;
            }
            default:
                break;
        }
    }
    if (quit_) Director::getInstance()->end();
    return !quit_;
}

void SdlPlatform::runOneFrame(float dt) {
    Director::getInstance()->runFrame(dt);
    ++frames_;
}

bool SdlPlatform::step() {
    if (!pumpEvents()) return false;
    Director* director = Director::getInstance();
    if (director->isEnded()) return false;
    if (director->isAnimating()) runOneFrame(float(director->getAnimationInterval()));
    return !director->isEnded();
}

double SdlPlatform::frameDelta(double start, double& last) const {
    const double interval = std::max(Director::getInstance()->getAnimationInterval(), 1e-3);
    // A long frame (a load, a dragged window) advances the clock by a few intervals at most.
    const double dt = last < 0 || options_.fixedStep
                          ? interval
                          : std::min(start - last, interval * std::max(1, options_.maxCatchUpFrames));
    last = start;
    return dt;
}

#ifndef __EMSCRIPTEN__
void SdlPlatform::run(const FrameHook& afterFrame) {
    Director* director = Director::getInstance();
    const double frequency = double(SDL_GetPerformanceFrequency());
    auto now = [frequency] { return double(SDL_GetPerformanceCounter()) / frequency; };
    double last = -1;  // start of the previous frame; -1 before the first or after a pause
    while (pumpEvents() && !director->isEnded()) {
        if (!director->isAnimating()) {
            // In the background: sleep until something happens instead of spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            last = -1;
            continue;
        }
        const double interval = std::max(director->getAnimationInterval(), 1e-3);
        const double start = now();
        runOneFrame(float(frameDelta(start, last)));
        if (afterFrame && !afterFrame(frames_)) break;
        // Present with vsync already waited for the display; otherwise sleep out the interval.
        const double left = interval - (now() - start);
        if (left > 0.002) SDL_Delay(Uint32((left - 0.001) * 1000));
        while (now() - start < interval) SDL_Delay(0);
    }
}
#else
// The browser owns the loop: one frame per animation frame it calls back, and nothing here waits.
void SdlPlatform::run(const FrameHook& afterFrame) {
    browserHook_ = afterFrame;
    browserLast_ = -1;
    emscripten_set_main_loop_arg(&SdlPlatform::browserFrame, this, 0, false);
}

void SdlPlatform::browserFrame(void* self) {
    auto* platform = static_cast<SdlPlatform*>(self);
    Director* director = Director::getInstance();
    // Held, even a touch waits: what it starts may need what the page is still downloading.
    if (platform->framesHeld_) {
        platform->browserLast_ = -1;
        return;
    }
    if (!platform->pumpEvents() || director->isEnded()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!director->isAnimating()) {  // in the background
        platform->browserLast_ = -1;
        return;
    }
    // The browser's clock is in milliseconds.
    platform->runOneFrame(float(platform->frameDelta(emscripten_get_now() / 1000, platform->browserLast_)));
    if (platform->browserHook_ && !platform->browserHook_(platform->frames_)) emscripten_cancel_main_loop();
}

// A hidden page gets no animation frames, so the events saying so would wait for the page to come back:
// the game goes to the background (music paused) the moment the page is hidden.
int SdlPlatform::watchVisibility(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT &&
        (event->window.event == SDL_WINDOWEVENT_HIDDEN || event->window.event == SDL_WINDOWEVENT_SHOWN)) {
        static_cast<SdlPlatform*>(self)->setBackground(event->window.event == SDL_WINDOWEVENT_HIDDEN);
    }
    return 1;
}
#endif

bool SdlPlatform::captureScreenshot(const std::string& path, std::string* reason) {
    if (!renderer_) {
        Log(LogLevel::Warning, "Screenshot: nothing is drawn in this run, %s not written", path.c_str());
        if (reason != nullptr) *reason = "nothing is drawn in this run";
        return false;
    }
    const bool drawing = renderer_->isWindowDrawing();
    renderer_->setWindowDrawing(true);
    renderer_->setPresentOnEndFrame(false);
    Director::getInstance()->drawScene();
    std::optional<Image> picture = renderer_->readPixels();
    renderer_->setWindowDrawing(drawing);
    renderer_->setPresentOnEndFrame(!options_.headless);
    if (!picture) {
        if (reason != nullptr) *reason = "the picture cannot be read back";
        return false;
    }
    return SdlRenderer::savePng(*picture, path, reason);
}

}  // namespace lf
