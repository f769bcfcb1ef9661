// The sound commands against the recording audio backend: the remembered looping music and its fades,
// looping effects remembered by file, voice lines cutting each other, and the three switches.
#include <string>
#include <vector>

#include "tests/script/ScriptHarness.h"
#include "tests/support/TableRow.h"

namespace {

class SoundTest : public ScriptHarness {
protected:
    lf::RecordingAudioBackend& Audio() { return engine_.audio(); }
    // Queues the events and lets the clock run. The default 0.2 seconds is 12 frames at 60 per
    // second, enough for a few events that take one frame each; a test of a fade passes its own
    // time.
    void Run(std::initializer_list<ScriptEvent> events, double seconds = 0.2) {
        Queue(events);
        engine_.advance(seconds);
    }
    // The files of the effects still playing, in order.
    std::vector<std::string> PlayingEffects() {
        std::vector<std::string> files;
        for (unsigned id : Audio().playingEffects()) files.push_back(Audio().effects().at(id).file);
        return files;
    }
};

// The request is compared with the remembered file, not with the one playing. In the third row
// b.ogg plays once without being remembered, so asking for a.ogg again starts nothing: two plays,
// and b.ogg stays the last. Only n and N mean a one-shot; "no", an empty flag or a missing one
// loops.
TEST_F(SoundTest, MusicStartsOnlyWhenItIsNotTheRememberedOne) {
    struct Case {
        const char* what;
        std::vector<ScriptEvent> events;
        int plays;
        std::string last;        // the music playing last
        std::string remembered;  // GetPlayBackgroundMusicFile()
    };
    const Case cases[] = {
        {"looping music is remembered", {{"배경음악", "a.ogg", "0", "y"}}, 1, "a.ogg", "a.ogg"},
        {"the same file again does nothing",
         {{"배경음악", "a.ogg", "0", "y"}, {"배경음악", "a.ogg", "0", ""}},
         1,
         "a.ogg",
         "a.ogg"},
        {"a one-shot tune is not remembered",
         {{"배경음악", "a.ogg", "0", "y"}, {"배경음악", "b.ogg", "0", "N"}, {"배경음악", "a.ogg", "0", "y"}},
         2,
         "b.ogg",
         "a.ogg"},
        {"after a one-shot another file starts",
         {{"배경음악", "a.ogg", "0", "y"}, {"배경음악", "b.ogg", "0", "n"}, {"배경음악", "c.ogg", "0", "no"}},
         3,
         "c.ogg",
         "c.ogg"},
        {"music off forgets the file",
         {{"배경음악", "a.ogg", "0"}, {"배경음악끄기", "0"}, {"배경음악", "a.ogg", "0"}},
         2,
         "a.ogg",
         "a.ogg"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(RowLabel(i, test.what));
        // With a file still remembered from the row before, a first event naming that file would
        // start nothing and the count would be short.
        g_strBackGoundMusicFile.clear();
        Audio().clear();
        for (const ScriptEvent& event : test.events) Run({event});
        EXPECT_EQ(Audio().countOps("music-play"), test.plays);
        EXPECT_EQ(Audio().music(), test.last);
        EXPECT_EQ(layer_->GetPlayBackgroundMusicFile(), test.remembered);
    }
    // This checks the last row, whose music command has no flag at all.
    EXPECT_TRUE(Audio().musicLoops());
}

// The volume follows the time passed: about half after 1 of the 2 seconds, in both directions.
// Music is remembered under its substituted path, not under the name the script wrote.
TEST_F(SoundTest, MusicFadesInAndOutThroughTheLayerFade) {
    layer_->AddResourcePathFile("theme", "music/theme.ogg");
    Run({{"배경음악", "theme", "2", "y"}}, 0.05);
    EXPECT_EQ(Audio().music(), "music/theme.ogg");
    EXPECT_EQ(layer_->GetPlayBackgroundMusicFile(), "music/theme.ogg");
    EXPECT_LT(Audio().musicVolume(), 0.1f);
    engine_.advance(1);
    EXPECT_NEAR(Audio().musicVolume(), 0.5f, 0.05f);
    engine_.advance(1.1);
    EXPECT_FLOAT_EQ(Audio().musicVolume(), 1);

    Run({{"배경음악끄기", "2"}}, 1);
    EXPECT_NEAR(Audio().musicVolume(), 0.5f, 0.05f);
    EXPECT_TRUE(Audio().isMusicPlaying());
    // The file is forgotten as soon as the fade out begins, while the music is still heard.
    EXPECT_EQ(layer_->GetPlayBackgroundMusicFile(), "");
    engine_.advance(1.1);
    EXPECT_FALSE(Audio().isMusicPlaying());
}

// The switch mutes the music but does not keep it from starting, so switching it on brings back
// the running tune at full volume without a new command.
TEST_F(SoundTest, MusicSwitchedOffPlaysSilentlyUntilSwitchedOn) {
    layer_->SetSoundOnOff(false);
    Run({{"배경음악", "a.ogg", "1", "y"}}, 2);
    EXPECT_EQ(Audio().music(), "a.ogg");
    EXPECT_EQ(Audio().musicVolume(), 0);
    layer_->SetSoundOnOff(true);
    Step(1);
    EXPECT_FLOAT_EQ(Audio().musicVolume(), 1);
}

// Only y and Y make an effect loop, so "yes" plays once, unlike the music flag. Only looping
// effects are remembered, which is why the table holds one entry after four commands.
TEST_F(SoundTest, LoopingEffectsAreRememberedByFile) {
    // Remembered under the name the script wrote, played as its substitution.
    layer_->AddResourcePathFile("rain", "rain.wav");
    Run({{"효과음", "rain", "y"},
         {"효과음", "rain", "Y"},
         {"효과음", "bell.wav", "n"},
         {"효과음", "step.wav", "yes"}});
    // The looping effect was restarted, not doubled; effects played once run on until they end.
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"rain.wav", "bell.wav", "step.wav"}));
    EXPECT_EQ(g_mapEffect.size(), 1u);
    // Neither command stops anything: bell.wav played once and was not remembered, and rain.wav is
    // the substituted file, while the key is "rain".
    Run({{"효과음끄기", "bell.wav"}, {"효과음끄기", "rain.wav"}});
    EXPECT_EQ(PlayingEffects().size(), 3u);
    Run({{"효과음끄기", "rain"}});
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"bell.wav", "step.wav"}));
    EXPECT_TRUE(g_mapEffect.empty());

    layer_->SetEffectOnOff(false);
    // Drops the earlier records, so an empty list proves that the switched-off effect was not
    // started at all.
    Audio().clear();
    Run({{"효과음", "rain", "y"}});
    EXPECT_TRUE(Audio().effects().empty());
}

