// The whole game killed while it saves: a child process plays the demo story and saves through every
// saving path the game has (one row each in kSaveActions), and is killed with SIGKILL at random moments.
// After each kill every slot reads back whole (a state some save wrote, all of it) or is reported
// damaged by its reader, and the game starts again on the same directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "app/CMainMenuScene.h"
#include "data/CDataManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CScriptScene.h"
#include "script/CScriptLayer.h"

namespace {

namespace fs = std::filesystem;
using Variables = std::map<std::string, std::int32_t>;

constexpr int kSlots = 6;  // five save-screen slots and the continue slot

// The saving the game does today; a new saving path (the control layer's autosave, the save screen's
// taps) is one more row.
struct SaveAction {
    const char* what;
    std::function<void(CDataManager&, std::mt19937&)> save;
};
const SaveAction kSaveActions[] = {
    {"a save-screen slot",
     [](CDataManager& data, std::mt19937& random) { data.saveSlot(int(random() % 5)); }},
    {"the continue slot", [](CDataManager& data, std::mt19937&) { data.updateContinueSlot(); }},
};

// Marks the running script's variables so that a slot read back can be checked whole: a serial, a
// value derived from it, and how many variables there are.
void MarkVariables(CScriptLayer& script, int serial) {
    script.SetVariable("kill_serial", serial);
    script.SetVariable("kill_check", int(std::uint32_t(serial) * 2654435761u % 1000003u));
    script.SetVariable("kill_count", 0);
    script.SetVariable("kill_count", int(script.GetVariableList().size()));
}

// A slot's variables as a save wrote them: unmarked (never saved by the child), or marked and whole.
bool Whole(const Variables& slot) {
    auto serial = slot.find("kill_serial");
    if (serial == slot.end()) return !slot.count("kill_check") && !slot.count("kill_count");
    auto check = slot.find("kill_check");
    auto count = slot.find("kill_count");
    return check != slot.end() && count != slot.end() &&
           check->second == int(std::uint32_t(serial->second) * 2654435761u % 1000003u) &&
           count->second == int(slot.size());
}

// The child: the game from the main menu's start-up into play, saving at random frames for ever.
[[noreturn]] void PlayAndSave(const fs::path& saves, unsigned seed, int ready) {
    lf::HeadlessEngine::Options options;
    options.resourceRoots = {LANTERNFLY_RESOURCE_DIR};
    options.writablePath = saves.string() + "/";
    lf::HeadlessEngine engine(options);
    SwitchScene<CMainMenuScene>();
    SwitchScene<CScriptScene>()->loadScript("Game_First");
    engine.step(2);
    std::mt19937 random(seed);
    for (int serial = 1;; ++serial) {
        engine.step(int(random() % 3));
        if (CScriptLayer* script = CScriptScene::getScriptLayer()) MarkVariables(*script, serial);
        kSaveActions[random() % std::size(kSaveActions)].save(*CDataManager::getInstance(), random);
        if (ready >= 0) {
            (void)!::write(ready, "x", 1);
            ::close(ready);
            ready = -1;
        }
    }
}

TEST(KillWhileSaving, EverySlotReadsWholeOrDamagedAndTheGameStartsAgain) {
    // Memory-backed when there is one: the kills should land in every step of a save, not mostly in
    // waits for the disk.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path saves = base / ("lanternfly-kill-" + std::to_string(getpid()));
    fs::remove_all(saves);
    fs::create_directories(saves);
    // The parent only reads: the file helpers, without an engine (the child makes its own).
    lf::FileUtils::getInstance()->setResourceRoots({LANTERNFLY_RESOURCE_DIR});
    lf::FileUtils::getInstance()->setWritablePath(saves.string() + "/");
    auto restarts = [&] {
        const std::string command = std::string(PLAYER_EXECUTABLE) + " --headless --frames 120 --writable '" +
                                    saves.string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };

    std::mt19937 random(20261224);
    int damaged = 0;
    int marked = 0;  // slots read back holding a state the child saved
    constexpr int kKills = 300;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            PlayAndSave(saves, unsigned(kill), ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool saving = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (saving) ::usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(saving) << "the child ended before it saved";

        CDataManager::freeInstance();  // read as a fresh start does
        CDataManager* data = CDataManager::getInstance();
        for (int slot = 0; slot < kSlots; ++slot) {
            lf::LogCapture log;
            const Variables variables = data->loadValriable(slot);
            if (log.contains("damaged")) {
                ++damaged;
                continue;
            }
            marked += variables.count("kill_serial") != 0;
            EXPECT_TRUE(Whole(variables))
                << "slot " << slot << " is torn: " << variables.size() << " variables";
        }
        lf::LogCapture log;
        if (!data->loadScene()) {
            EXPECT_TRUE(log.contains("damaged")) << "SceneData.df neither loads nor is damaged";
        }
        if (kill % 50 == 49) {
            EXPECT_TRUE(restarts());
        }
    }
    EXPECT_TRUE(restarts());
    // Saves replace their files whole, so nothing should even be damaged.
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(marked, kKills);
    CDataManager::freeInstance();
    lf::FileUtils::getInstance()->reset();
    fs::remove_all(saves);
}

}  // namespace
