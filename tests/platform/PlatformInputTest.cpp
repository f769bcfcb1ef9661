// SDL events as the platform turns them into the engine's touch, back key and life-cycle calls, the
// fit of the engine's window into a resized window, and the frame loop's end conditions.
#include <SDL.h>

#include <string>
#include <vector>

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TableRow.h"

namespace lf::test {
namespace {

// Records what the dispatcher delivers, in GL points.
class RecordingLayer : public Layer {
public:
    // The layer puts itself in the autorelease pool, so runLayer() can make it with plain new and
    // no test has to delete it. Touches and keys are both switched on because they are recorded in
    // one list, in the order they arrive.
    RecordingLayer() {
        autorelease();
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    void touchesBegan(const std::vector<Touch*>& t, Event*) override { note("began", t); }
    void touchesMoved(const std::vector<Touch*>& t, Event*) override { note("moved", t); }
    void touchesEnded(const std::vector<Touch*>& t, Event*) override { note("ended", t); }
    void touchesCancelled(const std::vector<Touch*>& t, Event*) override { note("cancelled", t); }
    void keyBackClicked() override { seen.push_back("back"); }
    void keyPressed(const std::string& name) override { seen.push_back("key " + name); }
    std::vector<std::string> seen;

private:
    // Only the first touch of the set is recorded, so the set must not be empty. Rounding to whole
    // points keeps float noise from the scaling out of the expected strings.
    void note(const char* phase, const std::vector<Touch*>& t) {
        const Vec2 p = t.front()->getLocation();
        seen.push_back(std::string(phase) + " " + std::to_string(int(std::lround(p.x))) + "," +
                       std::to_string(int(std::lround(p.y))));
    }
};

class LifeCycleApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

// x and y count from the window's upper left corner, so y 20 in a window 120 high is expected as
// 100 in the recorded strings. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL derived
// from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Finger positions are fractions of the window, not points: (0.25, 0.25) in 160x120 is x 40 and,
// counted from the bottom, y 90.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A nonzero repeat marks the further key-downs sent while a key is held.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class PlatformInput : public PlatformTest {
protected:
    // The returned pointer is not the caller's to delete. It is meant for use while its scene
    // runs, so a test that resets the director asks for a new layer.
    RecordingLayer* runLayer() {
        Scene* scene = Scene::create();
        auto* layer = new RecordingLayer();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        return layer;
    }
    // SDL_PushEvent copies the event into SDL's queue, so a loop copy that ends with each turn is
    // enough. The layer hears of it at the next step() or pumpEvents().
    void push(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
    }
};

TEST_F(PlatformInput, MouseAndFingersBecomeTheOneTouch) {
    RecordingLayer* layer = runLayer();
    // The window is 160x120 points; y turns upward.
    push({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(30, 40),
          mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID),  // made up from a finger
          finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),                        // while the mouse holds the touch
          mouseButton(SDL_MOUSEBUTTONUP, 30, 40), mouseMotion(90, 90),  // no button: no touch
          finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),  // second finger ignored
          finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), finger(SDL_FINGERUP, 7, 0.25f, 0.25f)});
    // One step has to drain the whole queue: ten events go in and six calls come out. Finger 7's
    // first press is not kept for later; it takes its second press, after the mouse is up, to
    // begin at 80,60.
    ASSERT_TRUE(platform_->step());
    EXPECT_EQ(layer->seen, (std::vector<std::string>{"began 10,100", "moved 30,80", "ended 30,80",
                                                     "began 80,60", "moved 40,60", "ended 40,90"}));
}

// A resized window shows the engine's 160x120 scaled and centred; touches are mapped back (a touch
// in a bar lands outside the engine's area).
TEST_F(PlatformInput, TouchesInAResizedWindowMapToTheEnginesPoints) {
    struct Case {
        int width, height;
        const char* began;
    };
    // Every row presses at (100, 40). At 320x240 the scale is 2, giving x 50 and y 120 - 20 = 100.
    // At 320x120 the scale is 1 with bars of 80 at the sides, so x is 20. At 160x240 the bars are
    // 60 high, so the press is 20 above the picture and y is 140.
    const Case cases[] = {Case{320, 240, "began 50,100"}, Case{320, 120, "began 20,80"},
                          Case{160, 240, "began 100,140"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.width, "x", c.height));
        RecordingLayer* layer = runLayer();
        SDL_SetWindowSize(platform_->window(), c.width, c.height);
        // The release lets go of the touch, so that the next row's press can begin a new one.
        push({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40), mouseButton(SDL_MOUSEBUTTONUP, 100, 40)});
        ASSERT_TRUE(platform_->step());
        ASSERT_FALSE(layer->seen.empty());
        EXPECT_EQ(layer->seen.front(), c.began);
        Director::getInstance()->reset();
        // The next row again starts from an engine size of 160x120, whatever the window was
        // resized to.
        Director::getInstance()->setWinSize(options_.windowSize);
    }
}