// Effects are switched off first to show that voice lines ignore that switch. g_iVoiceIndex holds
// the effect id of the current line, and 0 means there is none.
TEST_F(SoundTest, VoiceLinesCutEachOtherAndFollowOnlyTheVoiceSwitch) {
    layer_->SetEffectOnOff(false);
    Run({{"음성", "v1.ogg"}, {"음성", "v2.ogg"}});
    EXPECT_EQ(PlayingEffects(), std::vector<std::string>{"v2.ogg"});
    EXPECT_FALSE(Audio().effects().at(g_iVoiceIndex).loop);
    Run({{"음성끔"}});
    EXPECT_TRUE(PlayingEffects().empty());
    EXPECT_EQ(g_iVoiceIndex, 0u);

    layer_->SetVoicePlay(false);
    Run({{"음성", "v3.ogg"}});
    EXPECT_TRUE(PlayingEffects().empty());
}

// The release that ends a touch wait stops the voice line; a cancelled touch ends the wait but lets it
// speak on.
TEST_F(SoundTest, TouchEndingAWaitStopsTheVoice) {
    struct Case {
        const char* what;
        bool cancel;
        bool voiceStopped;
    };
    for (const Case& test : {Case{"released", false, true}, Case{"cancelled", true, false}}) {
        SCOPED_TRACE(test.what);
        Run({{"음성", "line.ogg"}, {"대기"}, {"변수", "after", "1"}});
        // The touch must arrive while the script is waiting, or the row would not test the end of
        // a wait.
        ASSERT_TRUE(g_bTouchEvent);
        engine_.touchBegin(100, 100);
        if (test.cancel) {
            engine_.touchCancel(100, 100);
        } else {
            engine_.touchEnd(100, 100);
        }
        Step(3);
        EXPECT_EQ(layer_->GetVariable("after"), 1);
        EXPECT_EQ(PlayingEffects().empty(), test.voiceStopped);
        EXPECT_EQ(g_iVoiceIndex == 0, test.voiceStopped);
        // Clears what the row leaves behind: "after" would already read 1 in the next row, and
        // after a cancelled touch the line is still playing.
        layer_->SetVariable("after", 0);
        layer_->StopVoiceLine();
    }
}

}  // namespace
