// Parsing of the player's command line. Numbers are read strictly: "12x" is an error, not 12, so a
// typo in a test's command line is reported instead of silently playing something else.
#include "player/PlayerOptions.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/FileUtils.h"
#include "player/Warp.h"

namespace lf::play {

// Turns the player's command line into a PlayerOptions, or into one error message that names the
// offending argument. Two tables drive the work: one pairs flag names with bool fields, the other
// pairs option names with small readers that check a value and store it. ParsePlayerOptions walks
// the arguments through these tables, then checks combinations of options, and only at the end
// fills gaps from the defaults that DefaultPlayerOptions takes from the environment. The usage
// text is separate from the tables, so a new option needs an entry in both.
const char* const kPlayerUsage =
    "usage: lanternfly [options]\n"
    "  --resources DIR       resource root (repeatable; the first root that has a file wins;\n"
    "                        default: the bundled sample content)\n"
    "  --writable DIR        save directory (default: $XDG_DATA_HOME/lanternfly or "
    "~/.local/share/lanternfly)\n"
    "  --window WxH          window size in points (default 1280x720)\n"
    "  --headless            no window and no sound device; fixed 1/60 s per frame, as fast as possible\n"
    "  --frames N            end after N frames (required with --headless, unless --input is a\n"
    "                        recording, whose frame count is the default)\n"
    "  --start-scene NAME    start play at the script NAME (after the main menu's start-up work)\n"
    "  --start-at FILE:LINE  start play at the event on LINE of ko.xml (or the next one), its script's\n"
    "                        pictures and variables before it set at once (not with --start-scene)\n"
    "  --input FILE          timeline of inputs, one per line: F touch-begin|touch-move|touch-end|tap X Y,\n"
    "                        F back, F key NAME, F host-data V, F background, F foreground\n"
    "  --trace FILE          JSON Lines record of events, log lines, host status, audio and scenes\n"
    "  --dump-state F:FILE   write the state at the end of frame F as JSON (repeatable)\n"
    "  --screenshot F:FILE   write frame F as PNG (repeatable)\n"
    "  --dump-tree F:FILE    write the running scene's node tree at the end of frame F as JSON (repeatable)\n"
    "  --seed N              seed of the game's random numbers (default: the time; headless: 1)\n"
    "  --now T               the wall time at frame 0 in Unix seconds, advancing with the game clock\n"
    "  --author              author tools: F5 reloads ko.xml and the catalogs where the play stands and\n"
    "                        shows the linter's findings, F1 shows the script's state; errors in the\n"
    "                        story are shown and logged\n"
    "  --console             with --author: run script lines typed on standard input (vars, queue,\n"
    "                        nodes, goto SCRIPT, warp LINE, or command words such as \"변수 x 3\")\n"
    "  --record FILE         window: play on the fixed step and write every input to FILE as a timeline,\n"
    "                        its first line the command that replays it headless\n"
    "  --log-level LEVEL     the least level of the log lines on standard error: debug, info (default),\n"
    "                        warning, error or none; the trace has every line\n"
    "  --monkey SEED         headless: random touches, drags, taps on what is touchable, back keys and\n"
    "                        trips to the background, the same for the same SEED; a crash prints the\n"
    "                        seed, the frame and the input timeline that replays it\n"
    "  --version             the version of lanternfly\n"
    "Exit code: 0 normal end, 2 bad arguments, input file or output that cannot be written.\n";

// The macro has to expand to a quoted string literal, since it initialises a character pointer
// directly.
const char* const kPlayerVersion = LANTERNFLY_VERSION;

namespace {

// Succeeds only if from_chars consumes the whole text: for "12x" it stops at the x, ptr differs
// from end, and the result is false. Leading spaces and a plus sign are refused as well, and so is
// a number too large for T. The parse does not depend on the locale.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first colon, so the file name may itself contain colons: "10:a:b.json" gives frame
// 10 and file "a:b.json". The output may be partly filled when this returns false, so callers must
// drop it then.
bool ParseFrameFile(const std::string& text, FrameFile& out) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    out.file = text.substr(colon + 1);
    return ParseNumber(text.substr(0, colon), out.frame) && out.frame >= 0 && !out.file.empty();
}

// "1280x720" splits at the x into 1280 and 720, while "1280x720x2" fails because "720x2" is not
// wholly a number. The npos test must come first: npos + 1 wraps to 0, and the height would then
// be read from the start of the text.
bool ParseWindow(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 16384 &&
           height <= 16384;
}

// The engine finds files by joining a root with a name and hands back such joined paths; those are only
// found again when the root does not depend on the working directory.
bool AbsoluteDirectory(const std::string& text, std::string& out) {
    // An empty text is refused here, before it could be resolved against the working directory.
    if (text.empty()) return false;
    std::error_code error;
    // Joins a relative path to the current directory without needing it to exist, which is what
    // lets a save directory that is still missing pass. The error_code overload reports failure
    // without throwing.
    std::filesystem::path path = std::filesystem::absolute(text, error);
    if (error) return false;
    out = path.string();
    return true;
}

// A directory the player reads from or writes into: made absolute, and refused when something other
// than a directory is there (or, for resources, nothing is), rather than running without content or
// with every save failing.
const char* ExistingDirectory(const std::string& text, std::string& out, bool mayBeMissing) {
    // Returns null for an acceptable directory, else the problem as a string literal, which is the
    // form the option readers pass on. The later checks use the absolute path in out, not the text
    // as typed.
    if (!AbsoluteDirectory(text, out)) return "expected a directory";
    std::error_code error;
    // status follows symbolic links, so a link to a directory counts as one. A missing path comes
    // back as a status of its own kind instead of an exception, and the tests below sort the cases
    // from that.
    const std::filesystem::file_status status = std::filesystem::status(out, error);
    if (std::filesystem::is_directory(status)) return nullptr;
    if (!std::filesystem::exists(status)) return mayBeMissing ? nullptr : "no such directory";
    return "not a directory";
}

// Options that take a value: the name and the reader, which returns null for a good value, else what is
// wrong with it.
struct ValueOption {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they
    // store goes through options. The returned text must outlive the call, which string literals
    // do.
    const char* (*read)(const std::string& value, PlayerOptions& options);
};

// A reader's result for a value of the expected form or not.
const char* Expect(bool good, const char* form) {
    return good ? nullptr : form;
}

const ValueOption kValueOptions[] = {
    {"--resources",
     [](const std::string& v, PlayerOptions& o) {
         // Each use appends a root, so the order on the command line is kept, and with it which
         // root is searched first. The new entry stays in the list even if the value is refused,
         // but the caller then discards the whole options object.
         return ExistingDirectory(v, o.resourceRoots.emplace_back(), false);
     }},
    // A save directory that does not exist yet is made on the first save.
    {"--writable",
     [](const std::string& v, PlayerOptions& o) { return ExistingDirectory(v, o.writablePath, true); }},
    {"--window",
     [](const std::string& v, PlayerOptions& o) {
         return Expect(ParseWindow(v, o.windowWidth, o.windowHeight), "expected WIDTHxHEIGHT");
     }},
    {"--frames",
     [](const std::string& v, PlayerOptions& o) {
         // Parsed into a local first, so a refused value such as "-5" never reaches the options.
         int64_t frames = 0;
         const bool good = ParseNumber(v, frames) && frames >= 0;
         if (good) o.frames = frames;
         return Expect(good, "expected a number of frames");
     }},
    {"--start-scene",
     [](const std::string& v, PlayerOptions& o) {
         o.startScene = v;
         return Expect(!v.empty(), "expected a script name");
     }},
    {"--start-at",
     [](const std::string& v, PlayerOptions& o) {
         return Expect(ParseFileLine(v, o.startAtFile, o.startAtLine), "expected FILE:LINE, e.g. ko.xml:12");
     }},
    {"--input",
     [](const std::string& v, PlayerOptions& o) -> const char* {
         // The return type is spelled out on this lambda because its only return is nullptr; the
         // deduced type would be nullptr_t, and the lambda would not convert to the table's
         // function pointer type.
         o.inputFile = v;
         return nullptr;
     }},
    {"--trace",
     [](const std::string& v, PlayerOptions& o) -> const char* {
         o.traceFile = v;
         return nullptr;
     }},
    {"--dump-state",
     [](const std::string& v, PlayerOptions& o) {
         // Appends one request per use, so several frames can be dumped in one run.
         return Expect(ParseFrameFile(v, o.dumps.emplace_back()), "expected FRAME:FILE");
     }},
    {"--screenshot",
     [](const std::string& v, PlayerOptions& o) {
         return Expect(ParseFrameFile(v, o.screenshots.emplace_back()), "expected FRAME:FILE");
     }},
    {"--dump-tree",
     [](const std::string& v, PlayerOptions& o) {
         return Expect(ParseFrameFile(v, o.trees.emplace_back()), "expected FRAME:FILE");
     }},
    {"--seed",
     [](const std::string& v, PlayerOptions& o) {
         // emplace makes the optional hold a value and returns a reference for the parser to fill.
         // When the option is repeated, the last value replaces the earlier one.
         return Expect(ParseNumber(v, o.seed.emplace()), "expected an integer");
     }},
    {"--now",
     [](const std::string& v, PlayerOptions& o) {
         return Expect(ParseNumber(v, o.now.emplace()), "expected Unix seconds");
     }},
    {"--monkey",
     [](const std::string& v, PlayerOptions& o) {
         return Expect(ParseNumber(v, o.monkey.emplace()), "expected a seed (a non-negative integer)");
     }},
    {"--record",
     [](const std::string& v, PlayerOptions& o) {
         o.recordFile = v;
         return Expect(!v.empty(), "expected a file");
     }},
    {"--log-level",
     [](const std::string& v, PlayerOptions& o) {
         o.logLevel = LogLevelNamed(v);
         // "none" is accepted by its spelling, whatever the lookup gives for it; any other word
         // must have produced a level.
         return Expect(o.logLevel || v == "none", "expected debug, info, warning, error or none");
     }},
};

// Options that take no value.
struct FlagOption {
    const char* name;
    // A pointer to member ties the name to a field of whichever options object is being filled, so
    // adding a flag takes a table row and no parsing code.
    bool PlayerOptions::*flag;
};

const FlagOption kFlagOptions[] = {
    {"--headless", &PlayerOptions::headless},
    {"--author", &PlayerOptions::author},
    {"--console", &PlayerOptions::console},
};

}  // namespace

