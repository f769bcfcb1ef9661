// lanternfly-first-saves: writes the save files a fresh installation copies into its writable directory
// on the first start ("SceneData.df" with six empty slots, "ValueData_0.dat" to "ValueData_5.dat" with no
// variables, "Config.dat" with every setting on), through the game's own data manager so that their
// format is the one the game reads. Exit code 0: written, 1: a file failed, 2: bad usage.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "data/CDataManager.h"
#include "engine/core/FileUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lanternfly-first-saves --out DIR\n"
    "Writes SceneData.df, ValueData_0.dat ... ValueData_5.dat and Config.dat for a first start into DIR.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path out = argv[2];
    // The manager writes into the writable directory under "<dir>\<name>"; it writes into a scratch
    // folder and the files are moved out under their plain names.
    const fs::path stage = out / ".first-saves";
    std::error_code ec;
    fs::remove_all(stage, ec);
    fs::create_directories(stage, ec);
    if (ec) {
        std::cerr << "lanternfly-first-saves: cannot create " << stage << ": " << ec.message() << "\n";
        return 1;
    }
    lf::FileUtils::getInstance()->setWritablePath(stage.string());

    CDataManager* data = CDataManager::getInstance();
    for (SceneData& slot : data->m_arrSceneData) {
        slot = SceneData{};
        slot.scene.name = "없음";
        slot.scene.spriteName = ".png";
    }
    bool ok = data->saveScene();
    std::vector<std::string> names = {"SceneData.df"};
    for (int slot = 0; slot < CDataManager::kSlotCount; ++slot) {
        ok = data->saveValriable({}, slot) && ok;
        names.push_back("ValueData_" + std::to_string(slot) + ".dat");
    }
    ok = data->saveConfiguration(ConfigFlag{}) && ok;
    names.push_back("Config.dat");
    CDataManager::freeInstance();

    for (const std::string& name : names) {
        fs::rename(stage / ("\\" + name), out / name, ec);
        if (ec) {
            std::cerr << "lanternfly-first-saves: " << name << " was not written: " << ec.message() << "\n";
            ok = false;
        }
    }
    fs::remove_all(stage, ec);
    return ok ? 0 : 1;
}
