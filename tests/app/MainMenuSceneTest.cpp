// The main menu scene's start-up on the headless engine: the first launch copies the eight save files
// and starts with every setting on, a later entry re-reads the settings and keeps the existing files,
// the catalogs load on every entry, and applicationExit frees every manager except the inventory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/CMainMenuLayer.h"
#include "app/CMainMenuScene.h"
#include "data/CConfigurationManager.h"
#include "data/CDataManager.h"
#include "data/CInventoryManager.h"
#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "data/CSoundManager.h"
#include "data/CVibrationManager.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before the caller goes on. Binary mode and the string's own length let NUL bytes through, which
// the settings file needs.
void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the whole file without newline translation. A file that cannot be opened gives an empty
// string, so a missing copy differs from its non-empty resource.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log counts of 8 in the tests stand for one line per name here; a change to this list changes
// them too.
const char* const kSaveFiles[] = {"SceneData.df",    "ValueData_0.dat", "ValueData_1.dat", "ValueData_2.dat",
                                  "ValueData_3.dat", "ValueData_4.dat", "ValueData_5.dat", "Config.dat"};

class MainMenuSceneTest : public testing::Test {
protected:
    // gtest builds a new fixture for every test, so this runs before each one. The resource files
    // are written before the engine that is pointed at them is created.
    MainMenuSceneTest() {
        // Start from a fresh installation: no manager left over from an earlier test's main menu.
        CMainMenuScene::applicationExit();
        // applicationExit leaves the inventory alive, so it has to be freed separately.
        CInventoryManager::freeInstance();
        // The process id keeps test processes running at the same time out of each other's
        // directory; the removal below clears what an earlier process with the same id left.
        root_ = fs::temp_directory_path() / ("lanternfly-mainmenu-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "resources");
        fs::create_directories(root_ / "writable");
        // Each file's content includes its own name, so a copy stored under the wrong name would
        // show.
        for (const char* file : kSaveFiles) Put(root_ / "resources" / file, std::string("resource ") + file);
        // Must follow the loop, which also writes Config.dat. The explicit length 3 matters:
        // without it the string would end at the leading NUL and be empty.
        Put(root_ / "resources" / "Config.dat", std::string("\x00\x01\x00", 3));  // music and vibration off
        Put(root_ / "resources" / "ItemInfo.xml",
            "<ItemInfo><Item><Name>열쇠</Name><Index>3</Index></Item></ItemInfo>");
        Put(root_ / "resources" / "SceneInfo.xml", "<SceneInfo><Scene><Name>Hall</Name></Scene></SceneInfo>");
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {(root_ / "resources").string()};
        options.writablePath = (root_ / "writable").string() + "/";
        engine_ = std::make_unique<lf::HeadlessEngine>(options);
    }
    // Managers go first, while the engine still exists, and the directory goes last, once the
    // engine is gone.
    ~MainMenuSceneTest() override {
        CMainMenuScene::applicationExit();
        CInventoryManager::freeInstance();
        engine_.reset();
        fs::remove_all(root_);
    }

    // On POSIX a backslash is an ordinary character, so "Config.dat" is expected as a file named
    // "\Config.dat" directly inside the writable directory.
    fs::path Stored(const std::string& name) const { return root_ / "writable" / ("\\" + name); }

    fs::path root_;
    std::unique_ptr<lf::HeadlessEngine> engine_;
};

}  // namespace

TEST_F(MainMenuSceneTest, TheFirstLaunchCopiesTheSaveFilesAndStartsWithEverythingOn) {
    lf::LogCapture log;
    CMainMenuScene* scene = SwitchScene<CMainMenuScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetName(), "MainMenu");
    EXPECT_EQ(log.count("MainMenuScene init()"), 1);
    for (const char* file : kSaveFiles) {
        EXPECT_EQ(Bytes(Stored(file)), Bytes(root_ / "resources" / file)) << file;
    }
    EXPECT_EQ(log.count("Write Copy"), 8);
    // The settings were read before the copy existed.
    EXPECT_TRUE(CSoundManager::getInstance()->isEnableBGM());
    EXPECT_TRUE(CSoundManager::getInstance()->isEnableSound());
    EXPECT_TRUE(CVibrationManager::getInstance()->isEnableVibration());
    EXPECT_EQ(CItemInfoManager::getInstance()->getItemInfoListData().size(), 1u);
    EXPECT_EQ(CSceneInfoManager::getInstance()->getSceneInfoListData().size(), 1u);
    // Its only layer is the main menu.
    ASSERT_EQ(scene->getChildren().size(), 1u);
    ASSERT_EQ(scene->GetLayerList().size(), 1u);
    EXPECT_EQ(scene->GetLayerList()[0], scene->GetMainMenuLayer());
    EXPECT_EQ(scene->GetMainMenuLayer()->GetName(), "MainMenu");
    EXPECT_EQ(scene->GetMainMenuLayer()->getZOrder(), 2);
    EXPECT_TRUE(scene->GetMainMenuLayer()->isVisible());
}

TEST_F(MainMenuSceneTest, ALaterEntryReReadsTheSettingsAndKeepsTheWrittenFiles) {
    SwitchScene<CMainMenuScene>();
    // Both sides now differ from the first copy, so keeping the stored file, copying again and
    // restoring the old content can be told apart.
    Put(Stored("ValueData_5.dat"), "progress of the player");
    Put(root_ / "resources" / "ValueData_5.dat", "changed resource");

    // Captured only after the first entry, so its "Write Copy" lines stay out and the eight
    // counted lines belong to the second.
    lf::LogCapture log;
    SwitchScene<CMainMenuScene>();
    engine_->step();
    EXPECT_EQ(Bytes(Stored("ValueData_5.dat")), "progress of the player");
    EXPECT_EQ(log.count("Write Exist"), 8);
    // These three follow the stored bytes 0, 1, 0: music off, sound on, vibration off.
    EXPECT_FALSE(CSoundManager::getInstance()->isEnableBGM());
    EXPECT_TRUE(CSoundManager::getInstance()->isEnableSound());
    EXPECT_FALSE(CVibrationManager::getInstance()->isEnableVibration());
    // The catalogs appended a second time; lookups are unchanged.
    EXPECT_EQ(CItemInfoManager::getInstance()->getItemInfoListData().size(), 2u);
    EXPECT_EQ(CInventoryManager::getInstance()->getItemInfo({3}).name, "열쇠");
}

TEST_F(MainMenuSceneTest, LeavingTheGameFreesTheManagersButNotTheInventory) {
    SwitchScene<CMainMenuScene>();
    CInventoryManager::getInstance()->setItems({{3}, {4}});
    // Changed in memory and never saved, so a new manager has no file to get this title from.
    CDataManager::getInstance()->m_arrSceneData[0].scene.title = "in memory only";
    CMainMenuScene::applicationExit();
    // The managers are fetched again after the exit, since a pointer taken earlier would refer to
    // a freed object.
    EXPECT_TRUE(CItemInfoManager::getInstance()->getItemInfoListData().empty());
    EXPECT_TRUE(CSceneInfoManager::getInstance()->getSceneInfoListData().empty());
    EXPECT_NE(CDataManager::getInstance()->m_arrSceneData[0].scene.title, "in memory only");
    EXPECT_FALSE(CSoundManager::getInstance()->isEnableBGM());  // a new instance starts switched off
    EXPECT_EQ(CInventoryManager::getInstance()->getItems().size(), 2u);
}
