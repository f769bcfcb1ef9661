// The player's command line, input timeline and JSON output, checked without running a game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "player/InputRecorder.h"
#include "player/InputTimeline.h"
#include "player/JsonWriter.h"
#include "player/PlayerOptions.h"
#include "tests/support/TableRow.h"

namespace {

using lf::play::InputAction;
using lf::play::ParseInputTimeline;
using lf::play::ParsePlayerOptions;
using lf::play::PlayerDefaults;
using lf::play::TimelineLine;

// Gives text and argument lists to the player's parsers and compares the result, or the error,
// with what is expected. The option and timeline parsers report failure in the same way: the
// result tests false and the reason is in the string passed in. The recorder is checked by round
// trips: its lines go back through the timeline parser, and its replay command goes through a real
// shell and then the option parser. Tables trace each row by index and content, so a failure names
// its case. These defaults supply the directories wherever a test gives none.
const PlayerDefaults kDefaults{{"/bundled", "/source/resources"}, "/home/u/.local/share/lanternfly"};

// Options that may be repeated are given twice here, to show that their values collect in the
// order given.
TEST(PlayerOptions, ReadsEveryOption) {
    std::string error;
    auto options = ParsePlayerOptions({"--resources", ".",
                                       "--resources", "/",
                                       "--writable",  "w",
                                       "--window",    "1920x1080",
                                       "--headless",  "--frames",
                                       "600",         "--start-scene",
                                       "Act_1",       "--input",
                                       "in.txt",      "--trace",
                                       "t.jsonl",     "--dump-state",
                                       "10:d.json",   "--dump-state",
                                       "20:e.json",   "--screenshot",
                                       "5:s.png",     "--seed",
                                       "-42",         "--now",
                                       "1700000000",  "--log-level",
                                       "warning"},
                                      kDefaults, error);
    ASSERT_TRUE(options) << error;
    // Directories are taken from the working directory once, so later lookups do not depend on it.
    const std::filesystem::path here = std::filesystem::current_path();
    // Joining "." to the working directory keeps the dot, so the expected root ends in "/." and is
    // not normalized. A path that is already absolute stays as it was given.
    EXPECT_EQ(options->resourceRoots, (std::vector<std::string>{(here / ".").string(), "/"}));
    // A save directory may not exist yet: the first save makes it.
    EXPECT_EQ(options->writablePath, (here / "w").string());
    EXPECT_EQ(options->windowWidth, 1920);
    EXPECT_EQ(options->windowHeight, 1080);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 600);
    EXPECT_EQ(options->startScene, "Act_1");
    EXPECT_EQ(options->inputFile, "in.txt");
    EXPECT_EQ(options->traceFile, "t.jsonl");
    // Asserted rather than expected, because the next lines index into the list.
    ASSERT_EQ(options->dumps.size(), 2u);
    EXPECT_EQ(options->dumps[1].frame, 20);
    EXPECT_EQ(options->dumps[1].file, "e.json");
    ASSERT_EQ(options->screenshots.size(), 1u);
    EXPECT_EQ(options->screenshots[0].frame, 5);
    // A value may begin with a dash: the word after --seed is taken as its value, not as another
    // option.
    EXPECT_EQ(options->seed, -42);
    EXPECT_EQ(options->now, 1700000000);
    EXPECT_EQ(options->logLevel, lf::LogLevel::Warning);
    // "none" is accepted and leaves the level without a value, which differs from leaving the
    // option out: that gives Info.
    EXPECT_EQ(ParsePlayerOptions({"--log-level", "none"}, kDefaults, error)->logLevel, std::nullopt);
}

// --console is accepted because --author is there, and --record because --headless is not. The
// rejection table below holds the opposite of both.
TEST(PlayerOptions, ReadsTheAuthorOptions) {
    std::string error;
    auto options = ParsePlayerOptions({"--author", "--console", "--record", "session.txt"}, kDefaults, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->author);
    EXPECT_TRUE(options->console);
    EXPECT_EQ(options->recordFile, "session.txt");
    EXPECT_FALSE(options->headless);
}

