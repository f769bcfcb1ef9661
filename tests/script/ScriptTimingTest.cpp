// When the next event runs after each kind of command: at once, after the command's seconds, on a
// touch, or when a callback resumes; and continuous run. All on the 60 frames per second clock.
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "tests/script/ScriptHarness.h"
#include "tests/support/TableRow.h"

namespace {

using ScriptTimingTest = ScriptHarness;

bool NextRan() {
    return g_mapVariable.count("next") > 0;
}

// The event runs in frame 1; the one after it runs `frames` frames later.
struct TimingCase {
    ScriptEvent event;
    int frames;
};

TEST_F(ScriptTimingTest, NextEventLandsOnTheFrameAfterTheDelay) {
    const TimingCase cases[] = {
        {{"딜레이", "0"}, 1},
        {{"딜레이", "0.5"}, 30},
        {{"딜레이", "2"}, 120},
        {{"딜레이", "-3"}, 1},  // never a wait
        {{"딜레이"}, 1},        // a missing argument reads as 0
        {{"페이드아웃", "missing", "2"}, 120},
        {{"페이드인", "pic", "0.25"}, 15},
        {{"이동", "missing", "5", "5", "1"}, 60},
        {{"색조", "pic", "1", "2", "3", "0.1"}, 6},
        {{"스케일", "pic", "2", "2", "0.5"}, 30},
        {{"스케일", "missing", "2", "2", "0.5"}, 1},
        {{"CG흔들기", "missing", "좌우", "3", "5", "0.5"}, 30},
        {{"화면흔들기", "상하", "0", "5", "0.5"}, 30},
        {{"CG", "pic", "blue.png", "0", "0", "0", "0", "1", "y"}, 1},
        {{"스크립트", "nothing"}, 1},
        {{"진동", "any", "words"}, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TimingCase& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.event));
        layer_->stopAllActions();
        g_listEventList.clear();
        g_mapVariable.clear();
        Queue({{"CG", "pic", "red.png", "10", "10", "0", "0", "1", "y"}, c.event, {"변수", "next", "1"}});
        Step();  // the picture
        EXPECT_EQ(StepUntil(NextRan) - 1, c.frames);
    }
}

// Every word of the table reaches its command: the script goes on within a second (short durations),
// except after the two waits and after "스크립트클린", which drops what followed it.
TEST_F(ScriptTimingTest, EveryCommandWordContinuesOrWaits) {
    auto sample = [](ScriptArg kind) -> std::string {
        switch (kind) {
            case ScriptArg::Integer:
                return "1";
            case ScriptArg::Real:
                return "0.05";
            case ScriptArg::Flag:
                return "n";
            case ScriptArg::ScriptName:
                return "NoSuchScript";
            case ScriptArg::PictureFile:
                return "red.png";
            case ScriptArg::SoundFile:
                return "sound.ogg";
            case ScriptArg::FontFile:
                return "";
            case ScriptArg::NodeName:
                return "pic";
            case ScriptArg::CallbackName:
                return "callNobody";
            case ScriptArg::VariableName:
                return "v";
            case ScriptArg::AnimationName:
                return "anim";
            case ScriptArg::Text:
                break;
        }
        return "word";
    };
    for (const ScriptCommandInfo& info : ScriptCommandTable()) {
        ASSERT_TRUE(layer_->init());
        layer_->stopAllActions();
        ScriptEvent event{std::string(info.word)};
        for (ScriptArg kind : info.Args()) event.push_back(sample(kind));
        if (info.trailingWords) event.push_back("말");
        Queue({{"CG", "pic", "red.png", "0", "0", "0", "0", "1", "y"}, event, {"변수", "next", "1"}});
        int frames = StepUntil(NextRan, 60);
        bool stops = info.command == ScriptCommand::Wait || info.command == ScriptCommand::ChoiceWait ||
                     info.command == ScriptCommand::ScriptClean;
        EXPECT_EQ(frames == -1, stops) << info.word;
        EXPECT_EQ(g_bTouchEvent, info.command == ScriptCommand::Wait) << info.word;
        EXPECT_EQ(g_bTouchMenu, info.command == ScriptCommand::ChoiceWait) << info.word;
    }
}

TEST_F(ScriptTimingTest, ContinuousRunTurnsEveryDelayAndTouchWaitIntoTheNextFrame) {
    Queue({{"연속실행", "y"}, {"딜레이", "3"}, {"대기"}, {"변수", "next", "1"}});
    EXPECT_EQ(StepUntil(NextRan), 4);
    EXPECT_TRUE(layer_->GetWaitEventState());  // the wait's flag is still set

    Queue({{"연속실행", "n"}, {"딜레이", "1"}, {"변수", "later", "1"}});
    EXPECT_EQ(StepUntil([] { return g_mapVariable.count("later") > 0; }), 62);
}

TEST_F(ScriptTimingTest, TouchWaitHoldsTheScript) {
    Queue({{"대기"}, {"변수", "next", "1"}});
    Step(300);
    EXPECT_FALSE(NextRan());
    EXPECT_TRUE(layer_->GetWaitEventState());
}

struct Recorder : lf::Ref {
    int calls = 0;
    void Call() { ++calls; }
};

TEST_F(ScriptTimingTest, CallbackRunsOnTheNextActionUpdateAndResumesTheScript) {
    Recorder recorder;
    layer_->AddCallFunC("callRecord", &recorder, &Recorder::Call);
    Queue({{"연속실행", "y"}, {"함수호출", "callRecord"}, {"변수", "next", "1"}});
    Step(2);
    EXPECT_EQ(recorder.calls, 0);  // not inside the dispatcher
    Step();
    EXPECT_EQ(recorder.calls, 1);
    Step(100);  // nothing is scheduled, even in continuous run
    EXPECT_FALSE(NextRan());
    layer_->OnEvent();
    Step();
    EXPECT_TRUE(NextRan());

    layer_->DelCallFunC("callRecord");
    lf::LogCapture log;
    Queue({{"함수호출", "callRecord"}, {"변수", "after", "1"}});
    Step(2);  // an unregistered name is logged and the script goes on
    EXPECT_EQ(layer_->GetVariable("after"), 1);
    EXPECT_EQ(log.count("callRecord"), 1);
    EXPECT_EQ(recorder.calls, 1);
}

TEST_F(ScriptTimingTest, UntimedDispatchSchedulesNothingAndTakesNoTime) {
    Queue({{"CG", "pic", "red.png", "0", "0", "0", "0", "1", "y"}});
    Step();
    layer_->OnEvent(ScriptEvent{"페이드아웃", "pic", "2"}, false);
    Step(2);
    EXPECT_EQ(layer_->GetNode("pic")->getOpacity(), 0);  // the fade took no time
    Step(200);
    EXPECT_TRUE(g_listEventList.empty());
    EXPECT_FALSE(g_bEvent);  // and no continuation came
}

}  // namespace
