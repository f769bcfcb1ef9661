// The play scene's heads-up layer on the headless engine: the 0.4 s tick that writes the continue slot
// and decides the buttons, the item in use, and the touch hand-over that pauses the script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "tests/play/PlayTestSupport.h"

namespace {

using lf_test::FileBytes;
using lf_test::Inode;

// Runs fixture scripts in a live play scene and checks what the heads-up layer does as engine time
// passes. Each test loads a script through the PlayTest fixture, advances the engine by a chosen
// time, then reads the outcome from the save files, the log, the buttons and item sprites, or the
// script's variables. The layer notices changes by polling on its tick, so a test that changes a
// variable or the bookmark must advance past a tick before checking. Bookmark, event list and data
// manager are global, which is why tests that loop over cases reset them by hand.
class ControlLayerTest : public lf_test::PlayTest {};

TEST_F(ControlLayerTest, TickWritesTheContinueSlotWithinATickAndNothingWhileNothingChanges) {
    Play("Act", 0.1);
    const auto values = Stored("ValueData_5.dat");
    const auto scenes = Stored("SceneData.df");
    // With the 0.1 s already played this reaches 0.5 s, past the first 0.4 s tick.
    engine_->advance(CControlLayer::kTickSeconds);
    ASSERT_TRUE(std::filesystem::exists(values));
    EXPECT_NE(FileBytes(values).find("item_03"), std::string::npos);
    CDataManager::getInstance()->loadScene();
    EXPECT_EQ(CDataManager::getInstance()->m_arrSceneData[5].scene.name, "Hall");

    const ino_t valuesFile = Inode(values), scenesFile = Inode(scenes);
    // Five tick lengths pass here, so an unchanged inode means that several ticks came and wrote
    // nothing.
    engine_->advance(2.0);
    EXPECT_EQ(Inode(values), valuesFile) << "rewritten although no variable changed";
    EXPECT_EQ(Inode(scenes), scenesFile) << "rewritten although the scene did not change";

    layer_->SetVariable("item_07", 1);
    // The extra frame is slack for a tick that falls just after the full interval.
    engine_->advance(CControlLayer::kTickSeconds + engine_->frameInterval());
    EXPECT_NE(Inode(values), valuesFile);
    EXPECT_NE(FileBytes(values).find("item_07"), std::string::npos);
    EXPECT_EQ(Inode(scenes), scenesFile) << "the summary changes only with the scene";
}

TEST_F(ControlLayerTest, TheFirstTicksOfPlayNeverReplaceASlotFileTheGameCouldNotRead) {
    // A player's five saved slots in a file the game could not read at start: cut short, or a pipe
    // standing in for one it may not open. The first tick used to write six empty slots over it.
    std::string slots = "<SceneSave>";
    for (int slot = 0; slot < 6; ++slot)
        slots += "<Scene><Save>1</Save><Time>1750000000</Time><Title>3장</Title><Name>Clinic</Name></Scene>";
    slots += "</SceneSave>";
    // The last 20 bytes are "</Scene>" (8) and "</SceneSave>" (12), so all six entries keep their
    // text but the sixth and the root are never closed.
    const std::string damaged = slots.substr(0, slots.size() - 20);
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "cut short");
        // The second pass needs the path free, because mkfifo fails on a name that exists.
        std::filesystem::remove(Stored("SceneData.df"));
        std::filesystem::remove(Stored("SceneData.df.damaged"));
        // Drops the slots held in memory, so the next getInstance() starts afresh as at program
        // start.
        CDataManager::freeInstance();
        if (pipe) {
            ASSERT_EQ(mkfifo(Stored("SceneData.df").c_str(), 0600), 0);
        } else {
            std::ofstream(Stored("SceneData.df"), std::ios::binary) << damaged;
        }
        ASSERT_FALSE(CDataManager::getInstance()->loadScene());
        // Capturing starts after the failed load, so that load's own messages stay out of the
        // counts below.
        lf::LogCapture log;
        Play("Act", 3 * CControlLayer::kTickSeconds);
        g_strBookMark = "CellarAct_1";  // another scene: the summary is written again
        engine_->advance(3 * CControlLayer::kTickSeconds);
        // One warning in all (beside the slot file's own error line at each failed write).
        std::vector<std::string> warnings;
        for (const std::string& line : log.linesAtLeast(lf::LogLevel::Warning))
            if (line.find("Not Save FullPath") == std::string::npos) warnings.push_back(line);
        EXPECT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        // The pipe refuses both summaries, one for each of the two scenes, yet the player is
        // warned only once. The cut file is set aside first, so its writes succeed.
        EXPECT_EQ(log.count("Not Save FullPath"), pipe ? 2 : 0);
        if (pipe) {
            EXPECT_TRUE(std::filesystem::is_fifo(Stored("SceneData.df")));
            EXPECT_EQ(log.count("SceneData.df not saved"), 1);
        } else {
            EXPECT_EQ(FileBytes(Stored("SceneData.df.damaged")), damaged);
            ASSERT_TRUE(CDataManager::getInstance()->loadScene());
            EXPECT_EQ(CDataManager::getInstance()->m_arrSceneData[5].scene.name, "Cellar");
        }
        EXPECT_EQ(CDataManager::getInstance()->loadValriable(5).count("item_03"), 1u)
            << "the variables are saved";
    }
}

