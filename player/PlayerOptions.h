// The command line of the `lanternfly` player: what to play, where from, for how long, and what to
// record. Parsing is separate from running so that every option can be tested without starting a game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace lf::play {

// "F:FILE": something to write at the end of frame F.
struct FrameFile {
    int64_t frame = 0;
    std::string file;
};

struct PlayerOptions {
    std::vector<std::string> resourceRoots;  // first root that has a file wins
    std::string writablePath;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool headless = false;
    std::optional<int64_t> frames;  // run length; required headless
    std::string startScene;         // empty: start from launch
    std::string startAtFile;        // --start-at FILE:LINE: the story's script, as the user named it
    int startAtLine = 0;            // 0: no --start-at
    std::string inputFile;
    std::string traceFile;
    std::vector<FrameFile> dumps;
    std::vector<FrameFile> screenshots;
    std::vector<FrameFile> trees;    // --dump-tree
    std::optional<long> seed;        // the game's random seed; headless default 1, else the time
    std::optional<int64_t> now;      // the wall time at frame 0, Unix seconds; default the real time
    std::optional<uint64_t> monkey;  // --monkey SEED: random input, headless only
    bool author = false;             // author tools: F5 reloads the story, F1 shows the overlay
    bool console = false;            // with author: script lines from standard input while the game runs
    std::string recordFile;          // window: fixed step, and every input written there as a timeline
    // The least level of the log lines on standard error; nullopt: none. The trace gets every line.
    std::optional<LogLevel> logLevel = LogLevel::Info;
    bool help = false;
    bool version = false;  // --version: say the version and end
};

// What applies when an option is not given.
struct PlayerDefaults {
    std::vector<std::string> resourceRoots;
    std::string writablePath;  // empty when no home directory is known
};

// The bundled sample content and the user's data directory ($XDG_DATA_HOME/lanternfly or
// ~/.local/share/lanternfly).
PlayerDefaults DefaultPlayerOptions();

// Null and a one-line `error` for bad arguments.
std::optional<PlayerOptions> ParsePlayerOptions(const std::vector<std::string>& args,
                                                const PlayerDefaults& defaults, std::string& error);

extern const char* const kPlayerUsage;
// The program's version, as `--version` says it and the trace's first record carries it.
extern const char* const kPlayerVersion;

}  // namespace lf::play
