// The save and load screen: a game saved into slot 1 (shown "02") from play is loaded by a new process
// through the main menu's load screen, with the same script, variables and inventory; the load screen
// refuses an empty slot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/CMainMenuLayer.h"
#include "app/CMainMenuScene.h"
#include "data/CDataManager.h"
#include "data/CInventoryManager.h"
#include "data/CSceneInfoManager.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/core/WallClock.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CControlLayer.h"
#include "play/CScriptScene.h"
#include "screens/CDialogLayer.h"
#include "screens/CDialogLayer2.h"
#include "screens/CSaveLoadLayer.h"
#include "script/CScriptLayer.h"
#include "tests/support/LocalTime.h"

namespace fs = std::filesystem;

namespace {

// The pinned wall time of the save.
std::time_t SavedAt() {
    // The save test expects this moment back as the label text "2026.06.15.21:07", so the two have
    // to change together.
    return LocalTime(2026, 6, 15, 21, 7);
}

// What a loaded game is: the script the load started, the variables and the inventory, as text.
std::string PlayState(const std::string& script) {
    // Parent and child process each build this text with this same function and the parent
    // compares the two strings whole. The layout is therefore free to change, but a value left out
    // here is no longer checked. The script's name comes from the caller.
    std::ostringstream out;
    out << "script " << script << "\n";
    for (const auto& [name, value] : CScriptScene::getScriptLayer()->GetVariableList())
        out << name << "=" << value << "\n";
    out << "items";
    for (const ItemData& item : CInventoryManager::getInstance()->getItems()) out << " " << item.index;
    return out.str();
}

// A window point of row `row`'s middle (rows 100 high from y = 110 + 109 row).
float RowY(int row) {
    // Row 0 gives 160, row 1 gives 269 and row 3 gives 487, counted from the top of the window.
    return 110.0f + 109.0f * static_cast<float>(row) + 50;
}

// The destructor leaves the save directory in place, because the child process shares it with its
// parent, which still has to read loaded.txt there. Tests that run in the parent remove it
// themselves as their last step.
class SaveLoadTest : public testing::Test {
protected:
    // The process id in the default name keeps test processes that run at the same time out of
    // each other's saves. The child passes its parent's directory instead.
    explicit SaveLoadTest(fs::path save = fs::temp_directory_path() /
                                          ("lanternfly-saveload-" + std::to_string(getpid())))
        : save_(std::move(save)) {
        CMainMenuScene::applicationExit();
        CInventoryManager::freeInstance();
        // In the child the directory already exists and holds the saves; the call then leaves its
        // contents alone.
        fs::create_directories(save_);
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {LANTERNFLY_RESOURCE_DIR};
        options.writablePath = save_.string() + "/";
        engine_ = std::make_unique<lf::HeadlessEngine>(options);
        lf::pinWallTime(SavedAt());
    }
    ~SaveLoadTest() override {
        // The pinned time belongs to the process, not to this fixture, so it is released here
        // before another test can see it.
        lf::pinWallTime(std::nullopt);
        CMainMenuScene::applicationExit();
        CInventoryManager::freeInstance();
        engine_.reset();
    }

    // The main menu with its load screen open, as its load button opens it.
    CSaveLoadLayer* OpenLoadScreen() {
        CMainMenuLayer* menu = SwitchScene<CMainMenuScene>()->GetMainMenuLayer();
        engine_->step();
        menu->onClickLoad();
        engine_->step();
        return menu->GetSaveLoadLayer();
    }

    // Touches on a row that took it (each plays the row's sound).
    int SlotTouches() const {
        // Counts over everything the engine's audio has recorded, so a caller that wants the
        // touches of one phase takes the number before and after and compares.
        int n = 0;
        for (const auto& [id, effect] : engine_->audio().effects())
            n += effect.file == "fxs_saveList_touchedSlot.wav";
        return n;
    }

    fs::path save_;
    std::unique_ptr<lf::HeadlessEngine> engine_;
};

}  // namespace