TEST_F(ControlLayerTest, ButtonsShowOnlyAtActBookmarksWhileTheScriptWaitsForThePlayer) {
    const struct {
        const char* label;
        const char* script;
        bool shown;
    } rows[] = {{"Act_ bookmark, choice wait", "Act", true},
                {"no Act_ in the bookmark", "NoAct", false},
                {"Act_ bookmark, touch wait", "ActTalk", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The rows share one scene, so events and a wait left by the previous row would carry over
        // into this one.
        g_listEventList.clear();
        g_bTouchMenu = false;
        Play(row.script, 0.5);
        EXPECT_EQ(control_->GetInventoryButton()->isVisible(), row.shown);
        EXPECT_EQ(control_->GetSystemMenuButton()->isVisible(), row.shown);
        EXPECT_EQ(static_cast<lf::Menu*>(control_->GetInventoryButton()->getParent())->isTouchEnabled(),
                  row.shown);
    }
}

TEST_F(ControlLayerTest, ScriptSettingSelectedItemToZeroPutsTheItemAwayWithinATick) {
    Play("Act", 0.5);
    // Set before the item is shown: a tick that found 0 here would put the item away again.
    layer_->SetVariable("selectedItem", 3);
    control_->showItem("item_003.png");
    engine_->advance(1.0);
    ASSERT_TRUE(control_->GetItemSprite()->isVisible());
    layer_->SetVariable("selectedItem", 0);
    engine_->advance(CControlLayer::kTickSeconds + engine_->frameInterval());
    EXPECT_FALSE(control_->GetItemSprite()->isVisible());
    EXPECT_FALSE(control_->GetItemCloseSprite()->isVisible());
    EXPECT_FALSE(control_->IsItemShown());
}

TEST_F(ControlLayerTest, TakingTouchPausesTheScriptAndGivingItBackResumesIt) {
    scene_->loadScript("Walk");
    control_->setTouchEnabled(false);
    // Touch was taken before the first frame ran, so no event of the script can have set x yet.
    engine_->advance(1.0);
    EXPECT_EQ(layer_->GetVariable("x"), 0) << "the script ran while paused";
    EXPECT_TRUE(control_->IsSubScreenOpen());
    control_->setTouchEnabled(true);
    engine_->advance(0.1);
    EXPECT_EQ(layer_->GetVariable("x"), 5);
    EXPECT_FALSE(control_->IsSubScreenOpen());
}

}  // namespace
