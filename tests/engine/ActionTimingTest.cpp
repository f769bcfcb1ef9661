// Timing of actions on the fixed-step clock: frame k (counting from 1) ends at k/60 s.
#include <cmath>

#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TableRow.h"

namespace lf::test {
namespace {

using ActionTiming = EngineTest;

// The first frame whose updates see a flag set by Sequence(DelayTime(d), CallFunc).
int FrameSeeingDelayedCall(Scene* scene, float delay, HeadlessEngine& engine) {
    // The probe's update callback and the CallFunc both capture these locals by reference, so the
    // probe and its actions have to be gone before this function returns.
    bool set = false;
    int seenAt = 0;
    // The engine is shared by all rows of a table and keeps counting, so the result is relative to
    // the frames already finished. On a second call 200 frames are done, the flag is seen in frame
    // 201, and 201 - 200 gives 1.
    const int before = int(Director::getInstance()->getTotalFrames());
    Probe* probe = Probe::create([&] {
        // The total counts finished frames, hence the + 1 for the one now running. Testing seenAt
        // keeps the first sighting, since set stays true for the remaining frames.
        if (set && !seenAt) seenAt = int(Director::getInstance()->getTotalFrames()) + 1;
    });
    scene->addChild(probe);
    probe->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([&] { set = true; })));
    // 200 frames outlast the longest delay asked for here, 2 s or 120 frames. If the call never
    // came, seenAt would stay 0 and the result would be zero or negative, which no row expects.
    engine.step(200);
    // Takes the probe with its pending update out of the shared scene, so nothing calls back into
    // this function's dead locals during the next row.
    probe->removeFromParent();
    return seenAt - before;
}

// A frame runs its actions before its updates, so a call that falls due in frame k is seen by the
// updates of the same frame k. That is why even a delay of 0 gives 1 and not 2.
TEST_F(ActionTiming, DelayThenCallIsSeenByTheUpdatesOfTheFirstFrameAtOrAfterTheDelay) {
    // The expected frame is the delay times 60, rounded up, and at least 1. 0.02 s is 1.2 frames
    // and gives 2, while 0.1 s is exactly 6 frames and must not slip to 7 through float rounding.
    struct Case {
        float delay;
        int frame;
    } cases[] = {{0, 1},     {1.0f / 60, 1}, {0.01f, 1}, {0.02f, 2}, {0.1f, 6},  {0.25f, 15},
                 {0.3f, 18}, {0.5f, 30},     {1.0f, 60}, {1.5f, 90}, {2.0f, 120}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, "delay", c.delay));
        EXPECT_EQ(FrameSeeingDelayedCall(scene, c.delay, engine), c.frame);
    }
}

// Uses plain TEST because the fixture's engine is built with the default options, and the frame
// interval has to be in the options before the engine is constructed.
TEST(ActionClock, FloatRoundingOfTheFrameIntervalNeverAddsAFrame) {
    // 0.02f is a little under 1/50 s: 25 such frames sum to just below 0.5 s.
    HeadlessEngine::Options options = FixtureOptions();
    options.frameInterval = 0.02f;
    HeadlessEngine engine(options);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // 0.5 / 0.02 is 25 frames. A strict comparison of the summed time with the delay would find
    // the sum just short and wait for frame 26.
    EXPECT_EQ(FrameSeeingDelayedCall(scene, 0.5f, engine), 25);
    EXPECT_EQ(FrameSeeingDelayedCall(scene, 1.0f, engine), 50);
}

TEST_F(ActionTiming, CallRunAtOnceActsOnTheNextActionUpdate) {
    int calledIn = 0;
    int seenByUpdateIn = 0;
    Node* target = Node::create();
    scene->addChild(target);
    Probe* probe = Probe::create([&] {
        // The probe's update runs after the actions of frame 3 have been stepped, so an action
        // started here has to wait for frame 4.
        if (FrameNumber() == 3) {
            target->runAction(CallFunc::create([&] { calledIn = FrameNumber(); }));
            EXPECT_EQ(calledIn, 0) << "ran inside runAction";
        }
        // In frame 3 calledIn is still 0, so this cannot fire early. Getting 4 for both numbers
        // shows that the actions of frame 4 ran ahead of its updates.
        if (calledIn && !seenByUpdateIn) seenByUpdateIn = FrameNumber();
    });
    scene->addChild(probe);
    engine.step(6);
    EXPECT_EQ(calledIn, 4);
    EXPECT_EQ(seenByUpdateIn, 4);
}

