// Play-throughs with the `lanternfly` player on a fresh save directory: the demo story from "Game_First"
// to its own return to the title, driven by the taps in demo-taps.txt, and the run command's way from
// launch through the title, the menu and a new game into the story.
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

// A warning or an error means a callback, picture, sound, font, catalog or save the story needs is
// missing or damaged, or the engine could not do what the story asked: a play-through has none.
bool IsComplaint(const std::string& line) {
    static const std::regex complaint(R"re("type":"log",.*"level":"(warning|error)"\}$)re");
    return std::regex_search(line, complaint);
}

// The trace of a headless run of `frames` frames with `options` and the input `input`.
std::vector<std::string> Play(const std::string& options, int frames, const fs::path& input) {
    fs::path dir = fs::temp_directory_path() / ("lanternfly-demo-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path trace = dir / "trace.jsonl";
    std::string command = std::string(PLAYER_EXECUTABLE) + " --headless --frames " + std::to_string(frames) +
                          " " + options + " --resources '" + kResources.string() + "' --writable '" +
                          (dir / "save").string() + "' --input '" + input.string() + "' --trace '" +
                          trace.string() + "' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    std::vector<std::string> lines = ReadLines(trace);
    fs::remove_all(dir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return lines;
}

TEST(DemoPlay, RunsFromGameFirstToTheMainMenuWithEveryFileAndCallbackThere) {
    std::vector<std::string> lines =
        Play("--start-scene Game_First", 7600, fs::path(CONTENT_FIXTURES) / "demo-taps.txt");
    const std::regex audioFile(R"re("type":"audio".*"file":"([^"]+)")re");
    const std::regex event(R"re(^\{"frame":(\d+),"type":"event","words":\["([^"]*)")re");
    std::set<std::string> commandsRun;
    int timerSet = -1, timerScript = -1;  // frames: the stairs' timer is set; its script starts
    std::set<std::string> hostStatus;
    int playScene = -1, backToMenu = -1;
    bool menuCalled = false;
    int menuCalledAt = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[i];
        std::smatch match;
        EXPECT_FALSE(IsComplaint(line)) << line;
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
        // The story's own host codes; the main menu it returns to (directly or after the credits) posts
        // its own from its callback on.
        if ((line.find(R"(["함수호출","callMainMenu"])") != std::string::npos ||
             line.find(R"(["함수호출","callGameOver"])") != std::string::npos) &&
            !menuCalled) {
            menuCalled = true;
            menuCalledAt = i;
        }
        if (line.find(R"("type":"host")") != std::string::npos && playScene >= 0 && !menuCalled) {
            const std::size_t start = line.find(R"("status":)") + 9;
            hostStatus.insert(line.substr(start, line.find('}', start) - start));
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
    // The ending returns to the title: its music plays again and it asks the host for the day's notice.
    bool titleMusic = false, notification = false;
    ASSERT_GE(menuCalledAt, 0);
    for (int i = menuCalledAt; i < static_cast<int>(lines.size()); ++i) {
        titleMusic |= lines[i].find(R"("op":"music-play","file":"bgm_titleView.ogg")") != std::string::npos;
        notification |= lines[i].find(R"("type":"host","status":1101)") != std::string::npos;
    }
    EXPECT_TRUE(titleMusic);
    EXPECT_TRUE(notification);
}

// The run command's headless way (tools/run-game-input.txt): launch, the title, the host's answer, a
// touch, the menu, new game and yes, the story's first script.
TEST(DemoPlay, RunsFromLaunchThroughTheTitleAndANewGameIntoTheStory) {
    std::vector<std::string> lines = Play("", 700, RUN_GAME_INPUT);
    std::vector<std::string> flow;  // scenes, host codes and the story's first event, with their frames
    for (const std::string& line : lines) {
        EXPECT_FALSE(IsComplaint(line)) << line;
        const bool event = line.find(R"("type":"event")") != std::string::npos;
        if (line.find(R"("type":"scene")") != std::string::npos ||
            line.find(R"("type":"host")") != std::string::npos || event) {
            flow.push_back(line.substr(0, line.size() - 1));
            if (event) break;
        }
    }
    const std::vector<std::string> expected = {
        R"({"frame":-1,"type":"scene","name":"Start")",
        R"({"frame":119,"type":"scene","name":"Logo")",
        // The title: touch off for the notification (1112), asked 0.05 s later, answered at 250.
        R"({"frame":239,"type":"host","status":1112)",
        R"({"frame":239,"type":"scene","name":"MainMenu")",
        R"({"frame":242,"type":"host","status":1101)",
        R"({"frame":250,"type":"host","status":1112)",
        // Touched at 420: the menu arrives and shows the advertisement 1.2 s later.
        R"({"frame":491,"type":"host","status":1111)",
        R"({"frame":491,"type":"host","status":1114)",
        // New game at 560: the question takes the touch; yes at 590: 0.1 s later the touch given back
        // with the answer, the advertisement hidden and the touch off.
        R"({"frame":561,"type":"host","status":1112)",
        R"({"frame":596,"type":"host","status":1112)",
        R"({"frame":596,"type":"host","status":1112)",
        R"({"frame":596,"type":"host","status":1112)",
        R"({"frame":596,"type":"scene","name":"ScriptScene")",
        R"({"frame":597,"type":"event","words":["북마크","Game_First"])",
    };
    EXPECT_EQ(flow, expected);
}

}  // namespace
