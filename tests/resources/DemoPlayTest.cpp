// A play-through of the demo story with the `lanternfly` player: from "Game_First" to the story's own
// return to the main menu, driven by the taps in demo-taps.txt, on a fresh save directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "script/ScriptCommands.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = LANTERNFLY_RESOURCE_DIR;

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DemoPlay, RunsFromGameFirstToTheMainMenuWithEveryFileAndCallbackThere) {
    fs::path dir = fs::temp_directory_path() / ("lanternfly-demo-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path trace = dir / "trace.jsonl";
    std::string command = std::string(PLAYER_EXECUTABLE) +
                          " --headless --frames 6000 --start-scene Game_First" + " --resources '" +
                          kResources.string() + "' --writable '" + (dir / "save").string() + "' --input '" +
                          (fs::path(CONTENT_FIXTURES) / "demo-taps.txt").string() + "' --trace '" +
                          trace.string() + "' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> lines = ReadLines(trace);
    fs::remove_all(dir);

    // A warning or an error means a callback, picture, sound, font, catalog or save the story needs is
    // missing or damaged, or the engine could not do what the story asked: the play-through has none.
    const std::regex complaint(R"re("type":"log","level":"(warning|error)")re");
    const std::regex audioFile(R"re("type":"audio".*"file":"([^"]+)")re");
    const std::regex event(R"re(^\{"frame":(\d+),"type":"event","words":\["([^"]*)")re");
    std::set<std::string> commandsRun;
    int timerSet = -1, timerScript = -1;  // frames: the stairs' timer is set; its script starts
    std::set<std::string> hostStatus;
    int playScene = -1, backToMenu = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[i];
        std::smatch match;
        EXPECT_FALSE(std::regex_search(line, complaint)) << line;
        if (std::regex_search(line, match, audioFile)) {
            EXPECT_TRUE(fs::is_regular_file(kResources / match[1].str())) << line;
        }
        if (std::regex_search(line, match, event)) {
            commandsRun.insert(match[2].str());
            if (line.find(R"(["스크립트타이머","Stairs_Dark","4"])") != std::string::npos)
                timerSet = std::stoi(match[1]);
            if (line.find(R"(["DCG","hold_lamp"])") != std::string::npos && timerSet >= 0 && timerScript < 0)
                timerScript = std::stoi(match[1]);
        }
        if (line.find(R"("type":"host")") != std::string::npos) {
            hostStatus.insert(line.substr(line.find(R"("status":)") + 9, 3));
        }
        if (line.find(R"("type":"scene","name":"ScriptScene")") != std::string::npos && playScene < 0)
            playScene = i;
        if (line.find(R"("type":"scene","name":"MainMenu")") != std::string::npos && playScene >= 0 &&
            backToMenu < 0)
            backToMenu = i;
    }
    ASSERT_GE(playScene, 0);
    EXPECT_GT(backToMenu, playScene) << "the story did not reach its end within the run";
    // The taps take every branch that a command word needs: each one ran at least once.
    for (const ScriptCommandInfo& command : ScriptCommandTable())
        EXPECT_TRUE(commandsRun.count(std::string(command.word))) << "never ran: " << command.word;
    // Nobody touches the lamp, so the timer abandons that choice 4 s (240 frames) after it was set.
    ASSERT_GE(timerSet, 0);
    EXPECT_NEAR(timerScript - timerSet, 240, 3);
    // The vibrations of the corridor's fright and of the happy ending went to the host.
    EXPECT_EQ(hostStatus, (std::set<std::string>{"501", "502", "503"}));
}

}  // namespace