// Each row builds an action, checks the duration it claims, then measures the frame it really ends
// in by putting a CallFunc behind it in a sequence. Both are needed, since a composite could
// report the right length and still lose or gain a frame where its parts join.
TEST_F(ActionTiming, CompositeDurationsEndOnTheRightFrame) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        float duration;
        int lastFrame;
    } cases[] = {
        {"delays in sequence",
         [] { return Sequence::create(DelayTime::create(0.2f), DelayTime::create(0.3f)); }, 0.5f, 30},
        {"calls around a delay",
         [] {
             // Calls take no time, so the sequence is as long as its delay: 0.25 s, or 15 frames.
             return Sequence::create(CallFunc::create([] {}), DelayTime::create(0.25f),
                                     CallFunc::create([] {}));
         },
         0.25f, 15},
        {"spawn lasts as its longest",
         [] {
             // The shorter member must not end the spawn: the longer of 0.2 and 0.5 s counts,
             // which makes 30 frames.
             return Spawn::create(DelayTime::create(0.2f), MoveBy::create(0.5f, {10, 0}));
         },
         0.5f, 30},
        {"spawn inside a sequence",
         [] {
             // The spawn contributes its longer member, 0.4 s, and the delay after it 0.1 s,
             // together 0.5 s.
             return Sequence::create(Spawn::create(DelayTime::create(0.1f), FadeOut::create(0.4f)),
                                     DelayTime::create(0.1f));
         },
         0.5f, 30},
        {"repeat", [] { return Repeat::create(DelayTime::create(0.1f), 3); }, 0.3f, 18},
        {"eased sequence",
         [] {
             // Easing bends the progress inside the action but leaves its length alone, so this
             // stays 0.4 + 0.6 = 1 s.
             return EaseInOut::create(Sequence::create(DelayTime::create(0.4f), MoveBy::create(0.6f, {5, 5})),
                                      2);
         },
         1.0f, 60},
        {"twelve-second sweep",
         [] {
             // Six eased moves of 10.4 s in total and a closing delay of 1.6 s make 12 s, or 720
             // frames. With seven steps joined end to end, a frame lost at each join would show
             // clearly.
             std::vector<FiniteTimeAction*> steps;
             const float durations[] = {1.6f, 1.2f, 2.5f, 2.3f, 2.0f, 0.8f};
             for (float d : durations)
                 steps.push_back(EaseInOut::create(MoveTo::create(d, {100, 100}), 1.8f));
             steps.push_back(DelayTime::create(1.6f));
             return Sequence::create(steps);
         },
         12.0f, 720},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.name));
        FiniteTimeAction* action = c.make();
        EXPECT_NEAR(action->getDuration(), c.duration, 1e-5);
        Node* node = Node::create();
        scene->addChild(node);
        int endedIn = 0;
        node->runAction(Sequence::create(action, CallFunc::create([&] { endedIn = FrameNumber(); })));
        // Taken before stepping, so this is the number of the first frame in which the action
        // runs, not of the last one finished.
        const int start = FrameNumber();
        // The five spare frames let an action that ends late report a wrong frame number instead
        // of none at all.
        engine.step(c.lastFrame + 5);
        // The + 1 counts the first frame as well. The first row starts in frame 1 and ends in 30;
        // the second starts in 36, after 35 steps, and ends in 50, which gives 50 - 36 + 1 = 15.
        EXPECT_EQ(endedIn - start + 1, c.lastFrame);
        node->removeFromParent();
    }
}

