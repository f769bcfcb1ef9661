// The desktop (and Android) platform on SDL2: a window or an offscreen target, the SDL_Renderer
// backend, mouse/touch/key input, SDL_mixer audio and the image and font services, plus the loop that
// paces Director::runFrame. The game and the player reach SDL only through this header.
//
// Use:
//     SdlPlatform::Options options;          // window 1280x720 points, vsync, audio on
//     options.headless = true;               // optional: no window (SDL's offscreen video driver)
//     options.pictures = true;               // headless only: keep a renderer for screenshots
//     auto platform = SdlPlatform::create(options);   // null (one log line) when SDL cannot start
//     platform->launch(app);                 // installs the platform, calls applicationDidFinishLaunching
//     // or both at once, the game loading while the window opens:
//     options.whileOpening = [&](SdlPlatform& opening) { launched = opening.launch(app); };
//     platform->run();                       // windowed: paced frames until the window closes or
//                                            // Director::end(); the per-frame hook may stop it early
//     // or, fixed-step (headless player, tests):
//     for (...) { platform->step(); platform->captureScreenshot("shot.png"); }
//     platform.reset();                      // uninstalls, closes audio, renderer and window
//
// Vibration: in a window, feedback() rumbles the connected game controllers and moves the picture for a
// visible cue (SdlFeedback); headless there is none.
// Input: the left mouse button and SDL finger events become the engine's single touch (window points,
// origin top left, handed to the TouchDispatcher); every key goes to the dispatcher by SDL's name for it
// (SDL_GetKeyName), which makes Escape, Backspace and AC_BACK the back key too; F11 and Alt+Enter also
// toggle fullscreen. Minimising or losing focus calls the Application's
// applicationDidEnterBackground once, restoring or regaining focus applicationWillEnterForeground.
// The engine's window size stays the size given here; a resized or fullscreen window shows that area
// scaled uniformly and centred, with black bars, laid out for the drawable's size each frame
// (SDL_GetRendererOutputSize). Headless, frames are not drawn (the Director's draw
// step is off) and captureScreenshot draws the running scene when asked; render textures that
// updates draw into are kept up to date all along.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace lf {

class SdlAudioBackend;
class SdlFeedback;
class SdlFontService;
class SdlImageCodec;
class SdlRenderer;

// SDL's own name (SDL_GetKeyName) of the key called `name` in any letter case ("h" -> "H",
// "escape" -> "Escape"); empty when SDL knows no such key. Needs no initialised SDL.
std::string SdlKeyName(const std::string& name);

class SdlPlatform : public Platform {
public:
    struct Options {
        bool headless = false;       // no visible window; draws only for screenshots
        Size windowSize{1280, 720};  // points; becomes the Director's window size
        bool pictures = true;        // headless: create a renderer so captureScreenshot works
        bool vsync = true;           // windowed: wait for the display's refresh on present
        bool audio = true;           // false: no SDL_mixer device (silent backend, state still kept)
        bool resizable = true;
        int maxCatchUpFrames = 4;  // a slow frame advances the clock by at most this many intervals
        // Windowed: every frame advances the clock by exactly one interval, as headless does, however
        // long it took (a recorded session then replays headless to the same frames).
        bool fixedStep = false;
        std::string title = "Lanternfly";
        // Runs on a loading thread (engine/core/LoadingThread.h) while the window and the renderer are
        // made, so that loading the game overlaps them: typically launch(app). The pictures, fonts and
        // sound are there and the platform is current, without a renderer (textures are made on first
        // draw, on this thread); create() returns once it is done, whatever became of the window.
        std::function<void(SdlPlatform&)> whileOpening;
    };

