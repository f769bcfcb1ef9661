// --record: a session played in the desktop window (under Xvfb, clicked by xdotool) is written as an
// input timeline that replays headless to the same state dump. Skipped where Xvfb or xdotool is absent.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "player/InputRecorder.h"
#include "tests/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The frame of the last `action` line of a recording ("57 touch-end 640 60"), and how many there are.
std::pair<int64_t, int> LastOf(const std::string& recording, const std::string& action) {
    std::istringstream lines(recording);
    int64_t last = -1;
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int64_t frame = 0;
        std::string word;
        if (words >> frame >> word && word == action) {
            last = frame;
            ++count;
        }
    }
    return {last, count};
}

TEST(Record, AWindowSessionReplaysHeadlessToTheSameState) {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (tools/install-deps.sh)";
    const lf_test::Xvfb server("1280x720x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    const fs::path dir = fs::temp_directory_path() / ("lanternfly-record-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string player = PLAYER_EXECUTABLE;
    const fs::path rec = dir / "rec.txt";
    // The state every second of play; the window's dumps are compared with the replays' of the same
    // frames.
    constexpr int64_t kMostFrames = 36000, kDumpEvery = 60;
    auto dumps = [&](const std::string& run, int64_t below) {
        std::string options;
        for (int64_t f = kDumpEvery - 1; f < below; f += kDumpEvery)
            options +=
                " --dump-state " + std::to_string(f) + ":" + (dir / (run + std::to_string(f))).string();
        return options;
    };

    // The window plays (for at most 10 minutes of game time) until the test closes it: SIGTERM, which SDL
    // turns into a closed window, once xdotool's four clicks on the spot that ends the demo's touch waits
    // are recorded and the state after them is dumped. How fast the machine runs either changes only the
    // frames the clicks land in, which the recording holds.
    const std::string window = "exec env DISPLAY=" + server.display() +
                               " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " + player +
                               " --start-scene Game_First --frames " + std::to_string(kMostFrames) +
                               " --writable " + (dir / "w1").string() + " --record " + rec.string() +
                               dumps("window-", kMostFrames) + " 2>" + (dir / "window.err").string();
    const pid_t windowRun = fork();
    if (windowRun == 0) {
        execl("/bin/sh", "sh", "-c", window.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(windowRun, 0);
    const std::string clicks = "DISPLAY=" + server.display() +
                               " xdotool search --sync --name Lanternfly mousemove --window %1 640 60"
                               " sleep 0.4 click 1 sleep 0.6 click 1 sleep 0.6 click 1 sleep 0.6 click 1"
                               " >/dev/null 2>&1";
    EXPECT_EQ(std::system(clicks.c_str()), 0);
    // Waits until `done` holds or the window run has ended (a minute at most, so that a fault fails the
    // test instead of hanging it).
    int status = 0;
    bool ended = false;
    auto waitFor = [&](const auto& done) {
        for (int i = 0; i < 6000 && !done() && !ended; ++i) {
            ended = waitpid(windowRun, &status, WNOHANG) == windowRun;
            if (!ended) usleep(10000);
        }
        return done();
    };
    int64_t lastClick = -1;
    int clicked = 0;
    EXPECT_TRUE(waitFor([&] {
        std::tie(lastClick, clicked) = LastOf(ReadText(rec), "touch-end");
        return clicked == 4;
    })) << ReadText(rec);
    const int64_t after = (std::max<int64_t>(lastClick, 0) / kDumpEvery + 1) * kDumpEvery - 1;
    const fs::path afterClicks = dir / ("window-" + std::to_string(after));
    EXPECT_TRUE(waitFor([&] { return fs::exists(afterClicks); })) << afterClicks;
    if (!ended) {
        kill(windowRun, SIGTERM);
        ASSERT_EQ(waitpid(windowRun, &status, 0), windowRun);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir / "window.err");

    const std::string recording = ReadText(rec);
    EXPECT_NE(recording.find(" touch-begin 640 60\n"), std::string::npos) << recording;
    const int64_t frames = lf::play::RecordedFrames(recording).value_or(0);
    ASSERT_GT(frames, after) << recording;

    const std::string replay = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + player +
                               " --headless --start-scene Game_First --frames " + std::to_string(frames) +
                               " --writable " + (dir / "w2").string() + " --input " + rec.string() +
                               dumps("headless-", frames) + " 2>/dev/null";
    ASSERT_EQ(std::system(replay.c_str()), 0);

    // The command the recording names replays it as it stands, its frame count from its last line; only
    // the save directory is another, so that the replay starts from the saves the window started from.
    const std::string header = recording.substr(0, recording.find('\n'));
    const std::size_t replayAt = header.find("; replay: ");
    ASSERT_NE(replayAt, std::string::npos) << header;
    const std::string named = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                              header.substr(replayAt + 10) + " --writable " + (dir / "w3").string() +
                              dumps("named-", frames) + " 2>/dev/null";
    ASSERT_EQ(std::system(named.c_str()), 0) << named;

    for (int64_t f = kDumpEvery - 1; f < frames; f += kDumpEvery) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const std::string windowDump = ReadText(dir / ("window-" + std::to_string(f)));
        ASSERT_FALSE(windowDump.empty()) << ReadText(dir / "window.err");
        EXPECT_EQ(ReadText(dir / ("headless-" + std::to_string(f))), windowDump);
        EXPECT_EQ(ReadText(dir / ("named-" + std::to_string(f))), windowDump) << named;
    }
    fs::remove_all(dir);
}

}  // namespace