// The turn is the difference of the two angles brought into the range above -180 and up to 180.
// From 350 to 10 the difference of -340 becomes +20, so halfway is 360; from 0 to 270 it becomes
// -90, so halfway is -45. An exact half turn goes the positive way, even when the target is given
// as -180.
TEST_F(ActionTiming, RotateToTurnsTheShorterWayAndEndsOnTheTarget) {
    struct Case {
        float from, to, halfway;
    } cases[] = {{350, 10, 360}, {10, 350, 0},   {0, 90, 45},  {0, 270, -45}, {0, 180, 90},
                 {0, -180, 90},  {720, 90, 765}, {-90, 90, 0}, {45, 45, 45}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.from, "->", c.to));
        Node* node = Node::create();
        scene->addChild(node);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        engine.step(30);
        EXPECT_NEAR(node->getRotation(), c.halfway, 0.01);
        engine.step(30);
        // The last step leaves the angle that was asked for, not the start plus the turn: 350 to
        // 10 passes 360 on its way to 370, yet the node ends up reading 10.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

// The eased MoveTo is sampled after 1, 30 and 60 frames of its one second. Whatever the curve does
// in between, it may not leave the range in the first frame and has to land exactly on 100.
TEST_F(ActionTiming, EasingStartsAtTheStartAndEndsExactlyAtTheEnd) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        bool symmetric;  // passes the halfway point at half the time
    } cases[] = {
        {"ease in-out 0.8", [](ActionInterval* a) { return EaseInOut::create(a, 0.8f); }, true},
        {"ease in-out 2.8", [](ActionInterval* a) { return EaseInOut::create(a, 2.8f); }, true},
        {"ease in 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, false},
        {"ease out 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, false},
        {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, false},
        {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.name));
        ActionInterval* eased = c.wrap(MoveTo::create(1.0f, {100, 0}));
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(eased);
        // One frame in is where a steep curve could already jump to the end or dip below the
        // start.
        engine.step(1);
        EXPECT_LT(node->getPositionX(), 100);
        EXPECT_GE(node->getPositionX(), 0);
        engine.step(29);
        // Only a curve that mirrors itself about its middle is bound to be at 50 after 30 frames;
        // a pure ease in or ease out is elsewhere by then.
        if (c.symmetric) {
            EXPECT_NEAR(node->getPositionX(), 50, 0.01);
        }
        engine.step(30);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100);
        node->removeFromParent();
    }
}

TEST_F(ActionTiming, RepeatForeverKeepsItsPeriodWithoutDrift) {
    int ticks = 0;
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; }))));
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(RepeatForever::create(MoveBy::create(0.5f, {10, 0})));
    engine.step(60);
    EXPECT_EQ(ticks, 10);
    // Two laps of 0.5 s at 10 units each. MoveBy is relative, so each lap starts from where the
    // previous one stopped.
    EXPECT_NEAR(mover->getPositionX(), 20, 1e-3);
    engine.step(540);
    EXPECT_EQ(ticks, 100);
    EXPECT_NEAR(mover->getPositionX(), 200, 1e-2);
    // A RepeatForever never finishes, so it still counts as running after 100 laps.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, PauseHoldsActionsAndUpdatesUntilResumed) {
    int updates = 0;
    Probe* probe = Probe::create([&] { ++updates; });
    scene->addChild(probe);
    probe->runAction(MoveTo::create(1.0f, {100, 0}));
    engine.step(30);
    const float halfway = probe->getPositionX();
    EXPECT_NEAR(halfway, 50, 0.01);
    probe->pauseSchedulerAndActions();
    engine.step(120);
    // The 120 paused frames brought no update, so the count is still that of the first 30 frames.
    EXPECT_EQ(updates, 30);
    EXPECT_FLOAT_EQ(probe->getPositionX(), halfway);
    probe->resumeSchedulerAndActions();
    // Only unpaused frames count towards the move: 30 + 29 leaves it one frame short of its
    // second, and the next step completes it.
    engine.step(29);
    EXPECT_LT(probe->getPositionX(), 100);
    engine.step(1);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 100);
    EXPECT_EQ(updates, 60);
}