    // Null, after one log line, when the video subsystem, the window or the renderer cannot be made.
    static std::unique_ptr<SdlPlatform> create(const Options& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    ImageCodec* imageCodec() override;
    FontService* fontService() override;
    AudioBackend* audioBackend() override;
    // Null when headless without pictures, and to whileOpening.
    Renderer* renderer() override;
    // Null when headless, and to whileOpening.
    Feedback* feedback() override;
    // Handles every queued SDL event; false once the window was closed (or SDL_QUIT arrived).
    bool pumpEvents() override;

    // Installs this platform (Platform::setCurrent), sets the Director's window size and calls
    // app.applicationDidFinishLaunching(); returns what that returned.
    bool launch(Application& app);

    // Called after every frame with the number of frames run so far; returning false ends run().
    using FrameHook = std::function<bool(uint64_t frame)>;
    // The real-time loop: pump events, run one frame with the time elapsed (clamped to
    // maxCatchUpFrames intervals), present, wait for the next interval. While the Director's animation
    // is stopped (in the background) it only waits for events. Returns when the window is closed, the
    // Director ends or the hook says stop.
    // In a browser the browser owns the loop: run() hands it the same frame (emscripten_set_main_loop,
    // one frame per animation frame, no waiting) and returns at once; the loop stops when the Director
    // ends or the hook says stop. There the page's losing focus does not pause the game; the page's
    // being hidden does, at once.
    void run(const FrameHook& afterFrame = {});
    // In a browser: while held, the loop neither handles events nor runs frames, and the clock goes on
    // afterwards as after a pause (a page still downloading what the next frames need).
    void holdFrames(bool held) { framesHeld_ = held; }
    // One frame of exactly one frame interval, no waiting (fixed-step players and tests). Pumps events
    // first; returns false when the platform wants to quit.
    bool step();

    // Writes a PNG of the running scene as the last frame left it (it is drawn again now, so this
    // works headless where frames are not drawn). False when there is no renderer (with one log line)
    // or the file cannot be written (with the reason in `reason` when given).
    bool captureScreenshot(const std::string& path, std::string* reason = nullptr);

    // Window-level queries and controls (no effect headless).
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    bool isInBackground() const { return background_; }
    const Options& options() const { return options_; }
    // Null when headless without pictures.
    SDL_Window* window() const { return window_; }
    SdlRenderer* sdlRenderer() const { return renderer_.get(); }
    SdlAudioBackend* sdlAudio() const { return audio_.get(); }

private:
    explicit SdlPlatform(const Options& options);
    bool open();
    void openServices();  // pictures, fonts, sound
    bool openWindow();
    bool openVideo();
    void runOneFrame(float dt);
    // The clock step of a frame starting at `start` seconds, the previous one having started at `last`
    // (-1: none, or a pause since); sets `last` to `start`.
    double frameDelta(double start, double& last) const;
    static void browserFrame(void* self);                      // the browser's loop (run)
    static int watchVisibility(void* self, SDL_Event* event);  // the page hidden or shown
    void setBackground(bool background);
    // Window points (top-left origin) to the engine's window points.
    Vec2 toEnginePoint(float windowX, float windowY) const;

    Options options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlImageCodec> images_;
    std::unique_ptr<SdlFontService> fonts_;
    std::unique_ptr<SdlAudioBackend> audio_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlFeedback> feedback_;  // borrows renderer_
    Application* app_ = nullptr;             // borrowed, from launch()
    bool opening_ = false;                   // the window is being made beside whileOpening
    bool videoReady_ = false;                // SDL's video subsystem is ours to quit
    bool eventsReady_ = false;               // only the event subsystem (headless without pictures)
    bool quit_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    int64_t fingerId_ = -1;  // the finger holding the touch, -1 when none
    Vec2 lastTouch_;         // engine point of the last touch event, for a cancel
    uint64_t frames_ = 0;
    FrameHook browserHook_;    // run()'s hook, in a browser
    double browserLast_ = -1;  // start of the browser's previous frame (frameDelta)
    bool framesHeld_ = false;  // holdFrames
    struct {
        int x = 0, y = 0, width = 0, height = 0;
    } windowed_;  // the window's place before fullscreen
};

}  // namespace lf
