// The script file loader, the event queue and its per-frame driver, and the script timer.
#include "tests/script/ScriptHarness.h"
#include "tests/support/TableRow.h"

namespace {

using ScriptQueueTest = ScriptHarness;
using Words = std::vector<std::string>;

TEST_F(ScriptQueueTest, LoaderKeepsFirstScriptOfANameAndReadsWordsInOrder) {
    layer_->LoadScriptFile("loader.xml");
    ASSERT_EQ(g_mapScript.size(), 3u);
    // CR LF became LF before parsing; the parser folds the line break inside a word into a space.
    EXPECT_EQ(g_mapScript["A"], (Script{{"대사", "첫째 줄", ""}, {"딜레이", "1"}}));
    EXPECT_EQ(g_mapScript[""], (Script{{"nameless"}}));
    EXPECT_TRUE(g_mapScript["Empty"].empty());
}

TEST_F(ScriptQueueTest, LoaderLeavesTableEmptyForUnreadableFiles) {
    for (const char* file : {"missing.xml", "broken.xml", "noelm.xml"}) {
        layer_->LoadScriptFile("queue.xml");
        ASSERT_FALSE(g_mapScript.empty());
        layer_->LoadScriptFile(file);
        EXPECT_TRUE(g_mapScript.empty()) << file;
    }
}

TEST_F(ScriptQueueTest, ReloadingGivesTheTableOfTheFileLoadedLast) {
    layer_->LoadScriptFile("queue.xml");
    Script call = g_mapScript["Call"];
    layer_->LoadScriptFile("queue.xml");  // same bytes: the table is kept
    EXPECT_EQ(g_mapScript["Call"], call);
    layer_->LoadScriptFile("loader.xml");
    EXPECT_EQ(g_mapScript.count("Call"), 0u);
    layer_->LoadScriptFile("queue.xml");
    EXPECT_EQ(g_mapScript["Call"], call);
    EXPECT_EQ(g_mapScript.count("A"), 0u);
    g_mapScript.erase("Call");  // a table changed by hand is not reused
    layer_->LoadScriptFile("queue.xml");
    EXPECT_EQ(g_mapScript["Call"], call);
}

TEST_F(ScriptQueueTest, CallAndCleanLeaveTheQueueInOrder) {
    struct Case {
        const char* script;
        Words queueAfterFirstFrame;
    };
    const Case cases[] = {
        {"Call", {"변수|x1|1", "변수|x2|1", "변수|e2|1"}},  // a call: X runs, then the rest
        {"Clean", {"변수|x1|1", "변수|x2|1"}},              // X replaces everything, itself included
    };
    layer_->LoadScriptFile("queue.xml");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.script));
        g_listEventList.clear();
        Start(c.script);
        Step();
        EXPECT_EQ(QueueWords(), c.queueAfterFirstFrame);
        Step(static_cast<int>(c.queueAfterFirstFrame.size()));
        EXPECT_TRUE(g_listEventList.empty());
    }
}

TEST_F(ScriptQueueTest, OneEventPerFrame) {
    layer_->LoadScriptFile("queue.xml");
    Start("Call");
    for (std::size_t left : {3u, 2u, 1u, 0u}) {
        Step();
        EXPECT_EQ(g_listEventList.size(), left);
    }
    EXPECT_EQ(layer_->GetVariable("e2"), 1);
}

TEST_F(ScriptQueueTest, ObserverSeesEveryEventInTheFrameItRuns) {
    std::vector<std::pair<int, std::string>> seen;
    int frame = 0;
    SetScriptEventObserver(
        [&](const ScriptEvent& event) { seen.emplace_back(frame, event[0] + " " + event[1]); });
    layer_->LoadScriptFile("queue.xml");
    Start("Skips");  // an empty event (not shown), an unknown word, a variable
    for (frame = 1; frame <= 4; ++frame) Step();
    SetScriptEventObserver(nullptr);
    using Seen = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(seen, (Seen{{2, "cg p"}, {3, "변수 done"}}));
}

TEST_F(ScriptQueueTest, EmptyEventsAndUnknownWordsAreSkippedFrameByFrame) {
    layer_->LoadScriptFile("queue.xml");
    Start("Skips");
    // The empty event, the lower-case picture word, then the variable: one frame each.
    EXPECT_EQ(StepUntil([] { return g_mapVariable.count("done") > 0; }), 3);
    EXPECT_EQ(layer_->GetNode("p"), nullptr);

    Queue({{"CG ", "p", "red.png", "0", "0", "0", "0", "0"}, {"변수", "after", "1"}});
    EXPECT_EQ(StepUntil([] { return g_mapVariable.count("after") > 0; }), 2);
    EXPECT_EQ(layer_->GetNode("p"), nullptr);
}