TEST(PlayerOptions, DefaultsApplyWhenNotGiven) {
    std::string error;
    auto options = ParsePlayerOptions({}, kDefaults, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->resourceRoots, kDefaults.resourceRoots);
    EXPECT_EQ(options->writablePath, kDefaults.writablePath);
    EXPECT_EQ(options->windowWidth, 1280);
    EXPECT_EQ(options->windowHeight, 720);
    EXPECT_FALSE(options->headless);
    // These three stay empty instead of getting a default at parsing, so later code can still tell
    // an absent option from a given one. A missing seed, for example, means 1 in a headless run
    // but the wall time in a window.
    EXPECT_FALSE(options->frames);
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->now);
    EXPECT_EQ(options->logLevel, lf::LogLevel::Info);
}

TEST(PlayerOptions, RejectsBadArgumentsWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The rows include the edges of what is accepted: a window width of 0 and a line number of 0
    // are refused, and so is a number with letters after it, as in 10x or 12a.
    const Case cases[] = {
        {{"--headless"}, "--headless needs --frames N"},
        {{"--frames", "10x"}, "--frames 10x: expected a number of frames"},
        {{"--frames", "-1"}, "expected a number of frames"},
        {{"--window", "1280"}, "expected WIDTHxHEIGHT"},
        {{"--window", "0x720"}, "expected WIDTHxHEIGHT"},
        {{"--dump-state", "file.json"}, "expected FRAME:FILE"},
        {{"--screenshot", "3:"}, "expected FRAME:FILE"},
        {{"--trace"}, "--trace needs a value"},
        {{"--seed", "1.5"}, "--seed 1.5: expected an integer"},
        {{"--now", "today"}, "--now today: expected Unix seconds"},
        {{"--log-level", "Debug"}, "--log-level Debug: expected debug, info, warning, error or none"},
        {{"--console"}, "--console needs --author"},
        {{"--headless", "--frames", "5", "--record", "r.txt"}, "--record records the window"},
        {{"--resources", "/nonexistent"}, "--resources /nonexistent: no such directory"},
        {{"--resources", "/dev/null"}, "--resources /dev/null: not a directory"},
        {{"--writable", "/dev/null"}, "--writable /dev/null: not a directory"},
        {{"--bogus"}, "unknown argument --bogus"},
        {{"story.xml"}, "unknown argument story.xml"},
        {{"--start-at", "ko.xml"}, "--start-at ko.xml: expected FILE:LINE"},
        {{"--start-at", "ko.xml:0"}, "expected FILE:LINE"},
        {{"--start-at", ":12"}, "expected FILE:LINE"},
        {{"--start-at", "ko.xml:12a"}, "expected FILE:LINE"},
        {{"--start-scene", "Hall", "--start-at", "ko.xml:3"}, "both say where play starts; give one"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.args));
        std::string error;
        EXPECT_FALSE(ParsePlayerOptions(c.args, kDefaults, error));
        // A fragment is enough to match, since the message may begin with the option and its
        // value: "--frames -1" is checked only for "expected a number of frames".
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The program prints this error as a single line, so the parser must not put a line break
        // in it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    // With no default save directory and none on the command line, parsing fails, and the message
    // has to name the option that would supply one.
    EXPECT_FALSE(ParsePlayerOptions({}, PlayerDefaults{{"/r"}, ""}, error));
    EXPECT_NE(error.find("--writable"), std::string::npos) << error;
}

TEST(PlayerOptions, StartAtTakesTheFileAndLineOfAPastedFindingOrCoverageLine) {
    struct Case {
        const char* value;
        const char* file;
        int line;
    } cases[] = {
        {"ko.xml:12", "ko.xml", 12},
        {"/home/me/story/ko.xml:37: never played: 대기", "/home/me/story/ko.xml", 37},
        {"story/ko.xml:5:", "story/ko.xml", 5},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.value));
        std::string error;
        auto options = ParsePlayerOptions({"--start-at", c.value}, kDefaults, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->startAtFile, c.file);
        EXPECT_EQ(options->startAtLine, c.line);
    }
}

