// --record: a session played in the desktop window (under Xvfb, clicked by xdotool) is written as an
// input timeline that replays headless to the same state dump. Skipped where Xvfb or xdotool is absent.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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

// An X server of its own on a display it picks itself; stopped with the test.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients, and then the line's end in a write of
        // its own: the pipe stays open until that end has come, or the server's second write fails and
        // it stops.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        for (char c; poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(Record, AWindowSessionReplaysHeadlessToTheSameState) {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (tools/install-deps.sh)";
    // Servers starting at the same moment can pick the same display number; the loser tries again.
    std::optional<Xvfb> server;
    for (int attempt = 0; attempt < 5 && (!server || server->display().empty()); ++attempt) server.emplace();
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";

    const fs::path dir = fs::temp_directory_path() / ("lanternfly-record-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string player = PLAYER_EXECUTABLE;
    const std::string common = " --start-scene Game_First --dump-state 299:";
    const std::string env = "DISPLAY=" + server->display() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ";

    // The window plays 300 frames while xdotool clicks the spot that ends the demo's touch waits.
    const std::string window = env + player + common + (dir / "window.json").string() + " --frames 300" +
                               " --writable " + (dir / "w1").string() + " --record " +
                               (dir / "rec.txt").string() + " 2>" + (dir / "window.err").string();
    const pid_t windowRun = fork();
    if (windowRun == 0) {
        execl("/bin/sh", "sh", "-c", window.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(windowRun, 0);
    const std::string clicks = "DISPLAY=" + server->display() +
                               " xdotool search --sync --name Lanternfly mousemove --window %1 640 60"
                               " sleep 0.4 click 1 sleep 0.6 click 1 sleep 0.6 click 1 sleep 0.6 click 1"
                               " >/dev/null 2>&1";
    EXPECT_EQ(std::system(clicks.c_str()), 0);
    // The window run ends by itself after its frames.
    int status = 0;
    ASSERT_EQ(waitpid(windowRun, &status, 0), windowRun);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir / "window.err");

    const std::string recording = ReadText(dir / "rec.txt");
    EXPECT_NE(recording.find(" touch-begin 640 60\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("# 300 frames"), std::string::npos) << recording;

    const std::string replay = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + player + " --headless" +
                               common + (dir / "headless.json").string() + " --frames 300 --writable " +
                               (dir / "w2").string() + " --input " + (dir / "rec.txt").string() +
                               " 2>/dev/null";
    ASSERT_EQ(std::system(replay.c_str()), 0);
    const std::string windowDump = ReadText(dir / "window.json");
    ASSERT_FALSE(windowDump.empty()) << ReadText(dir / "window.err");
    EXPECT_EQ(ReadText(dir / "headless.json"), windowDump);

    // The command the recording names replays it as it stands, its frame count from its last line; only
    // the save directory is another, so that the replay starts from the saves the window started from.
    const std::string header = recording.substr(0, recording.find('\n'));
    const std::size_t replayAt = header.find("; replay: ");
    ASSERT_NE(replayAt, std::string::npos) << header;
    const std::string named = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                              header.substr(replayAt + 10) + " --writable " + (dir / "w3").string() +
                              " --dump-state 299:" + (dir / "named.json").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(named.c_str()), 0) << named;
    EXPECT_EQ(ReadText(dir / "named.json"), windowDump) << named;
    fs::remove_all(dir);
}

}  // namespace
