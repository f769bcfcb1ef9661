// Frame animations, shaking the layer or a picture, and their delays on the 60 frames per second clock.
#include "engine/core/Sprite.h"
#include "tests/script/ScriptHarness.h"
#include "tests/support/TableRow.h"

namespace {

// Runs effect commands on the fixed-step clock and measures how long each holds back the next
// event. Most tests queue the effect followed by an event that sets the variable "next", then step
// frames until that variable exists. Positions, scales and textures are read between frames or at
// the end. The event queue and the variables are globals, so a test that measures more than once
// clears both before each run.
class EffectsTest : public ScriptHarness {
protected:
    static bool NextRan() { return g_mapVariable.count("next") > 0; }
    // Frames from the event (run in frame 1) to the one after it.
    int FramesUntilNext(const ScriptEvent& event) {
        // A "next" left from an earlier call would end the count at once, so both globals are
        // emptied first. An event that takes no time lets the next one run in frame 2, which gives
        // 1; a 0.5 second one gives 30. If the limit is reached the result is -2, which matches no
        // expected count.
        g_listEventList.clear();
        g_mapVariable.clear();
        Queue({event, {"변수", "next", "1"}});
        return StepUntil(NextRan) - 1;
    }
};

TEST_F(EffectsTest, AnimationDefinitions) {
    // An empty file name adds no frame, and adding to a name that was not defined does not define
    // it.
    Dispatch({{"애니메이션생성", "walk", "0.1"},
              {"애니메이션추가", "walk", "red.png"},
              {"애니메이션추가", "walk", ""},
              {"애니메이션추가", "never", "red.png"}});
    EXPECT_EQ(g_mapAnimation["walk"], (std::vector<std::string>{"red.png"}));
    // Asked with count(), since operator[] would create the very entry that must be absent.
    EXPECT_EQ(g_mapAnimation.count("never"), 0u);
    Dispatch({{"애니메이션생성", "walk", "0.2"}});  // redefined: no frames, new frame time
    EXPECT_TRUE(g_mapAnimation["walk"].empty());
    EXPECT_EQ(g_mapAnimationFrameTime["walk"], 0.2f);
    // The frames and the frame time live in two maps under the same name; deleting has to clear
    // both.
    Dispatch({{"애니메이션삭제", "walk"}});
    EXPECT_EQ(g_mapAnimation.count("walk"), 0u);
    EXPECT_EQ(g_mapAnimationFrameTime.count("walk"), 0u);
}

TEST_F(EffectsTest, AnimationWaitsFrameTimeTimesFrameCount) {
    Dispatch({{"CG", "hero", "red.png", "0", "0", "0", "0", "1", "y"},
              {"CG", "label", "red.png", "0", "0", "0", "0", "1", "y"},
              {"애니메이션생성", "blink", "0.1"},
              {"애니메이션추가", "blink", "blue.png"},
              {"애니메이션추가", "blink", "missing-frame.png"},  // skipped, still counted
              {"애니메이션추가", "blink", "red.png"},
              {"애니메이션생성", "none", "0.1"}});
    struct Case {
        ScriptEvent event;
        int frames;
    };
    // A single run waits for all its listed frames: 3 x 0.1 s x 60 = 18. A looping run has no end
    // to wait for, and a missing picture, an unknown animation or one without frames has nothing
    // to play, so in those cases the next event follows one frame later.
    const Case cases[] = {
        {{"애니메이션", "hero", "blink", "n"}, 18},  {{"애니메이션", "hero", "blink", "y"}, 1},
        {{"애니메이션", "nobody", "blink", "n"}, 1}, {{"애니메이션", "hero", "unknown", "n"}, 1},
        {{"애니메이션", "hero", "none", "n"}, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.event));
        EXPECT_EQ(FramesUntilNext(c.event), c.frames);
    }
}

TEST_F(EffectsTest, AnimationShowsItsFramesAndLoopsWhenAsked) {
    Dispatch({{"CG", "hero", "red.png", "0", "0", "0", "0", "1", "y"},
              {"애니메이션생성", "blink", "0.1"},
              {"애니메이션추가", "blink", "blue.png"},
              {"애니메이션추가", "blink", "red.png"}});
    auto* hero = dynamic_cast<lf::Sprite*>(layer_->GetNode("hero"));
    // Kept from before the animation starts, to tell its first frame from the original picture.
    lf::Texture2D* red = hero->getTexture();
    Dispatch({{"애니메이션", "hero", "blink", "y"}});
    // Three frames are 0.05 s, still inside the first 0.1 s picture.
    Step(3);
    EXPECT_NE(hero->getTexture(), red);  // first frame: blue
    // Ten seconds are about 50 rounds of 0.2 s, so an animation that played once would have ended
    // long before.
    Step(600);
    EXPECT_EQ(hero->numberOfRunningActions(), 1u);  // still cycling
}