// The save directory comes from XDG_DATA_HOME when that is an absolute path, else from HOME, else
// it stays empty. Empty is not an error here, because --writable may still supply one.
PlayerDefaults DefaultPlayerOptions() {
    PlayerDefaults defaults;
    defaults.resourceRoots = FileUtils::bundledResourceRoots();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg != nullptr && xdg[0] == '/') {
        // With XDG_DATA_HOME set to "/data" the result is "/data/lanternfly". An unset, empty or
        // relative value falls through to HOME.
        defaults.writablePath = std::string(xdg) + "/lanternfly";
    } else if (home != nullptr && home[0] != '\0') {
        defaults.writablePath = std::string(home) + "/.local/share/lanternfly";
    }
    return defaults;
}

// Stops at the first bad argument, sets error and returns nullopt. On success error is left
// untouched, so callers should test the returned optional and not the string.
std::optional<PlayerOptions> ParsePlayerOptions(const std::vector<std::string>& args,
                                                const PlayerDefaults& defaults, std::string& error) {
    PlayerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            (arg == "--version" ? options.version : options.help) = true;
            // Returns before the remaining arguments and the combination checks, so help and
            // version work even without a save directory. A bad argument placed earlier is still
            // reported first.
            return options;
        }
        const FlagOption* flag = nullptr;
        for (const FlagOption& candidate : kFlagOptions) {
            // The whole argument has to match, so abbreviations and the "--frames=10" form end up
            // as unknown arguments.
            if (arg == candidate.name) flag = &candidate;
        }
        if (flag != nullptr) {
            options.*flag->flag = true;
            continue;
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions) {
            if (arg == candidate.name) option = &candidate;
        }
        if (option == nullptr) {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // Advancing i here keeps the loop from reading the value as an option. The next argument
        // is taken whatever it looks like, even if it starts with a dash.
        const std::string& value = args[++i];
        if (const char* problem = option->read(value, options)) {
            error = arg + " " + value + ": " + problem;
            return std::nullopt;
        }
    }
    // A recording's frame count is read with the file.
    if (options.headless && !options.frames && options.inputFile.empty()) {
        error = "--headless needs --frames N";
        return std::nullopt;
    }
    // The combination checks run after the loop because options may come in any order. A start
    // line above zero is the sign that --start-at was given.
    if (!options.startScene.empty() && options.startAtLine > 0) {
        error = "--start-scene and --start-at both say where play starts; give one";
        return std::nullopt;
    }
    if (options.console && !options.author) {
        error = "--console needs --author";
        return std::nullopt;
    }
    if (options.headless && !options.recordFile.empty()) {
        error = "--record records the window; headless runs replay a timeline with --input";
        return std::nullopt;
    }
    if (options.monkey && !options.headless) {
        error = "--monkey needs --headless";
        return std::nullopt;
    }
    // Defaults apply only when no root was given: roots from the command line replace the bundled
    // ones and are not added to them.
    if (options.resourceRoots.empty()) options.resourceRoots = defaults.resourceRoots;
    if (options.writablePath.empty()) options.writablePath = defaults.writablePath;
    // Tested after the default has been tried, so this fails only when neither --writable nor the
    // environment gave a directory.
    if (options.writablePath.empty()) {
        error = "no writable directory: HOME is not set; give --writable DIR";
        return std::nullopt;
    }
    return options;
}

}  // namespace lf::play