TEST_F(SaveLoadTest, ASlotSavedInPlayLoadsInANewProcessWithTheSameScriptVariablesAndInventory) {
    SwitchScene<CMainMenuScene>();  // the managers and the writable copies, as at launch
    CScriptScene* scene = SwitchScene<CScriptScene>();
    scene->loadScript("Clinic");
    engine_->step(30);
    CScriptLayer* script = CScriptScene::getScriptLayer();
    // The name is not ASCII and the value is negative, so the round trip through the save file
    // covers both.
    script->SetVariable("용기", -3);
    script->SetVariable("item_01", 1);
    script->SetVariable("item_02", 1);
    script->SetVariable("item_05", 1);
    // The same items as the variables above, 1, 2 and 5. The gap after 2 would show a loader that
    // restores only a count.
    CInventoryManager::getInstance()->setItems({{1}, {2}, {5}});

    // The screen as the system menu opens it: owned by the control layer.
    auto* screen = new CSaveLoadLayer(scene->getControlLayer(), *scene);
    // The order matters to every test that builds the screen itself: it is handed over and has its
    // parent before init, and show comes last. The test never deletes it.
    screen->autorelease();
    scene->getControlLayer()->addChild(screen, 20);
    screen->init();
    screen->show(CSaveLoadLayer::kModeSave);
    EXPECT_FALSE(scene->getControlLayer()->isTouchEnabled());
    // Slots count from 0 while the player's text counts from 1, so row 1 is asked about as "[02]".
    engine_->tap(640, RowY(1));
    engine_->step();
    ASSERT_NE(screen->GetDialog(), nullptr);
    EXPECT_EQ(screen->GetSelectedSlot(), 1);
    EXPECT_EQ(screen->GetDialog()->GetMessageLabel()->getString(), "[02]저장하시겠습니까?");
    engine_->step(6);
    // The yes button's height of 250 counts from the bottom, while a tap counts from the top of
    // the 720 high window: 720 - 250 = 470.
    engine_->tap(510, 720 - 250);
    // Six frames of 1/60 s are the 0.1 s that the dialog takes to pass its answer on; checked
    // earlier, the row would still be empty.
    engine_->step(6);
    // Saved and shown at once; the screen stays open.
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->GetTitleLabel(1)->getString(), "3장 - 진료실");
    EXPECT_EQ(screen->GetDateLabel(1)->getString(), "2026.06.15.21:07");
    EXPECT_TRUE(screen->GetThumbnail(1)->isVisible());
    EXPECT_FALSE(screen->GetDateLabel(0)->isVisible());
    const std::string saved = PlayState("Clinic");

    // A new process loads it through the main menu.
    const fs::path loaded = save_ / "loaded.txt";
    // The path of the running binary is resolved here, since inside the shell /proc/self would
    // mean the shell's own process. The directory travels in the environment, and the
    // disabled-tests flag is needed because the child's test carries the DISABLED_ prefix.
    const std::string command =
        "LF_SAVELOAD_DIR='" + save_.string() + "' '" + fs::read_symlink("/proc/self/exe").string() +
        "' --gtest_also_run_disabled_tests --gtest_filter=SaveLoadChild.* >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The status from system() is a wait status, and its exit code means something only if the
    // child ended normally rather than by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(loaded);
    // An exit code of 0 alone would also come from a filter that matched no test. In that case
    // loaded.txt does not exist, the string read is empty and this comparison fails.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), saved);
    fs::remove_all(save_);
}

// The second process of the test above: loads slot 1 from the main menu and writes what it finds.
class SaveLoadChild : public SaveLoadTest {
protected:
    // getenv gives null when the variable is not set, and a path cannot be built from null, hence
    // the substitute.
    SaveLoadChild()
        : SaveLoadTest(std::getenv("LF_SAVELOAD_DIR") ? std::getenv("LF_SAVELOAD_DIR") : "/nonexistent") {}
};

