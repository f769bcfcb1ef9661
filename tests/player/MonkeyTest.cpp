// The monkey: the same seed gives the same input, that input written as a timeline reads back as the
// same actions, a run outlives the game ending itself, and a run stopped by a fatal signal prints the
// timeline that replays it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/InputTimeline.h"
#include "player/Monkey.h"

namespace {

namespace fs = std::filesystem;
using lf::play::InputAction;
using lf::play::Monkey;

std::vector<InputAction> Play(Monkey& monkey, int frames, const std::vector<lf::Rect>& boxes) {
    std::vector<InputAction> all;
    for (int frame = 0; frame < frames; ++frame) {
        for (const InputAction& action : monkey.actionsFor(frame, [&] { return boxes; }))
            all.push_back(action);
    }
    return all;
}

TEST(Monkey, SameSeedSameActionsAndItsTimelineReadsBackAsThem) {
    const std::vector<lf::Rect> boxes = {lf::Rect(100, 200, 50, 40), lf::Rect(1200, 650, 200, 200)};
    Monkey first(42, lf::Size(1280, 720)), second(42, lf::Size(1280, 720)), other(43, lf::Size(1280, 720));
    const std::vector<InputAction> actions = Play(first, 20000, boxes);
    Play(second, 20000, boxes);
    Play(other, 20000, boxes);
    EXPECT_EQ(first.timeline(), second.timeline());
    EXPECT_NE(first.timeline(), other.timeline());

    std::string error;
    auto parsed = lf::play::ParseInputTimeline(first.timeline(), error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->size(), actions.size());
    int kinds[8] = {};
    int down = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const InputAction& a = actions[i];
        EXPECT_EQ((*parsed)[i].frame, a.frame) << i;
        EXPECT_EQ((*parsed)[i].kind, a.kind) << i;
        EXPECT_EQ((*parsed)[i].x, a.x) << i;
        EXPECT_EQ((*parsed)[i].y, a.y) << i;
        EXPECT_TRUE(a.x >= 0 && a.x < 1280 && a.y >= 0 && a.y < 720) << i;
        ++kinds[static_cast<int>(a.kind)];
        // One finger: every touch ends before the next begins.
        if (a.kind == InputAction::Kind::TouchBegin) down++;
        if (a.kind == InputAction::Kind::TouchEnd) down--;
        EXPECT_TRUE(down == 0 || down == 1) << i;
    }
    for (InputAction::Kind kind : {InputAction::Kind::TouchBegin, InputAction::Kind::TouchMove,
                                   InputAction::Kind::Back, InputAction::Kind::Background}) {
        EXPECT_GT(kinds[static_cast<int>(kind)], 10) << static_cast<int>(kind);
    }
    EXPECT_EQ(kinds[static_cast<int>(InputAction::Kind::Background)],
              kinds[static_cast<int>(InputAction::Kind::Foreground)] +
                  (first.timeline().ends_with("background\n")));
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Monkey, ACrashPrintsTheTimelineThatReplaysTheRunThroughExitsAndRelaunches) {
    const fs::path dir = fs::temp_directory_path() / ("lanternfly-monkey-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string player = std::string(PLAYER_EXECUTABLE) +
                               " --headless --now 1700000000 --start-scene Game_First --resources '" +
                               SAMPLE_RESOURCES + "'";
    // `args` then `after`: shell words for the player, and what the shell does while it runs.
    auto run = [&](const std::string& name, const std::string& args, const std::string& after = "") {
        fs::remove_all(dir / "save");  // one save directory for all: its path is in the trace
        const std::string command = "( " + player + " --writable '" + (dir / "save").string() + "' " + args +
                                    " 2>'" + (dir / (name + ".err")).string() + "' >/dev/null" + after + " )";
        return std::system(command.c_str());
    };
    constexpr int kFrames = 3000;
    const struct {
        int seed;
        bool exits;  // its taps find the main menu's exit before those frames
    } kCases[] = {{6, false}, {1, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const std::string seed = std::to_string(c.seed);
        const std::string last = (dir / "last.json").string();
        ASSERT_EQ(run("monkey", "--monkey " + seed + " --frames " + std::to_string(kFrames) + " --trace '" +
                                    (dir / "monkey.jsonl").string() + "' --dump-state " +
                                    std::to_string(kFrames - 1) + ":'" + last + "'"),
                  0);
        // The run lasts its frames even where the game ended itself.
        EXPECT_TRUE(fs::exists(last)) << ReadText(dir / "monkey.err").substr(0, 2000);
        // The same monkey, stopped by a fault long after those frames.
        // (Its state dump of a later frame says when it is past them.)
        const std::string past = (dir / "past.json").string();
        fs::remove(past);
        run("crash",
            "--monkey " + seed + " --frames 1000000000 --dump-state " + std::to_string(kFrames + 10) + ":'" +
                past + "'",
            " & pid=$!; while [ ! -s '" + past +
                "' ] && kill -0 $pid 2>/dev/null; do sleep 0.05; done; kill -SEGV $pid; "
                "wait $pid");
        const std::string report = ReadText(dir / "crash.err");
        const std::string head = "lanternfly: monkey seed " + seed + " found a fault at frame ";
        const std::size_t start = report.find(head);
        ASSERT_NE(start, std::string::npos) << report.substr(0, 2000);
        const std::size_t body = report.find('\n', start) + 1;
        const std::size_t end = report.find("lanternfly: end of the monkey's input timeline", body);
        ASSERT_NE(end, std::string::npos);
        ASSERT_GT(std::stoll(report.substr(start + head.size())), kFrames);
        // Its lines up to the frames replayed.
        std::istringstream lines(report.substr(body, end - body));
        std::ofstream timeline(dir / "timeline.txt");
        bool relaunched = false;
        for (std::string line; std::getline(lines, line) && std::stoll(line) < kFrames;) {
            timeline << line << "\n";
            relaunched = relaunched || line.ends_with(" relaunch");
        }
        timeline.close();
        EXPECT_EQ(relaunched, c.exits);

        ASSERT_EQ(run("replay", "--frames " + std::to_string(kFrames) + " --input '" +
                                    (dir / "timeline.txt").string() + "' --trace '" +
                                    (dir / "replay.jsonl").string() + "'"),
                  0);
        const std::string played = ReadText(dir / "monkey.jsonl");
        EXPECT_GT(std::count(played.begin(), played.end(), '\n'), 10);
        // A relaunch goes through the start scene again.
        EXPECT_EQ(played.find(R"("type":"scene","name":"Start")") != std::string::npos, c.exits);
        const std::string replayed = ReadText(dir / "replay.jsonl");
        const auto [differ, _] =
            std::mismatch(played.begin(), played.end(), replayed.begin(), replayed.end());
        EXPECT_TRUE(played == replayed) << "the replay differs from byte " << (differ - played.begin())
                                        << ": " << played.substr(std::size_t(differ - played.begin()), 200);
    }
    fs::remove_all(dir);
}

}  // namespace