TEST_F(EffectsTest, ScreenShakeMovesTheLayerAndEndsAtTheOrigin) {
    struct Case {
        const char* direction;
        bool vertical;
    };
    // An empty direction shakes sideways, like the explicit word for it.
    const Case cases[] = {Case{"상하", true}, Case{"좌우", false}, Case{"", false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.direction));
        g_listEventList.clear();
        g_mapVariable.clear();
        // Starting away from the origin shows that the shake swings around (0, 0) and not around
        // the old position: the other axis has to read 0 from the first frame on.
        layer_->setPosition(7, 7);
        Queue({{"화면흔들기", c.direction, "4", "10", "1"}, {"변수", "next", "1"}});
        float largest = 0, largestOther = 0;
        // The position is sampled before the end is tested, so the last frame counts towards the
        // maxima too.
        int frames = StepUntil([&] {
            lf::Vec2 p = layer_->getPosition();
            float along = c.vertical ? p.y : p.x, across = c.vertical ? p.x : p.y;
            largest = std::max(largest, std::abs(along));
            largestOther = std::max(largestOther, std::abs(across));
            return NextRan();
        });
        EXPECT_EQ(frames - 1, 60);
        // Frames sample the moves, so the turning points themselves may fall between two frames.
        EXPECT_GT(largest, 8);
        EXPECT_LE(largest, 10);
        EXPECT_EQ(largestOther, 0);
        EXPECT_EQ(layer_->getPosition(), lf::Vec2(0, 0));
    }
}

TEST_F(EffectsTest, AShakeOfAnyCountIsOneActionThatEndsOnTime) {
    Dispatch({{"CG", "p", "red.png", "100", "100", "0", "0", "1", "y"}});
    // Counts far beyond the number of frames: the largest int, a number below the smallest int,
    // and a million. The duration has to stay one second whatever the count.
    for (const char* count : {"2147483647", "-2147483649", "1000000"}) {
        SCOPED_TRACE(count);
        g_listEventList.clear();
        g_mapVariable.clear();
        Queue({{"화면흔들기", "상하", count, "10", "1"},
               {"CG흔들기", "p", "좌우", count, "5", "1"},
               {"변수", "next", "1"}});
        Step();
        EXPECT_EQ(layer_->numberOfRunningActions(), 2u);  // the shake and the wait for the next event
        // The Step() above was frame 1, hence the added 1. The layer shakes from frame 1, the
        // picture from frame 61, and the variable is set in frame 121.
        EXPECT_EQ(1 + StepUntil([&] { return NextRan(); }), 2 * 60 + 1);
        EXPECT_EQ(layer_->getPosition(), lf::Vec2(0, 0));
        EXPECT_EQ(layer_->GetNode("p")->getPosition(), lf::Vec2(100, 100));
    }
}

TEST_F(EffectsTest, PictureShakeReturnsToWhereThePictureWas) {
    // Moving the picture away from where CG placed it shows that the shake uses the current
    // position, not the one given at creation.
    Dispatch({{"CG", "p", "red.png", "100", "100", "0", "0", "1", "y"}, {"이동", "p", "300", "400", "0"}});
    Step();
    lf::Node* p = layer_->GetNode("p");
    ASSERT_EQ(p->getPosition(), lf::Vec2(300, 400));
    Queue({{"CG흔들기", "p", "좌우", "3", "8", "0.5"}, {"변수", "next", "1"}});
    // Both start outside the expected range of 292 to 308, on the far side, so the first sample
    // replaces them.
    float left = 400, right = 0;
    int frames = StepUntil([&] {
        left = std::min(left, p->getPosition().x);
        right = std::max(right, p->getPosition().x);
        EXPECT_EQ(p->getPosition().y, 400);
        return NextRan();
    });
    EXPECT_EQ(frames - 1, 30);
    // A strength of 8 around 300 allows 292 to 308. A frame may miss the turning point, so each
    // side need only pass 6.
    EXPECT_LT(left, 294);
    EXPECT_GE(left, 292);
    EXPECT_GT(right, 306);
    EXPECT_LE(right, 308);
    EXPECT_EQ(p->getPosition(), lf::Vec2(300, 400));
}

TEST_F(EffectsTest, ScaleReachesItsTargetOverItsSeconds) {
    Dispatch({{"CG", "p", "red.png", "0", "0", "0", "0", "1", "y"}});
    // The words after the name are the x scale, the y scale and the seconds. The target is checked
    // just after the next event ran, so scaling must be finished by then.
    EXPECT_EQ(FramesUntilNext({"스케일", "p", "2", "0.5", "0.5"}), 30);
    lf::Node* p = layer_->GetNode("p");
    EXPECT_EQ(p->getScaleX(), 2);
    EXPECT_EQ(p->getScaleY(), 0.5f);
}

}  // namespace