TEST_F(ActionTiming, FadesTintsScalesAndProgressReachTheirTargets) {
    Sprite* sprite = Sprite::create("box.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("box.png"));
    scene->addChild(bar);
    sprite->runAction(Spawn::create(FadeTo::create(0.5f, 51), TintTo::create(0.5f, 10, 20, 30),
                                    ScaleTo::create(0.5f, 2, 3)));
    bar->runAction(ProgressTo::create(0.5f, 100));
    engine.step(15);
    // Halfway from full opacity, (255 + 51) / 2 = 153. The tolerance of 1 allows for rounding to a
    // whole number.
    EXPECT_NEAR(sprite->getOpacity(), 153, 1);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.1);
    EXPECT_NEAR(bar->visibleRect().size.width, 20, 0.1);
    engine.step(15);
    EXPECT_EQ(sprite->getOpacity(), 51);
    EXPECT_EQ(sprite->getColor(), (Color3B{10, 20, 30}));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);

    // The reverse of a FadeOut fades in to full opacity. It does not return to the 51 the sprite
    // had before, so 12 frames end at 0 and 12 more at 255.
    sprite->runAction(Sequence::create(FadeOut::create(0.2f), FadeOut::create(0.2f)->reverse()));
    engine.step(12);
    EXPECT_EQ(sprite->getOpacity(), 0);
    engine.step(12);
    EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(ActionTiming, AnimateShowsEachFrameForItsDelay) {
    Sprite* sprite = Sprite::create("box.png");
    scene->addChild(sprite);
    Animation* animation = Animation::create(0.1f);
    for (const char* file : {"frame1.png", "frame2.png", "frame1.png"})
        animation->addSpriteFrameWithFileName(file);
    animation->addSpriteFrameWithFileName("missing-frame.png");  // skipped, logged by the cache
    // The missing picture must not take up a slot, or the animation would last 0.4 s instead of
    // 0.3 s.
    ASSERT_EQ(animation->getFrames().size(), 3u);
    Animate* animate = Animate::create(animation);
    EXPECT_NEAR(animate->getDuration(), 0.3f, 1e-6);
    sprite->runAction(animate);
    engine.step(1);
    // The content size tells which picture is shown: 10 x 10 for frame1.png and 12 x 12 for
    // frame2.png.
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    engine.step(6);  // 0.116 s
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));
    engine.step(11);  // 0.3 s: the last frame stays
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RemovingANodeStopsItsActionsEvenFromInsideThem) {
    int calls = 0;
    Sprite* sprite = Sprite::create("box.png");
    scene->addChild(sprite);
    sprite->retain();  // to look at it after it left the tree
    // This second action never ends by itself, so it shows that the removal stops every action of
    // the node and not only the sequence that asked for it.
    sprite->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    sprite->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }),
                                       RemoveSelf::create(), CallFunc::create([&] { ++calls; })));
    // The delay ends in frame 6, where the first call and the removal both happen. The call after
    // RemoveSelf must not run in that frame or in the four that follow, so calls stays at 1.
    engine.step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(Director::getInstance()->getActionManager()->size(), 0u);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    sprite->release();

    Node* kept = Node::create();
    scene->addChild(kept);
    // Without this reference the node could be freed while it has no parent. It is released once
    // the scene holds the node again.
    kept->retain();
    kept->runAction(MoveBy::create(1.0f, {60, 0}));
    engine.step(30);
    kept->removeFromParentAndCleanup(false);  // no clean-up: the action waits while off the tree
    engine.step(30);
    // The move covers one unit a frame, so 30 means that the 30 frames spent off the tree did not
    // advance it.
    EXPECT_NEAR(kept->getPositionX(), 30, 0.01);
    scene->addChild(kept);
    kept->release();
    engine.step(30);
    // 30 frames before the removal and 30 after the return make up the full second, so the move
    // resumed where it had stopped.
    EXPECT_FLOAT_EQ(kept->getPositionX(), 60);
}

}  // namespace
}  // namespace lf::test