TEST(InputTimeline, SortsByFrameKeepsFileOrderAndSplitsTaps) {
    std::string error;
    auto actions = ParseInputTimeline(
        "# a comment line\n"
        "10 tap 640 360   # the door\n"
        "\n"
        "3 touch-begin 1.5 2\n"
        "11 back\n"
        "11 host-data -7\n"
        "0 background\n"
        "2 foreground\n"
        "3 touch-move 4 5\n"
        "4 touch-end 4 5\n"
        "11 key f5\n"
        "12 key left  shift\n"
        "13 relaunch\n",
        error);
    ASSERT_TRUE(actions) << error;
    using K = InputAction::Kind;
    struct Want {
        int64_t frame;
        K kind;
        int line;
    };
    const Want want[] = {{0, K::Background, 7}, {2, K::Foreground, 8}, {3, K::TouchBegin, 4},
                         {3, K::TouchMove, 9},  {4, K::TouchEnd, 10},  {10, K::TouchBegin, 2},
                         {11, K::TouchEnd, 2},  {11, K::Back, 5},      {11, K::HostData, 6},
                         {11, K::Key, 11},      {12, K::Key, 12},      {13, K::Relaunch, 13}};
    ASSERT_EQ(actions->size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ((*actions)[i].frame, want[i].frame) << i;
        EXPECT_EQ((*actions)[i].kind, want[i].kind) << i;
        EXPECT_EQ((*actions)[i].line, want[i].line) << i;
    }
    EXPECT_FLOAT_EQ((*actions)[2].x, 1.5f);
    // Index 6 is the end made from the tap; it carries the tap's own point.
    EXPECT_FLOAT_EQ((*actions)[6].x, 640.0f);
    EXPECT_FLOAT_EQ((*actions)[6].y, 360.0f);
    // The operand of host-data goes into value, not into the coordinates.
    EXPECT_EQ((*actions)[8].value, -7);
    EXPECT_EQ((*actions)[9].key, "F5");  // SDL's own spelling of the name
    // The words of a key name are joined by one space however many stood between them; the input
    // has two.
    EXPECT_EQ((*actions)[10].key, "Left Shift");
}

