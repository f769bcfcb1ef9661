// A play-through of the demo's clinic with the `lanternfly` player, driven by demo-items-taps.txt: the
// item announcements, combining, splitting, describing and using items, the settings and a save from the
// system menu, and the hand-over to the puzzles; the save files it leaves are read back byte by byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DemoItemsPlay, ClinicUsesEveryPlayScreenAndLeavesTheSaveAndTheSettings) {
    const fs::path dir = fs::temp_directory_path() / ("lanternfly-demo-items-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl", save = dir / "save";
    const std::string command =
        std::string(PLAYER_EXECUTABLE) + " --headless --frames 3600 --start-scene Clinic" + " --resources '" +
        std::string(LANTERNFLY_RESOURCE_DIR) + "' --writable '" + save.string() + "' --input '" +
        (fs::path(CONTENT_FIXTURES) / "demo-items-taps.txt").string() + "' --trace '" + trace.string() +
        "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string lines = Bytes(trace);
    const std::string config = Bytes(save / "\\Config.dat"), scenes = Bytes(save / "\\SceneData.df");
    const std::string slot0 = Bytes(save / "\\ValueData_0.dat");
    fs::remove_all(dir);

    for (const char* expected : {
             R"("words":["함수호출","callItemGetting"])",  // the drawer's and the cabinet's finds
             R"("text":"Mixed Item : 5")",                 // torch and batteries
             R"("text":"Division Item : 7")",              // the photo out of its frame
             R"("text":"onClickUse Item Index : 5")",      // the lit torch in use
             R"("words":["변수","selectedItem","0"])",  // read by its light with the photo held: torch away
             R"("file":"bgm_menuView.ogg")",            // the system menu's music
             R"("words":["함수호출","callSafeDial"])",  // the clinic hands over to the puzzles
         })
        EXPECT_NE(lines.find(expected), std::string::npos) << expected;
    EXPECT_EQ(lines.find("CallFunC Not Found"), std::string::npos);
    EXPECT_EQ(config, std::string("\1\1\0", 3)) << "music, effects on; vibration switched off";
    // The save from the system menu: slot 1 of the six holds the clinic, with the items as variables.
    const auto first = scenes.find("<Scene>"), second = scenes.find("<Scene>", first + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string slot = scenes.substr(first, second - first);
    EXPECT_NE(slot.find("<Save>1</Save>"), std::string::npos) << slot;
    EXPECT_NE(slot.find("<Name>Clinic</Name>"), std::string::npos) << slot;
    EXPECT_NE(slot0.find("item_05"), std::string::npos);
}

}  // namespace