TEST_F(ScriptQueueTest, TimerAbandonsTouchWaitAndRunsBeforeTheRest) {
    layer_->LoadScriptFile("queue.xml");
    Start("TimerTouch");
    Step(3);  // timer set, then "대기": waiting for a touch
    EXPECT_TRUE(layer_->GetWaitEventState());
    // Set in frame 1 and counted down in the updates of frames 1..120.
    EXPECT_EQ(StepUntil([] { return g_fScriptTimer == -1.0f; }), 117);
    EXPECT_FALSE(layer_->GetWaitEventState());
    EXPECT_EQ(QueueWords(), (Words{"변수|t|1", "변수|after|1"}));
    Step();
    EXPECT_EQ(layer_->GetVariable("t"), 1);
    EXPECT_EQ(layer_->GetVariable("after"), 0);
    Step();
    EXPECT_EQ(layer_->GetVariable("after"), 1);
}

TEST_F(ScriptQueueTest, TimerAbandonsChoiceWaitAndCanBeCancelled) {
    layer_->LoadScriptFile("queue.xml");
    Queue({{"스크립트타이머", "T", "0.5"}, {"선택지대기"}});
    g_bTouchMenu = true;  // as the choice wait leaves it
    EXPECT_EQ(StepUntil([] { return g_fScriptTimer == -1.0f; }), 30);
    EXPECT_FALSE(layer_->GetButtonWaitEventState());

    Queue({{"스크립트타이머", "T", "0.5"}, {"스크립트타이머해제"}});
    Step(2);
    EXPECT_EQ(g_fScriptTimer, -1.0f);
    EXPECT_TRUE(g_strScriptName.empty());
}

TEST_F(ScriptQueueTest, ATimerOfAnyLengthFiresOnItsFrame) {
    struct Case {
        const char* seconds;
        int frames;
    } cases[] = {{"0.5", 30}, {"600", 36000}, {"1000", 60000}, {"3600", 216000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Queue({{"스크립트타이머", "T", c.seconds}, {"대기"}});
        EXPECT_EQ(StepUntil([] { return g_fScriptTimer == -1.0f; }, c.frames + 10), c.frames);
    }
}

TEST_F(ScriptQueueTest, InitResetsTheState) {
    g_strBookMark = "Act_3";
    g_mapVariable["a"] = 1;
    g_bNotDelay = true;
    g_fScriptTimer = 3;
    ASSERT_TRUE(layer_->init());
    EXPECT_EQ(layer_->GetBookMark(), "None");
    EXPECT_TRUE(layer_->GetVariableList().empty());
    EXPECT_FALSE(g_bNotDelay);
    EXPECT_EQ(g_fScriptTimer, -1.0f);
    EXPECT_TRUE(layer_->isTouchEnabled());
}

TEST_F(ScriptQueueTest, PausedScriptDoesNotAdvance) {
    layer_->LoadScriptFile("queue.xml");
    Start("Call");
    layer_->PauseScript();
    Step(5);
    EXPECT_EQ(g_listEventList.size(), 2u);
    EXPECT_FALSE(layer_->isTouchEnabled());
    layer_->ResumeScript();
    Step(4);
    EXPECT_TRUE(g_listEventList.empty());
}

TEST_F(ScriptQueueTest, LoadScriptCallbackQueuesAndContinues) {
    layer_->LoadScriptFile("queue.xml");
    layer_->runAction(lf::CallFuncND::create(
        [this](lf::Node* node, void* data) { layer_->OnLoadScript(node, data); }, new std::string("X")));
    Step(2);  // the action queues X and continues; the driver runs X's first event on the next frame
    EXPECT_EQ(layer_->GetVariable("x1"), 1);
}

// A new play scene is initialised while the old one still runs until the frame's scene switch: the
// state belongs to the layer initialised last, so the old layer must not run the new script's events.
TEST_F(ScriptQueueTest, APlaySceneEnteredFromPlayRunsItsFirstEventNotTheOldLayer) {
    auto* next = new CSceneBase("NextScene", 1280, 720, false);
    next->autorelease();
    lf::Director::getInstance()->replaceScene(next);
    next->init();
    auto* nextLayer = new CScriptLayer();
    ASSERT_TRUE(next->AddLayer(nextLayer, 0));
    g_listEventList.push_back({"CG", "bg", "red.png", "0", "0", "0", "0", "1", "y"});
    nextLayer->OnEvent();

    Step(2);  // the old scene's last frame, then the new scene's first
    ASSERT_EQ(lf::Director::getInstance()->getRunningScene(), next);
    EXPECT_NE(nextLayer->GetNode("bg"), nullptr);
    EXPECT_TRUE(g_listEventList.empty());
}

}  // namespace