// The prefix keeps an ordinary run from starting this test without a save to load; the parent
// switches it on by flag.
TEST_F(SaveLoadChild, DISABLED_LoadsSlot1FromTheMainMenu) {
    CSaveLoadLayer* screen = OpenLoadScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetMode(), CSaveLoadLayer::kModeLoad);
    EXPECT_EQ(screen->GetTitleLabel(1)->getString(), "3장 - 진료실");
    engine_->tap(640, RowY(1));
    engine_->step();
    ASSERT_NE(screen->GetDialog(), nullptr);
    EXPECT_EQ(screen->GetDialog()->GetMessageLabel()->getString(), "[02]불러오시겠습니까?");
    engine_->step(6);
    // Capturing starts before the yes, because the name of the loaded script is taken from the log
    // lines that follow it.
    lf::LogCapture log;
    engine_->tap(510, 720 - 250);
    engine_->step(7);
    ASSERT_NE(CScriptScene::getScriptLayer(), nullptr);
    const std::string prefix = "CScriptScene call loadScene() SceneName : ";
    std::string script;
    // rfind with position 0 matches only at the start of a line, and the last matching line wins.
    // With no match the name stays empty and the parent's comparison fails.
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0) script = line.substr(prefix.size());
    EXPECT_TRUE(log.contains("Load Name : Clinic"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // process exits.
    std::ofstream(save_ / "loaded.txt") << PlayState(script);
}

TEST_F(SaveLoadTest, TheLoadScreenRefusesAnEmptySlot) {
    CSaveLoadLayer* screen = OpenLoadScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    for (int row = 0; row < CSaveLoadLayer::kRowCount; ++row) {
        SCOPED_TRACE(row);
        engine_->tap(640, RowY(row));
        engine_->step(10);
        EXPECT_EQ(screen->GetDialog(), nullptr);
        EXPECT_EQ(screen->GetSelectedSlot(), -1);
        EXPECT_TRUE(screen->isTouchEnabled());
    }
    for (const auto& [id, effect] : engine_->audio().effects())
        EXPECT_NE(effect.file, "fxs_saveList_touchedSlot.wav");
    fs::remove_all(save_);
}

TEST_F(SaveLoadTest, SaveModeAsksForTheEmptyFirstRowAndNoClearsTheSelection) {
    CSaveLoadLayer* screen = OpenLoadScreen();
    ASSERT_NE(screen, nullptr);
    // Shown a second time, the open screen changes to save mode, where an empty row is a valid
    // choice.
    screen->show(CSaveLoadLayer::kModeSave);
    engine_->tap(640, RowY(0));
    engine_->step();
    ASSERT_NE(screen->GetDialog(), nullptr);
    EXPECT_EQ(screen->GetDialog()->GetMessageLabel()->getString(), "[01]저장하시겠습니까?");
    EXPECT_EQ(screen->GetSelectedSlot(), 0);
    EXPECT_EQ(screen->GetTitleLabel(0)->getColor(), (lf::Color3B{255, 255, 255}));
    // White marks the selected row and grey the others; after a no, row 0 has to be grey again as
    // well.
    EXPECT_EQ(screen->GetTitleLabel(1)->getColor(), (lf::Color3B{123, 123, 123}));
    engine_->step(6);
    engine_->tap(770, 720 - 250);
    engine_->step(7);
    EXPECT_EQ(screen->GetSelectedSlot(), -1);
    EXPECT_EQ(screen->GetTitleLabel(0)->getColor(), (lf::Color3B{123, 123, 123}));
    EXPECT_TRUE(screen->isTouchEnabled());
    fs::remove_all(save_);
}

TEST_F(SaveLoadTest, AYesThatArrivesAfterTheScreenWasShownAgainLoadsNothing) {
    SwitchScene<CMainMenuScene>();
    CScriptScene* scene = SwitchScene<CScriptScene>();
    scene->loadScript("Clinic");
    engine_->step(30);
    auto* screen = new CSaveLoadLayer(scene->getControlLayer(), *scene);
    screen->autorelease();
    scene->getControlLayer()->addChild(screen, 20);
    screen->init();
    screen->show(CSaveLoadLayer::kModeSave);
    engine_->tap(640, RowY(1));
    engine_->step(7);
    engine_->tap(510, 720 - 250);
    engine_->step(6);
    ASSERT_EQ(screen->GetTitleLabel(1)->getString(), "3장 - 진료실");

    // Slot 1 was filled by the save above, so load mode accepts the row and asks.
    screen->show(CSaveLoadLayer::kModeLoad);
    engine_->tap(640, RowY(1));
    engine_->step(7);
    ASSERT_NE(screen->GetDialog(), nullptr);
    lf::LogCapture log;
    engine_->tap(510, 720 - 250);  // yes: the answer arrives 0.1 s later
    engine_->step(2);
    screen->show(CSaveLoadLayer::kModeLoad);  // the selection goes before the answer comes
    // With the two frames before, twelve frames pass, twice the answer delay, so a late answer
    // would have arrived by now.
    engine_->step(10);
    EXPECT_EQ(screen->GetSelectedSlot(), -1);
    EXPECT_EQ(lf::Director::getInstance()->getRunningScene(), scene);
    EXPECT_FALSE(log.contains("loadScene()"));
    fs::remove_all(save_);
}

TEST_F(SaveLoadTest, ASecondTapOnYesWithinTheAnswerDelaySavesOrLoadsOnceAndAsksNothingElse) {
    // The yes button (design 510, 250) lies over row 04: a quick second tap used to land on that row,
    // whose question dropped the confirmed answer.
    const float yesY = 720 - 250;
    // Checks the premise in numbers: yesY is 470 and row 3 spans 437 to 537. If the layout moves,
    // the test stops here instead of passing without meaning.
    ASSERT_GT(yesY, RowY(3) - 50);
    ASSERT_LT(yesY, RowY(3) + 50);
    for (const int mode : {CSaveLoadLayer::kModeSave, CSaveLoadLayer::kModeLoad}) {
        SCOPED_TRACE(mode == CSaveLoadLayer::kModeSave ? "save" : "load");
        SwitchScene<CMainMenuScene>();
        CScriptScene* scene = SwitchScene<CScriptScene>();
        scene->loadScript("Clinic");
        engine_->step(30);
        CDataManager* data = CDataManager::getInstance();
        // Load mode refuses an empty row, so row 3, the one under the button, must hold a save;
        // otherwise a stray second tap would go unnoticed.
        if (mode == CSaveLoadLayer::kModeLoad) {
            ASSERT_TRUE(data->saveSlot(0));
            ASSERT_TRUE(data->saveSlot(3));
        }
        auto* screen = new CSaveLoadLayer(scene->getControlLayer(), *scene);
        screen->autorelease();
        scene->getControlLayer()->addChild(screen, 20);
        screen->init();
        screen->show(mode);
        engine_->tap(640, RowY(0));
        engine_->step(7);
        lf::LogCapture log;
        // Taken after the tap that chose row 0, so that row's own sound is already in the number.
        const int touches = SlotTouches();
        engine_->tap(510, yesY);
        engine_->step(2);
        engine_->tap(510, yesY);
        engine_->step(10);
        if (mode == CSaveLoadLayer::kModeSave) {
            EXPECT_FALSE(screen->GetDialog()->isShow())
                << screen->GetDialog()->GetMessageLabel()->getString();
            data->loadScene();
            EXPECT_TRUE(data->m_arrSceneData[0].saved);
            EXPECT_FALSE(data->m_arrSceneData[3].saved);
            EXPECT_EQ(screen->GetTitleLabel(0)->getString(), "3장 - 진료실");
        } else {
            EXPECT_NE(lf::Director::getInstance()->getRunningScene(), scene);
            EXPECT_EQ(log.count("Load Name : Clinic"), 1);
        }
        EXPECT_EQ(SlotTouches(), touches) << "a row was touched through the answer";
        // Both modes run inside one fixture, so each pass clears the managers and empties the
        // directory for the next.
        CMainMenuScene::applicationExit();
        fs::remove_all(save_);
        fs::create_directories(save_);
    }
}

TEST_F(SaveLoadTest, ASlotWhoseSceneTheStoryNoLongerHasIsNotLoadedAndSaysSo) {
    // Loading it used to give a black scene without buttons, and 0.4 s later the continue slot named
    // "None", so continue led back into the dead end.
    struct Case {
        const char* what;
        int slot;
    };
    const Case cases[] = {{"the load screen", 0}, {"continue", CDataManager::kContinueSlot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchScene<CMainMenuScene>();
        CDataManager* data = CDataManager::getInstance();
        SceneData& slot = data->m_arrSceneData[c.slot];
        slot.saved = true;
        slot.scene.name = "Gone";
        slot.scene.title = "사라진 장면";
        // A picture that exists, so the scene's name is the only thing wrong with the slot.
        slot.scene.spriteName = CSceneInfoManager::getInstance()->getSceneInfo("Clinic").spriteName;
        ASSERT_TRUE(data->saveScene());
        ASSERT_TRUE(data->saveValriable({{"progress", 9}}, c.slot));
        // The save files' names begin with a backslash, which is an ordinary character in a POSIX
        // file name and not a separator.
        auto bytes = [this](const std::string& name) {
            std::ifstream in(save_ / ("\\" + name), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        const std::string slots = bytes("SceneData.df");
        const std::string variables = bytes("ValueData_" + std::to_string(c.slot) + ".dat");

        CMainMenuLayer* menu = SwitchScene<CMainMenuScene>()->GetMainMenuLayer();
        engine_->step();
        lf::Scene* scene = lf::Director::getInstance()->getRunningScene();
        lf::LogCapture log;
        CDialogLayer2* notice = nullptr;
        if (c.slot == 0) {
            menu->onClickLoad();
            engine_->step();
            engine_->tap(640, RowY(0));
            engine_->step(7);
            engine_->tap(510, 720 - 250);
            engine_->step(7);
            notice = menu->GetSaveLoadLayer()->GetNotice();
        } else {
            menu->onClickContinue();
            engine_->step(7);
            notice = menu->GetNotice();
        }
        // One second outlasts the 0.4 s after which the continue slot would be written, so the
        // byte comparisons below would catch that write.
        engine_->advance(1.0);
        EXPECT_EQ(lf::Director::getInstance()->getRunningScene(), scene) << "play was entered";
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->GetMessageLabel()->getString(), "저장된 장면을\n찾을 수 없습니다.");
        const std::vector<std::string> warnings = log.linesAtLeast(lf::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find(c.slot == 0 ? "slot 01" : "continue slot"), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find("\"Gone\""), std::string::npos) << warnings[0];
        EXPECT_EQ(bytes("SceneData.df"), slots);
        EXPECT_EQ(bytes("ValueData_" + std::to_string(c.slot) + ".dat"), variables);

        // Confirmed, the notice gives the screen back.
        const lf::Size& size = notice->GetConfirmItem()->getContentSize();
        // The middle of the button is converted to world coordinates, which count from the bottom,
        // hence tapGL instead of tap.
        engine_->tapGL(
            notice->GetConfirmItem()->convertToWorldSpace(lf::Vec2(size.width / 2, size.height / 2)));
        engine_->step(2);
        EXPECT_FALSE(notice->isVisible());
        EXPECT_TRUE(c.slot == 0 ? menu->GetSaveLoadLayer()->isTouchEnabled() : menu->isTouchEnabled());
        CMainMenuScene::applicationExit();
        fs::remove_all(save_);
        fs::create_directories(save_);
    }
}

TEST_F(SaveLoadTest, AThumbnailNameThatLeavesTheResourcesIsRefusedAndTheRowShowsNone) {
    // A picture outside every resource root, and names from a save file that reach it.
    SwitchScene<CMainMenuScene>();
    const std::string thumbnail = CSceneInfoManager::getInstance()->getSceneInfo("Clinic").spriteName;
    const fs::path outside = save_ / "outside.png";
    // A copy of a picture that loads, so a refusal can come only from where the name leads.
    fs::copy_file(fs::path(LANTERNFLY_RESOURCE_DIR) / thumbnail, outside);
    const std::string upward = fs::relative(outside, LANTERNFLY_RESOURCE_DIR).string();
    ASSERT_EQ(upward.rfind("../", 0), 0u);
    // Row 2 is the control with a proper name. Row 0 is absolute, row 1 climbs out at once, and
    // row 3 starts with a folder name before it climbs out.
    const std::string names[] = {outside.string(), upward, thumbnail, "thumbs/../" + upward};
    CDataManager* data = CDataManager::getInstance();
    for (int row = 0; row < 4; ++row) {
        data->m_arrSceneData[row].saved = true;
        data->m_arrSceneData[row].scene.name = "Clinic";
        data->m_arrSceneData[row].scene.spriteName = names[row];
    }
    ASSERT_TRUE(data->saveScene());
    lf::LogCapture log;
    CSaveLoadLayer* screen = OpenLoadScreen();
    ASSERT_NE(screen, nullptr);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(names[row]);
        EXPECT_EQ(screen->GetThumbnail(row)->isVisible(), row == 2);
        // Checking the cache as well shows that a refused picture was not loaded and merely
        // hidden.
        EXPECT_EQ(lf::TextureCache::getInstance()->textureForKey(names[row]) != nullptr, row == 2);
        EXPECT_EQ(log.count(lf::Quote(names[row])), row == 2 ? 0 : 1) << testing::PrintToString(log.lines());
    }
    // One warning each for rows 0, 1 and 3, and nothing else at that level.
    EXPECT_EQ(log.linesAtLeast(lf::LogLevel::Warning).size(), 3u);
    fs::remove_all(save_);
}