TEST_F(PlatformInput, KeysGoByTheirSdlNamesAndEscapeBackspaceAndAcBackAreAlsoTheBackKey) {
    RecordingLayer* layer = runLayer();
    // The second Escape is a repeat and must give nothing, neither a name nor a back call. For the
    // three back keys the name comes first and "back" follows it.
    push({key(SDLK_ESCAPE), key(SDLK_ESCAPE, 1), key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_h),
          key(SDLK_F5)});
    ASSERT_TRUE(platform_->step());
    EXPECT_EQ(layer->seen, (std::vector<std::string>{"key Escape", "back", "key Backspace", "back",
                                                     "key AC Back", "back", "key H", "key F5"}));
}

TEST(SdlKeyNames, AnyCaseGivesSdlsOwnNameAndUnknownNamesNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"h", "H"}, {"H", "H"}, {"f5", "F5"}, {"escape", "Escape"}, {"Return", "Return"}, {"Hyper", ""}};
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SdlKeyName(name), want);
    }
}

TEST_F(PlatformInput, BackgroundAndForegroundAreNotifiedOnce) {
    LifeCycleApp app;
    // This second launch puts the local app in place of the fixture's NoApp, so the life-cycle
    // calls land in its list.
    ASSERT_TRUE(platform_->launch(app));
    RecordingLayer* layer = runLayer();
    push({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
    ASSERT_TRUE(platform_->step());
    // Either event alone could mean the game has left the screen. Sending both checks that the
    // second is ignored once the game is in the background; the pair below does the same for the
    // return.
    push({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    ASSERT_TRUE(platform_->pumpEvents());
    EXPECT_TRUE(platform_->isInBackground());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background"}));
    push({windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    ASSERT_TRUE(platform_->step());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // The touch held when the window went away is cancelled, not left hanging.
    EXPECT_EQ(layer->seen, (std::vector<std::string>{"began 10,100", "cancelled 10,100"}));
}

TEST_F(PlatformInput, ClosingTheWindowEndsTheGame) {
    runLayer();
    push({windowEvent(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_FALSE(platform_->step());
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(PlatformInput, RunStopsWhenTheHookOrTheDirectorSaysSo) {
    runLayer();
    Director::getInstance()->setAnimationInterval(1.0 / 1000);  // keep the wait short
    // The hook answers false at frame 3, which ends the run with three frames counted.
    platform_->run([](uint64_t frame) { return frame < 3; });
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    // The frame number carries on from the first run, so 5 is reached after two more frames. The
    // hook still returns true there, which leaves the director's end as the only reason to stop.
    platform_->run([](uint64_t frame) {
        if (frame == 5) Director::getInstance()->end();
        return true;
    });
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 5u);
    // Each frame's clock stays within the catch-up limit.
    EXPECT_LE(Director::getInstance()->getTotalTime(), 5 * 4 / 1000.0 + 1e-6);
}

// The engine's window is shown scaled uniformly and centred in whatever the window's size is.
TEST(SdlFit, UniformScaleAndCentredOffset) {
    struct Case {
        float width, height, scale, offsetX, offsetY;
    };
    // The scale is the smaller of the two side ratios, and the offset is half of what is left,
    // rounded down. For 1000x1000 that is 1000 / 1280 = 0.78125; the height becomes 562.5, and
    // half of the remaining 437.5 is 218.75, so 218. An empty window keeps scale 1 instead of 0,
    // which makes the offsets negative.
    const Case cases[] = {Case{1280, 720, 1, 0, 0},           Case{1920, 1080, 1.5f, 0, 0},
                          Case{1280, 800, 1, 0, 40},          Case{2000, 720, 1, 360, 0},
                          Case{1000, 1000, 0.78125f, 0, 218}, Case{0, 0, 1, -640, -360}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.width, "x", c.height));
        float scale, x, y;
        SdlRenderer::fitInto(Size(1280, 720), c.width, c.height, scale, x, y);
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_FLOAT_EQ(x, c.offsetX);
        EXPECT_FLOAT_EQ(y, c.offsetY);
    }
}

}  // namespace
}  // namespace lf::test
