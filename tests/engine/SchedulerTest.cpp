// Per-frame updates and timers, the frame loop's life cycle, and the autorelease pool.
#include "tests/engine/EngineTestSupport.h"

namespace lf::test {
namespace {

using Scheduling = EngineTest;

// The z orders would give b, c, a; the registrations below are b, a, c and then a's second call.
// One frame therefore reads "bacA", and two frames repeat it.
TEST_F(Scheduling, UpdatesRunInRegistrationOrderNotTreeOrder) {
    std::string order;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a, 3);
    scene->addChild(b, 1);
    scene->addChild(c, 2);
    b->schedule([&](float) { order += "b"; }, "tick");
    a->schedule([&](float) { order += "a"; }, "tick");
    c->schedule([&](float) { order += "c"; }, "tick");
    a->schedule([&](float) { order += "A"; }, "second");
    engine.step(2);
    EXPECT_EQ(order, "bacAbacA");
}

TEST_F(Scheduling, IntervalTimersFireOnTheFrameTheirTimeIsUp) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<int> frames;
    float lastDt = 0;
    // At 60 frames a second 0.4 s is 24 frames, so 600 frames hold 25 calls, the last on frame 600
    // itself. Rounding that builds up between calls would push the later ones a frame back. The
    // callback gets the time since its last call, about 0.4, not the length of a frame.
    node->schedule([&](float dt) { frames.push_back(FrameNumber()), lastDt = dt; }, 0.4f, "save");
    int onceAt = 0;
    // A second call would turn the frame number into -1, so the 30 expected below also proves that
    // it ran once.
    node->scheduleOnce([&](float) { onceAt = onceAt ? -1 : FrameNumber(); }, 0.5f, "once");
    engine.step(600);
    ASSERT_EQ(frames.size(), 25u);
    EXPECT_EQ(frames[0], 24);
    EXPECT_EQ(frames[1], 48);
    EXPECT_EQ(frames.back(), 600);
    EXPECT_NEAR(lastDt, 0.4f, 1e-4);
    EXPECT_EQ(onceAt, 30);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_TRUE(node->isScheduled("save"));
}

TEST_F(Scheduling, CallbacksMayUnscheduleAndScheduleDuringThePass) {
    Node* node = Node::create();
    scene->addChild(node);
    std::string log;
    // The first frame gives "12", as the late call has to wait; the next two give "2n" each. The
    // callback still uses its captures after unscheduling itself, so the scheduler must keep it
    // alive until it returns.
    node->schedule(
        [&](float) {
            log += "1";
            node->unschedule("first");
            node->schedule([&](float) { log += "n"; }, "late");  // runs from the next frame
        },
        "first");
    node->schedule([&](float) { log += "2"; }, "second");
    engine.step(3);
    EXPECT_EQ(log, "122n2n");  // the new call comes after the ones registered before it
}

TEST_F(Scheduling, NothingRunsInTheFrameAfterTheGameEndsItself) {
    // The main menu's exit frees the game's managers and ends: a call or update due later in the same
    // frame would use them.
    Node* node = Node::create();
    scene->addChild(node);
    std::string log;
    // 0.05 s is three frames. Actions run before scheduled updates, so frames 1 and 2 add one
    // "update" each and frame 3 adds only "end": neither the second sequence, due in the same
    // frame, nor the third update may follow.
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         log += "end ";
                                         Director::getInstance()->end();
                                     })));
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { log += "call "; })));
    node->schedule([&](float) { log += "update "; }, "tick");
    engine.step(3);
    EXPECT_EQ(log, "update update end ");
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(Scheduling, CallsOfNodesOffTheSceneWaitAndCleanupStopsThem) {
    int ticks = 0;
    Node* node = Node::create();
    // Outside the tree nothing else holds the node when the autorelease pool is emptied at the end
    // of a frame. The release at the end matches this.
    node->retain();
    node->schedule([&](float) { ++ticks; }, "tick");
    engine.step(3);
    EXPECT_EQ(ticks, 0) << "not in the running scene yet";
    scene->addChild(node);
    engine.step(3);
    EXPECT_EQ(ticks, 3);
    // Without clean-up the call stays registered but pauses, so adding the node again resumes it:
    // 3 becomes 4.
    node->removeFromParentAndCleanup(false);
    engine.step(3);
    EXPECT_EQ(ticks, 3);
    scene->addChild(node);
    engine.step(1);
    EXPECT_EQ(ticks, 4);
    node->removeFromParentAndCleanup(true);
    scene->addChild(node);
    engine.step(3);
    EXPECT_EQ(ticks, 4) << "clean-up unscheduled it";
    node->release();
}

class Flagged : public Ref {
public:
    // The flag is written from the destructor, so it must outlive the object.
    explicit Flagged(bool& gone) : gone_(gone) {}
    ~Flagged() override { gone_ = true; }

private:
    bool& gone_;
};

TEST_F(Scheduling, AutoreleasedObjectsGoWhenTheFrameEnds) {
    bool gone = false, kept = false;
    (new Flagged(gone))->autorelease();
    auto* held = new Flagged(kept);
    held->autorelease();
    // The count goes from 1 to 2, back to 1 when the pool is emptied at the frame's end, and to 0
    // with the release below.
    held->retain();
    EXPECT_FALSE(gone);
    engine.step(1);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(kept);
    held->release();
    EXPECT_TRUE(kept);
}

class App : public Application {
public:
    bool applicationDidFinishLaunching() override {
        calls += "launch ";
        Director::getInstance()->setAnimationInterval(1.0 / 60);
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // One update for each frame that runs, so `updates` counts frames.
        scene->addChild(Probe::create([this] { ++updates; }));
        return true;
    }
    void applicationDidEnterBackground() override {
        calls += "background ";
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls += "foreground ";
        Director::getInstance()->startAnimation();
    }
    std::string calls;
    int updates = 0;
};

TEST(FrameLoop, BackgroundStopsTheFramesForegroundRestartsThemAndEndStopsTheLoop) {
    HeadlessEngine engine(FixtureOptions());
    App app;
    EXPECT_EQ(Application::getInstance(), &app);
    ASSERT_TRUE(engine.launch(app));
    engine.step(10);
    engine.enterBackground();
    // These steps run no frames, because entering the background stopped the animation.
    engine.step(10);
    EXPECT_EQ(app.updates, 10);
    engine.enterForeground();
    // Half a second at 60 frames a second is 30 frames, on top of the 10 before the pause.
    EXPECT_EQ(engine.advance(0.5), 30);
    EXPECT_EQ(app.updates, 40);
    EXPECT_EQ(app.calls, "launch background foreground ");
    Director::getInstance()->end();
    engine.step(10);
    EXPECT_EQ(app.updates, 40);
    // Neither the steps in the background nor those after the end were counted.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 40u);
    // The Director is a singleton, so its ended state would stop the next test's frames unless the
    // reset cleared it.
    engine.reset();
    EXPECT_FALSE(Director::getInstance()->isEnded());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

}  // namespace
}  // namespace lf::test
