// A play-through of the demo's clinic with the `lanternfly` player, driven by demo-items-taps.txt (and
// by the same with the back key for its close and back buttons): the item announcements, combining,
// splitting, describing and using items, the settings and a save from the system menu, and the hand-over
// to the puzzles; the save files it leaves are read back byte by byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/TableRow.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// demo-items-taps.txt, with the back key where it presses a close or back button (the description's
// closing touch, the settings' and the save screen's back buttons, the system menu's close button).
std::string WithTheBackKey(const std::string& taps) {
    std::istringstream in(taps);
    std::string out, line;
    while (std::getline(in, line)) {
        const bool closes = line.ends_with("# close description") || line.ends_with("# settings back") ||
                            line.ends_with("# save back") || line.ends_with("# close menu");
        out += closes ? line.substr(0, line.find(' ')) + " back" : line;
        out += '\n';
    }
    return out;
}

TEST(DemoItemsPlay, ClinicUsesEveryPlayScreenAndLeavesTheSaveAndTheSettings) {
    const std::string taps = Bytes(fs::path(CONTENT_FIXTURES) / "demo-items-taps.txt");
    const struct {
        const char* label;
        std::string timeline;
    } cases[] = {{"taps", taps}, {"the back key for every close and back button", WithTheBackKey(taps)}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        ASSERT_NE(cases[i].timeline.find(i == 0 ? "tap 100 50" : " back"), std::string::npos);
        const fs::path dir =
            fs::temp_directory_path() / ("lanternfly-demo-items-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path trace = dir / "trace.jsonl", save = dir / "save", input = dir / "input.txt";
        std::ofstream(input) << cases[i].timeline;
        const std::string command =
            std::string(PLAYER_EXECUTABLE) + " --headless --frames 3600 --start-scene Clinic" +
            " --resources '" + std::string(LANTERNFLY_RESOURCE_DIR) + "' --writable '" + save.string() +
            "' --input '" + input.string() + "' --trace '" + trace.string() + "' >/dev/null 2>&1";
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
                 R"("words":["변수","selectedItem","0"])",     // read by its light with the photo held: torch
                                                               // away
                 R"("file":"bgm_menuView.ogg")",               // the system menu's music
                 R"("words":["함수호출","callSafeDial"])",     // the clinic hands over to the puzzles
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
}

}  // namespace
