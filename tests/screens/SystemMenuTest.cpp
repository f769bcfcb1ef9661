// The system menu and the settings screen in a running play scene: the music the menu swaps, its
// buttons, the switches' 0.55 s halves and "Config.dat" on leaving.
#include <gtest/gtest.h>

#include "data/CConfigurationManager.h"
#include "data/CVibrationManager.h"
#include "engine/core/Sprite.h"
#include "screens/CDialogLayer.h"
#include "screens/COptionLayer.h"
#include "screens/CSaveLoadLayer.h"
#include "screens/CSystemMenuLayer.h"
#include "tests/play/PlayTestSupport.h"

namespace {

using lf_test::FileBytes;

// Drives the menu through the taps a player would make and checks the audio log, the managers and
// the stored files. Menu() asks control_ for the layer on each call, so no test keeps its own
// pointer to it.
class SystemMenuTest : public lf_test::PlayTest {
protected:
    CSystemMenuLayer* Menu() const { return control_->GetSystemMenuLayer(); }
    // Walks the whole audio log and keeps the file of the last "music-play", or an empty string if
    // there was none. A later "music-stop" is not considered, so the result is the music started
    // last, not necessarily what still sounds.
    std::string LastMusic() {
        std::string file;
        for (const lf::AudioOp& op : engine_->audio().ops())
            if (op.op == "music-play") file = op.file;
        return file;
    }
};

TEST_F(SystemMenuTest, OpeningPlaysTheMenuMusicAndClosingRestartsTheScriptsMusic) {
    Play("Music", 0.6);
    ASSERT_TRUE(control_->GetSystemMenuButton()->isVisible());
    TapOn(control_->GetSystemMenuButton());
    EXPECT_TRUE(Menu()->isVisible());
    EXPECT_EQ(LastMusic(), "bgm_menuView.ogg");
    EXPECT_TRUE(control_->IsSubScreenOpen());
    engine_->advance(0.2);
    EXPECT_FLOAT_EQ(Menu()->GetPanel()->getPositionX(), 1035);

    // Counted after the menu's own music has started, so that the tap on the close button must add
    // exactly one play. The music is checked right after the tap, the hiding of the menu only
    // after 0.2 s.
    const int plays = engine_->audio().countOps("music-play");
    TapOn(Menu()->GetCloseButton());
    EXPECT_EQ(engine_->audio().countOps("music-play"), plays + 1);
    EXPECT_EQ(LastMusic(), "theme.ogg");
    engine_->advance(0.2);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_FALSE(control_->IsSubScreenOpen());
}

TEST_F(SystemMenuTest, ClosingWithoutScriptMusicStopsTheMenuMusic) {
    Play("Act", 0.6);
    TapOn(control_->GetSystemMenuButton());
    // Taken after the menu has opened, so stops logged up to then do not count towards the one
    // that closing must add.
    const int stops = engine_->audio().countOps("music-stop");
    TapOn(Menu()->GetCloseButton());
    EXPECT_EQ(engine_->audio().countOps("music-stop"), stops + 1);
}

TEST_F(SystemMenuTest, SwitchIgnoresASecondTouchWithinItsChangeAndConfigIsWrittenOnLeaving) {
    Play("Act", 0.6);
    TapOn(control_->GetSystemMenuButton());
    TapOn(Menu()->GetConfigurationButton());
    COptionLayer* options = Menu()->GetOptionLayer();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible());
    engine_->advance(COptionLayer::kSwitchSeconds + 0.05);  // opening sets every switch
    CSoundManager* sound = CSoundManager::getInstance();
    ASSERT_TRUE(sound->isEnableBGM());

    TapOn(options->GetMusicSwitch());
    TapOn(options->GetMusicSwitch());  // within 0.55 s of the first: ignored
    engine_->advance(COptionLayer::kSwitchSeconds);
    EXPECT_FALSE(sound->isEnableBGM());
    EXPECT_FALSE(std::filesystem::exists(Stored("Config.dat"))) << "written before leaving";

    TapOn(options->GetVibrationSwitch());
    EXPECT_FALSE(CVibrationManager::getInstance()->isEnableVibration()) << "vibration changes at once";
    engine_->advance(COptionLayer::kSwitchSeconds);
    TapOn(options->GetBackButton());
    EXPECT_FALSE(options->isVisible());
    // The length 3 is needed: the text starts with a zero byte, and without a length std::string
    // would end there and compare as empty.
    EXPECT_EQ(FileBytes(Stored("Config.dat")), std::string("\0\1\0", 3));
}

TEST_F(SystemMenuTest, EffectsGoOnAtOnceAndOffAfterTheSwitchsChange) {
    Play("Act", 0.6);
    TapOn(control_->GetSystemMenuButton());
    TapOn(Menu()->GetConfigurationButton());
    COptionLayer* options = Menu()->GetOptionLayer();
    engine_->advance(COptionLayer::kSwitchSeconds + 0.05);
    CSoundManager* sound = CSoundManager::getInstance();
    TapOn(options->GetEffectSwitch());
    // Checked with no time advanced since the tap: switching off has not taken effect yet. Only
    // after kSwitchSeconds do the effects go off, while the second tap below turns them on with no
    // wait.
    EXPECT_TRUE(sound->isEnableSound());
    engine_->advance(COptionLayer::kSwitchSeconds);
    EXPECT_FALSE(sound->isEnableSound());
    TapOn(options->GetEffectSwitch());
    EXPECT_TRUE(sound->isEnableSound());
}

TEST_F(SystemMenuTest, SaveButtonOpensTheSaveScreenThatWritesTheChosenSlot) {
    Play("Act", 0.6);
    TapOn(control_->GetSystemMenuButton());
    TapOn(Menu()->GetSaveButton());
    CSaveLoadLayer* screen = Menu()->GetSaveLoadLayer();
    ASSERT_NE(screen, nullptr);
    // The same path is checked against CSaveLoadLayer::kModeSave in TopScreenTest.
    EXPECT_EQ(screen->GetMode(), 1);
    TapOn(screen->GetSlotBackground(0));
    // Gives the question time to come up before its yes item is tapped; the second wait lets the
    // answer run its course before the data is read.
    engine_->advance(0.2);
    TapOn(screen->GetDialog()->GetYesItem());
    engine_->advance(0.2);
    // The slot list is loaded again before it is checked, so the checks do not rest on what the
    // list held before the save.
    CDataManager::getInstance()->loadScene();
    EXPECT_TRUE(CDataManager::getInstance()->m_arrSceneData[0].saved);
    EXPECT_EQ(CDataManager::getInstance()->m_arrSceneData[0].scene.name, "Hall");
    // Asks only that the item's name occurs somewhere in the slot's file, not where.
    EXPECT_NE(lf_test::FileBytes(Stored("ValueData_0.dat")).find("item_06"), std::string::npos);
}

TEST_F(SystemMenuTest, MainMenuButtonStopsTheMusicAndLeavesPlay) {
    Play("Music", 0.6);
    TapOn(control_->GetSystemMenuButton());
    TapOn(Menu()->GetMainMenuButton());
    // The scene change needs a step of the engine before s_pScriptScene is cleared. The test does
    // not use control_ or Menu() after this.
    engine_->step(1);
    EXPECT_EQ(CScriptScene::s_pScriptScene, nullptr);
    EXPECT_GE(engine_->audio().countOps("music-stop"), 1);
}

}  // namespace