TEST(InputTimeline, MalformedLinesNameTheirLine) {
    // The highest frame accepted is one below the 64-bit maximum. A tap at frame N also needs
    // frame N + 1 for its end, and for 9223372036854775807 that sum would overflow.
    const std::pair<const char*, const char*> cases[] = {
        {"1 back\nx tap 1 2\n", "2: \"x\" is not a frame number"},
        {"-1 back\n", "1: \"-1\" is not a frame number"},
        {"5\n", "1: no action after the frame number"},
        {"5 tapp 1 2\n", "1: unknown action \"tapp\""},
        {"5 tap 1\n", "1: \"tap\" takes 2 value(s), got 1"},
        {"5 back now\n", "1: \"back\" takes 0 value(s), got 1"},
        {"\n\n5 touch-end 1 y\n", "3: \"1 y\" is not a point X Y"},
        {"5 host-data 99999999999\n", "1: \"99999999999\" is not a 32-bit integer"},
        {"9223372036854775807 tap 640 360\n",
         "1: \"9223372036854775807\" is out of range: frames are 0 to 9223372036854775806"},
        {"1 back\n99999999999999999999 back\n",
         "2: \"99999999999999999999\" is out of range: frames are 0 to 9223372036854775806"},
        {"5 key\n", "1: \"key\" takes 1 value(s), got 0"},
        {"5 key Hyperdrive\n", "1: \"Hyperdrive\" is not a key name"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [text, message] = cases[i];
        SCOPED_TRACE(RowLabel(i, text));
        std::string error;
        EXPECT_FALSE(ParseInputTimeline(text, error));
        // The whole message is compared here. It starts with the line number alone; the program
        // puts the file's name before it when it reports the error.
        EXPECT_EQ(error, message);
    }
}

TEST(InputRecorder, RecordedLinesReadBackAsTheInputsTheyRecord) {
    using Input = lf::TouchDispatcher::Input;
    // TimelineLine returns its line without a line break, so the caller adds one.
    const std::string text = TimelineLine(3, Input::Began, {640.5f, 60}, "") + "\n" +
                             TimelineLine(3, Input::Ended, {641, 61.25f}, "") + "\n" +
                             TimelineLine(7, Input::Key, {}, "F5") + "\n" +
                             TimelineLine(9, Input::Back, {}, "") + "\n" +
                             TimelineLine(9, Input::Cancelled, {1, 2}, "") + "\n";
    std::string error;
    auto actions = ParseInputTimeline(text, error);
    ASSERT_TRUE(actions) << error << "\n" << text;
    ASSERT_EQ(actions->size(), 4u) << "a cancel is written as a comment";
    using Kind = lf::play::InputAction::Kind;
    EXPECT_EQ((*actions)[0].kind, Kind::TouchBegin);
    // This comparison is exact, with no tolerance: the coordinate must come back from its text
    // form unchanged.
    EXPECT_EQ((*actions)[0].x, 640.5f);
    EXPECT_EQ((*actions)[1].kind, Kind::TouchEnd);
    EXPECT_EQ((*actions)[1].frame, 3);
    EXPECT_EQ((*actions)[1].y, 61.25f);
    EXPECT_EQ((*actions)[2].key, "F5");
    EXPECT_EQ((*actions)[3].kind, Kind::Back);
}

TEST(InputTimeline, AByteOrderMarkBeforeTheFirstLineIsSkippedAndNowhereElse) {
    std::string error;
    // The string is split after the mark because a hex escape takes in as many hex digits as
    // follow it, and the 5 would become part of it.
    auto actions = ParseInputTimeline(
        "\xEF\xBB\xBF"
        "5 back\n6 back\n",
        error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 2u);
    EXPECT_EQ((*actions)[0].frame, 5);
    EXPECT_EQ((*actions)[0].line, 1);
    // On a later line the mark stays part of the first word, so that word is no longer a number
    // and the error quotes it with the mark.
    EXPECT_FALSE(
        ParseInputTimeline("5 back\n\xEF\xBB\xBF"
                           "6 back\n",
                           error));
    EXPECT_EQ(error,
              "2: \"\xEF\xBB\xBF"
              "6\" is not a frame number");
}

// The words a POSIX shell makes of `command`, its first (the program) left out.
std::vector<std::string> ShellWords(const std::string& command) {
    // "set --" makes the command's words the shell's own parameters once its quoting rules have
    // been applied, and shift drops the program. Each word is printed with a zero byte after it,
    // which no argument can contain, so spaces and line breaks inside a word survive.
    const std::string script = "set -- " + command + "; shift; for a; do printf '%s\\0' \"$a\"; done";
    std::string quoted = "'";
    // Quotes the script for the shell that popen starts. A single quote cannot stand inside single
    // quotes, so each one closes the string, adds an escaped quote and opens it again: it's
    // becomes it'\''s.
    for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* shell = popen(("sh -c " + quoted + "'").c_str(), "r");
    std::string out;
    // The character is kept in an int so that EOF stays distinct from every byte value. If the
    // shell did not start, nothing is read and the list comes back empty.
    for (int c; shell != nullptr && (c = fgetc(shell)) != EOF;) out.push_back(char(c));
    if (shell != nullptr) pclose(shell);
    std::vector<std::string> words;
    // Every word ends in a zero byte, so an empty argument is kept as an empty string, and bytes
    // after the last zero byte are not a word.
    for (std::size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(out.substr(start, end - start));
    return words;
}

TEST(InputRecorder, TheReplayCommandPlaysWhatTheRecordedRunPlayed) {
    // The space and the apostrophe make this path fall apart unless the replay command quotes it
    // properly.
    const std::filesystem::path odd = std::filesystem::temp_directory_path() / "lanternfly it's here";
    std::filesystem::create_directories(odd);
    std::string error;
    auto recorded =
        ParsePlayerOptions({"--resources", odd.string(), "--resources", "/", "--writable", "saves",
                            "--window", "1920x1080", "--seed", "7", "--now", "1700000000", "--start-at",
                            "ko.xml:37", "--author", "--record", "my session.txt", "--trace", "t.jsonl"},
                           kDefaults, error);
    ASSERT_TRUE(recorded) << error;
    const std::string command = lf::play::ReplayCommand(*recorded, "/usr/games/lanternfly");
    auto replay = ParsePlayerOptions(ShellWords(command), kDefaults, error);
    // Removed only after the second parse: --resources refuses a directory that does not exist, so
    // both parses need it.
    std::filesystem::remove(odd);
    ASSERT_TRUE(replay) << error << "\n" << command;
    EXPECT_TRUE(replay->headless);
    EXPECT_EQ(replay->resourceRoots, recorded->resourceRoots) << command;
    // The recorded path was made absolute when it was parsed, so the replay finds the same saves
    // from another working directory.
    EXPECT_EQ(replay->writablePath, recorded->writablePath);
    EXPECT_EQ(replay->windowWidth, 1920);
    EXPECT_EQ(replay->windowHeight, 1080);
    EXPECT_EQ(replay->seed, 7);
    EXPECT_EQ(replay->now, 1700000000);
    EXPECT_EQ(replay->startAtFile, "ko.xml");
    EXPECT_EQ(replay->startAtLine, 37);
    EXPECT_TRUE(replay->author);
    // The file the run recorded to is the one the replay reads its input from.
    EXPECT_EQ(replay->inputFile, "my session.txt");
    EXPECT_FALSE(replay->frames) << "the recording's last line gives them";
    EXPECT_EQ(replay->traceFile, "") << "what a run writes is the replayer's choice";
}

TEST(InputRecorder, ARecordingsFrameCountIsItsLastLine) {
    // A text counts as a recording by its first line, with or without a byte order mark, so "# 300
    // frames" alone gives no count. The count comes from the last line that is not blank: the
    // second row ends in an empty line and still gives 12.
    struct Case {
        const char* label;
        const char* text;
        std::optional<int64_t> frames;
    } cases[] = {
        {"a recording", "# recorded by lanternfly 1.0.0 --record; replay: x\n3 back\n# 300 frames\n", 300},
        {"line ends of another system", "# recorded by lanternfly 1.0.0\r\n3 back\r\n# 12 frames\r\n\r\n",
         12},
        {"saved by an editor that writes a byte order mark",
         "\xEF\xBB\xBF# recorded by lanternfly 1.0.0\n3 back\n# 7 frames\n", 7},
        {"cut short", "# recorded by lanternfly 1.0.0\n3 back\n", std::nullopt},
        {"not a recording", "# 300 frames\n", std::nullopt},
        {"not a count", "# recorded by lanternfly 1.0.0\n# many frames\n", std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        EXPECT_EQ(lf::play::RecordedFrames(c.text), c.frames);
    }
}

TEST(InputTimeline, CarriageReturnsEndLinesAndLongWordsAreQuotedShort) {
    std::string error;
    auto actions = ParseInputTimeline("1 back\r2 back\r\n3 tap 1 2\r", error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 4u);
    EXPECT_EQ((*actions)[3].line, 3);
    // The word is 10,485,760 characters long, while the error quotes 80 of them and marks the cut
    // with dots after the closing quote.
    EXPECT_FALSE(ParseInputTimeline("1 " + std::string(10 << 20, 'x') + "\n", error));
    EXPECT_EQ(error, "1: unknown action \"" + std::string(80, 'x') + "\"...");
    EXPECT_EQ(lf::Quote("가나다", 2), "\"가나\"...");  // cut between characters, not inside one
}

TEST(JsonWriter, EscapesAndKeepsOrder) {
    lf::play::JsonWriter json;
    // The writer puts in the commas and colons itself, also around nested and empty arrays; the
    // caller only keeps keys and values in order.
    json.beginObject()
        .key("text")
        .value("say \"hi\"\\\n\t\x01 대사")
        .key("bad")
        .value(std::string("a\xff"
                           "b\xed\xa0\x80"
                           "c"))
        .key("list")
        .beginArray()
        .value(0.1f)
        .value(-2)
        .value(true)
        .null()
        .beginArray()
        .endArray()
        .endArray()
        .key("nan")
        .value(std::numeric_limits<float>::quiet_NaN())
        .endObject();
    // Bytes that are not valid UTF-8 are each replaced by U+FFFD (EF BF BD): the single FF gives
    // one, and the three bytes of the encoded surrogate ED A0 80 give three. The float 0.1f is
    // written in its short form, and NaN becomes null because JSON has no such number.
    EXPECT_EQ(json.str(),
              "{\"text\":\"say \\\"hi\\\"\\\\\\n\\t\\u0001 대사\",\"bad\":\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "c\",\"list\":[0.1,-2,true,null,[]],\"nan\":null}");
}

}  // namespace
