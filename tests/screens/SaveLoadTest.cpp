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
#include "data/CInventoryManager.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/WallClock.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CControlLayer.h"
#include "play/CScriptScene.h"
#include "screens/CDialogLayer.h"
#include "screens/CSaveLoadLayer.h"
#include "script/CScriptLayer.h"
#include "tests/support/LocalTime.h"

namespace fs = std::filesystem;

namespace {

// The pinned wall time of the save.
std::time_t SavedAt() {
    return LocalTime(2026, 6, 15, 21, 7);
}

// What a loaded game is: the script the load started, the variables and the inventory, as text.
std::string PlayState(const std::string& script) {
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
    return 110.0f + 109.0f * static_cast<float>(row) + 50;
}

class SaveLoadTest : public testing::Test {
protected:
    explicit SaveLoadTest(fs::path save = fs::temp_directory_path() /
                                          ("lanternfly-saveload-" + std::to_string(getpid())))
        : save_(std::move(save)) {
        CMainMenuScene::applicationExit();
        CInventoryManager::freeInstance();
        fs::create_directories(save_);
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {LANTERNFLY_RESOURCE_DIR};
        options.writablePath = save_.string() + "/";
        engine_ = std::make_unique<lf::HeadlessEngine>(options);
        lf::pinWallTime(SavedAt());
    }
    ~SaveLoadTest() override {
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
    script->SetVariable("용기", -3);
    script->SetVariable("item_01", 1);
    script->SetVariable("item_02", 1);
    script->SetVariable("item_05", 1);
    CInventoryManager::getInstance()->setItems({{1}, {2}, {5}});

    // The screen as the system menu opens it: owned by the control layer.
    auto* screen = new CSaveLoadLayer(scene->getControlLayer(), *scene);
    screen->autorelease();
    scene->getControlLayer()->addChild(screen, 20);
    screen->init();
    screen->show(CSaveLoadLayer::kModeSave);
    EXPECT_FALSE(scene->getControlLayer()->isTouchEnabled());
    engine_->tap(640, RowY(1));
    engine_->step();
    ASSERT_NE(screen->GetDialog(), nullptr);
    EXPECT_EQ(screen->GetSelectedSlot(), 1);
    EXPECT_EQ(screen->GetDialog()->GetMessageLabel()->getString(), "[02]저장하시겠습니까?");
    engine_->step(6);
    engine_->tap(510, 720 - 250);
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
    const std::string command =
        "LF_SAVELOAD_DIR='" + save_.string() + "' '" + fs::read_symlink("/proc/self/exe").string() +
        "' --gtest_also_run_disabled_tests --gtest_filter=SaveLoadChild.* >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(loaded);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), saved);
    fs::remove_all(save_);
}

// The second process of the test above: loads slot 1 from the main menu and writes what it finds.
class SaveLoadChild : public SaveLoadTest {
protected:
    SaveLoadChild()
        : SaveLoadTest(std::getenv("LF_SAVELOAD_DIR") ? std::getenv("LF_SAVELOAD_DIR") : "/nonexistent") {}
};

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
    lf::LogCapture log;
    engine_->tap(510, 720 - 250);
    engine_->step(7);
    ASSERT_NE(CScriptScene::getScriptLayer(), nullptr);
    const std::string prefix = "CScriptScene call loadScene() SceneName : ";
    std::string script;
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0) script = line.substr(prefix.size());
    EXPECT_TRUE(log.contains("Load Name : Clinic"));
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
    screen->show(CSaveLoadLayer::kModeSave);
    engine_->tap(640, RowY(0));
    engine_->step();
    ASSERT_NE(screen->GetDialog(), nullptr);
    EXPECT_EQ(screen->GetDialog()->GetMessageLabel()->getString(), "[01]저장하시겠습니까?");
    EXPECT_EQ(screen->GetSelectedSlot(), 0);
    EXPECT_EQ(screen->GetTitleLabel(0)->getColor(), (lf::Color3B{255, 255, 255}));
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

    screen->show(CSaveLoadLayer::kModeLoad);
    engine_->tap(640, RowY(1));
    engine_->step(7);
    ASSERT_NE(screen->GetDialog(), nullptr);
    lf::LogCapture log;
    engine_->tap(510, 720 - 250);  // yes: the answer arrives 0.1 s later
    engine_->step(2);
    screen->show(CSaveLoadLayer::kModeLoad);  // the selection goes before the answer comes
    engine_->step(10);
    EXPECT_EQ(screen->GetSelectedSlot(), -1);
    EXPECT_EQ(lf::Director::getInstance()->getRunningScene(), scene);
    EXPECT_FALSE(log.contains("loadScene()"));
    fs::remove_all(save_);
}
