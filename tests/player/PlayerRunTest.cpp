// End-to-end runs of the `lanternfly` program on the fixture story: the trace, the state dumps, the
// launch flow with the application sent to the background, and the exit code for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TableRow.h"

namespace {

namespace fs = std::filesystem;

// Runs the built player as a child process and judges it by what it leaves behind: the exit code,
// its two output streams, the trace, the dumps, the pictures and the saved settings. play() writes
// the input timeline if there is one, runs the command and loads both streams into members. find()
// reads the trace file again at each call, so it answers for the latest run that wrote one and
// needs a play() before it. Tests about order compare the line indexes it returns. Each test works
// in a directory named after the process and the test, so tests running side by side do not share
// files.
const fs::path kStory = fs::path(PLAY_FIXTURES) / "story";

// Read as binary, because pictures and the settings file hold bytes that are not text. A file that
// cannot be opened gives an empty string, so a missing dump shows up as a failed match.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The line break at the end of the file does not add an empty last line.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Files have fixed names within the test's directory, so a second play() replaces the streams and
// the trace of the first. The save directory stays as the last run left it: a test that needs a
// first start again removes it itself.
class PlayerRun : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lanternfly-player-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left under this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // This also runs after a failed assertion, so the files of a failed test are gone. Assertions
    // therefore print stderr_ or the dump themselves.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name) const { return dir_ / name; }

    // Runs the player with the fixture story and a fresh save directory; returns its exit code.
    int play(std::vector<std::string> args, const std::string& input = "") {
        // Without input text the player gets no --input option at all, which is not the same as an
        // empty timeline.
        if (!input.empty()) {
            // The unnamed stream is closed at the end of this statement, so the file is complete
            // before the player opens it.
            std::ofstream(file("input.txt")) << input;
            args.insert(args.end(), {"--input", file("input.txt").string()});
        }
        // The change of directory happens in the child shell and leaves this program's own
        // directory alone. With && the player does not start if the change fails.
        std::string command = workingDirectory_.empty() ? "" : "cd '" + workingDirectory_.string() + "' && ";
        command += PLAYER_EXECUTABLE;
        // Arguments are put between single quotes without escaping, so spaces and Korean text pass
        // through but an argument must not contain an apostrophe.
        for (const std::string& arg : args) command += " '" + arg + "'";
        command += " 2>'" + file("stderr.txt").string() + "' >'" + file("stdout.txt").string() + "'";
        int status = std::system(command.c_str());
        stderr_ = ReadText(file("stderr.txt"));
        stdout_ = ReadText(file("stdout.txt"));
        // Anything but a normal exit becomes -1, which no exit code from 0 to 255 can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The order of this list matters to its callers: two tests replace element 4, the resource
    // directory, and one erases elements 1 and 2, which are --frames and its number.
    std::vector<std::string> headless(int frames) const {
        return {"--headless",          "--frames",      std::to_string(frames),
                "--resources",         kStory.string(), "--writable",
                file("save").string(), "--trace",       file("trace.jsonl").string()};
    }

    std::vector<std::string> trace() const { return ReadLines(file("trace.jsonl")); }

    // Index of the first trace line containing `text` at or after `from`, or -1.
    int find(const std::string& text, int from = 0) const {
        // The file is read and split at each call, so indexes from separate calls can be compared
        // as long as no play() comes between them.
        std::vector<std::string> lines = trace();
        for (int i = from; i < static_cast<int>(lines.size()); ++i) {
            if (lines[i].find(text) != std::string::npos) return i;
        }
        return -1;
    }

    fs::path dir_;
    fs::path workingDirectory_;  // the player's; empty: this program's
    std::string stderr_;
    std::string stdout_;
};

TEST_F(PlayerRun, StartSceneRecordsScenesLogsHostAndAudioInOrderAndDumpsTheScript) {
    std::vector<std::string> args = headless(80);
    args.insert(args.end(), {"--start-scene", "Walk", "--dump-state", "20:" + file("d20.json").string(),
                             "--dump-state", "79:" + file("d79.json").string()});
    // The tap touches at frame 30 and ends at frame 31, well after the script has reached its
    // wait.
    ASSERT_EQ(play(args, "# the player taps the screen once the script waits\n30 tap 640 360\n"), 0)
        << stderr_;
    // Readers learn first which player wrote the trace.
    EXPECT_EQ(trace().front(), R"({"frame":-1,"type":"version","version":")" LANTERNFLY_VERSION R"("})");

    // Lines written during launch carry frame -1; the first frame played is 0.
    int load = find(
        R"({"frame":-1,"type":"log","text":"CScriptScene call loadScene() SceneName : Walk","level":"debug"})");
    int menu = find(R"({"frame":-1,"type":"scene","name":"MainMenu"})");
    int play = find(R"({"frame":0,"type":"scene","name":"ScriptScene"})");
    int cg =
        find(R"({"frame":1,"type":"event","words":["CG","bg","room.png","640","360","0.5","0.5","0","y"]})");
    int wait = find(R"("type":"event","words":["대기"]})");
    int host = find(R"("type":"host","status":503})");
    int music = find(R"("type":"audio","op":"music-play","file":"theme.ogg","loop":true})");
    // Only the first index is compared with -1. Each following check needs a larger index than the
    // one before, so an event that was not found fails there too.
    EXPECT_NE(load, -1);
    EXPECT_LT(load, menu);
    EXPECT_LT(menu, play);
    EXPECT_LT(play, cg);
    EXPECT_LT(cg, wait);
    EXPECT_LT(wait, host);  // vibration comes after the tap ends the touch wait
    EXPECT_LT(host, music);
    // Asserted because the next line uses the index to pick a line of the trace.
    ASSERT_NE(host, -1);
    // Nine characters are skipped, the length of {"frame": at the start of the line, and stoi
    // stops at the comma after the number. The touch ends at frame 31, and what waited for it runs
    // later than that.
    EXPECT_GT(std::stoi(trace()[host].substr(9)), 31);
    for (const std::string& line : trace()) {
        // rfind with position 0 tests only the start of the line, so this is a check for a prefix.
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        EXPECT_NE(line.find("\"type\":"), std::string::npos) << line;
    }

    std::string waiting = ReadText(file("d20.json"));
    EXPECT_EQ(
        waiting.rfind(
            R"({"frame":20,"scene":"ScriptScene","layers":[{"name":"ScriptLayer","visible":true,"touch":true},{"name":"ItemUse","visible":true,"touch":true}],"script":{)",
            0),
        0u)
        << waiting;
    // Frame 20 lies between the start of the wait and the tap. The variable set before the wait is
    // there, while the three commands after it are still queued.
    EXPECT_NE(waiting.find(R"("g_bTouchEvent":true)"), std::string::npos) << waiting;
    EXPECT_NE(waiting.find(R"("g_mapVariable":{"x":5})"), std::string::npos) << waiting;
    EXPECT_NE(
        waiting.find(
            R"("g_listEventList":[["함수호출","callVibration3"],["배경음악","theme.ogg","0","y"],["변수","y","1"]])"),
        std::string::npos)
        << waiting;
    EXPECT_NE(
        waiting.find(
            R"("nodes":[{"name":"bg","kind":"sprite","x":640,"y":360,"anchorX":0.5,"anchorY":0.5,"width":64,"height":36,"scaleX":1,"scaleY":1,"rotation":0,"opacity":255,"visible":true,"z":0,"image":"room.png","text":null,"percentage":null}])"),
        std::string::npos)
        << waiting;
    // Frame 79 is the last of the 80. By then the tap has released the script, the queue is empty
    // and the variable y is set.
    std::string done = ReadText(file("d79.json"));
    EXPECT_NE(done.find(R"("g_bTouchEvent":false)"), std::string::npos) << done;
    EXPECT_NE(done.find(R"("g_mapVariable":{"x":5,"y":1})"), std::string::npos) << done;
    EXPECT_NE(done.find(R"("g_listEventList":[])"), std::string::npos) << done;
    EXPECT_NE(done.find(R"("g_strBackGoundMusicFile":"theme.ogg")"), std::string::npos) << done;
    EXPECT_NE(done.find(R"("inventory":[]})"), std::string::npos) << done;
}

TEST_F(PlayerRun, EventsAreTracedWhereTheyRunAfterTheFramesMusicFadeStep) {
    // The script layer steps a music fade before it runs the frame's event, so in the two frames the
    // fade runs under each event's line comes right after that frame's volume change.
    std::vector<std::string> args = headless(6);
    args.insert(args.end(), {"--start-scene", "Fade"});
    ASSERT_EQ(play(args), 0) << stderr_;
    for (const char* frame : {"3", "4"}) {
        const std::string at = std::string(R"({"frame":)") + frame + ",";
        int volume = find(at + R"("type":"audio","op":"music-volume")");
        int event = find(at + R"("type":"event","words":["변수")");
        ASSERT_NE(volume, -1) << frame;
        // The two lines must be neighbours, not merely in order: any other line between them fails
        // the test.
        EXPECT_EQ(event, volume + 1) << frame;
    }
    // The loop matched any variable command; these two lines fix which one runs in which frame.
    EXPECT_NE(find(R"({"frame":3,"type":"event","words":["변수","a","1"]})"), -1);
    EXPECT_NE(find(R"({"frame":4,"type":"event","words":["변수","b","1"]})"), -1);
}

TEST_F(PlayerRun, DumpedRowPiecesAndTheirShadowsCarryTheirText) {
    std::vector<std::string> args = headless(4);
    args.insert(args.end(), {"--start-scene", "Talk", "--dump-state", "3:" + file("talk.json").string()});
    ASSERT_EQ(play(args), 0) << stderr_;
    std::string dump = ReadText(file("talk.json"));
    // A dialogue row is drawn as a text piece and a separate shadow piece, and both have to report
    // the text.
    for (const char* name : {"Line_0", "Line_shadow_0"}) {
        std::size_t at = dump.find(std::string(R"({"name":")") + name + R"(","kind":"progress",)");
        ASSERT_NE(at, std::string::npos) << name << "\n" << dump;
        // Cuts the dump at the first closing brace after the node's start, so that text belonging
        // to the next node cannot satisfy the check.
        const std::string node = dump.substr(at, dump.find('}', at) - at);
        EXPECT_NE(node.find(R"("text":"문이 잠겨 있다 ","percentage":)"), std::string::npos) << node;
    }
}

TEST_F(PlayerRun, RelativeResourceAndSaveDirectoriesAreTakenFromTheWorkingDirectory) {
    // Without options, fs::copy takes the files directly in a directory and not those in its
    // subdirectories.
    fs::copy(fs::path(PLAY_FIXTURES) / "catalogs", file("catalogs"));
    fs::copy(kStory, file("story"));
    // From here play() changes into this directory first, so the bare names below mean the copies
    // in it, and trace.jsonl lands where find() looks for it.
    workingDirectory_ = dir_;
    ASSERT_EQ(play({"--headless", "--frames", "2", "--resources", "catalogs", "--resources", "story",
                    "--writable", "save", "--trace", "trace.jsonl", "--start-scene", "Walk"}),
              0)
        << stderr_;
    EXPECT_NE(find(R"({"frame":-1,"type":"log","text":"Xml Load Success : ItemInfo.xml","level":"debug"})"),
              -1);
    // The first start copies the settings from the resources into the save directory, under the
    // writable file name (a backslash, then the name).
    EXPECT_EQ(find("Config.dat don't exist in Resources"), -1);
    // The path is matched in its JSON form, where the one backslash of the file name is written as
    // two. In the next line the same name is an ordinary C++ string, and its two characters again
    // mean one.
    EXPECT_NE(find(R"("text":")" + file("save").string() + R"(/\\Config.dat Write Copy",)"), -1);
    EXPECT_EQ(ReadText(file("save") / "\\Config.dat"), "\x01\x01\x01");
    EXPECT_NE(find(R"({"frame":1,"type":"event","words":["CG","bg","room.png",)"), -1);
}

TEST_F(PlayerRun, MainMenuCallbackStopsTheSoundThenLeavesPlay) {
    std::vector<std::string> args = headless(10);
    args.insert(args.end(), {"--start-scene", "Leave", "--dump-state", "9:" + file("end.json").string()});
    ASSERT_EQ(play(args), 0) << stderr_;
    // Each search starts at the line found before it, so the four events must come in this order.
    // The start matters most for the last one: the main menu scene can also appear in the trace
    // during launch, before the script runs.
    int effect = find(R"("type":"audio","op":"effect-play","file":"door.wav","loop":true,"id":1})");
    int stopAll = find(R"("type":"audio","op":"effect-stop-all"})", effect);
    int stopMusic = find(R"("type":"audio","op":"music-stop"})", stopAll);
    int menu = find(R"("type":"scene","name":"MainMenu"})", stopMusic);
    EXPECT_NE(effect, -1);
    EXPECT_NE(menu, -1);
    // Frame 9 is the last of the run, so this dump shows where play has settled after the
    // callback.
    std::string end = ReadText(file("end.json"));
    EXPECT_EQ(end.rfind(R"({"frame":9,"scene":"MainMenu",)", 0), 0u) << end;
    EXPECT_EQ(end.find("\"script\""), std::string::npos) << end;  // outside play
    EXPECT_NE(end.find(R"("nodes":[])"), std::string::npos) << end;
}

TEST_F(PlayerRun, LaunchFlowWaitsWhileTheAppIsInTheBackground) {
    // The scenes switch 120 and 240 frames after launch, seen at frames 119 and 239. A relaunch at
    // frame 50 starts that count again: 50 + 119 = 169 and 50 + 239 = 289. The pause from frame 10
    // to frame 70 adds 60 frames: 179 and 299.
    const struct {
        const char* input;
        int logo, menu;  // frames at which the scene switches show in the trace
    } cases[] = {        // 2 s and 4 s after launch: frame 119 is the 120th frame of 1/60 s.
                 {"", 119, 239},
                 // Opened again at frame 50, as at launch at frame 49.
                 {"50 relaunch\n", 169, 289},
                 // The 60 frames in the background do not run, so the switches come 60 frames later.
                 {"10 background\n70 foreground\n", 179, 299}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.input));
        // 320 frames reach past the latest switch in the table, which is at frame 299.
        ASSERT_EQ(play(headless(320), c.input), 0) << stderr_;
        EXPECT_NE(find(R"({"frame":-1,"type":"scene","name":"Start"})"), -1);
        EXPECT_NE(find("{\"frame\":" + std::to_string(c.logo) + R"(,"type":"scene","name":"Logo"})"), -1);
        EXPECT_NE(find("{\"frame\":" + std::to_string(c.menu) + R"(,"type":"scene","name":"MainMenu"})"), -1);
    }
    // These two lines read the trace of the last row, so the row with the background actions has
    // to stay at the end of the table.
    EXPECT_NE(find(R"({"frame":10,"type":"audio","op":"music-pause"})"), -1);
    EXPECT_NE(find(R"({"frame":70,"type":"audio","op":"music-resume"})"), -1);
}

TEST_F(PlayerRun, SettingsChangedAreWrittenWhenTheGameCloses) {
    // The title, the menu, the settings, the music switched off; then the game closes: at the end of the
    // run (as a window closes) or by a relaunch, after which it reads them back.
    const std::string toMusicOff = "250 host-data 1104\n420 tap 640 360\n560 tap 1143 485\n620 tap 910 364\n";
    for (const char* close : {"", "680 relaunch\n"}) {
        SCOPED_TRACE(*close ? "relaunch" : "end of the run");
        // Without this the second pass would start with the music already off, and its taps would
        // act on other settings than in the first.
        fs::remove_all(file("save"));
        ASSERT_EQ(play({"--headless", "--frames", "1000", "--writable", file("save").string(), "--trace",
                        file("trace.jsonl").string()},
                       toMusicOff + close),
                  0)
            << stderr_;
        // The length is given because the first byte is zero, and a plain literal would end there
        // and compare as empty. The first of the three values is the music setting; the relaunch
        // case looks for the same three, 0, 1, 1, in the log.
        EXPECT_EQ(ReadText(file("save") / "\\Config.dat"), std::string("\0\1\1", 3)) << "music off";
        if (*close) {
            const int relaunched = find(R"("scene","name":"Start")", 1);
            EXPECT_NE(find(R"("text":"loadConfiguration 0, 1, 1")", relaunched), -1);
        }
    }
}

TEST_F(PlayerRun, ScreenshotsArePicturesOfTheirFrameAtTheWindowSize) {
    std::vector<std::string> args = headless(3);
    args.insert(args.end(), {"--start-scene", "Walk", "--window", "640x360", "--screenshot",
                             "0:" + file("f0.png").string(), "--screenshot", "2:" + file("f2.png").string()});
    ASSERT_EQ(play(args), 0) << stderr_;
    std::string before = ReadText(file("f0.png"));
    std::string after = ReadText(file("f2.png"));  // the picture of "CG" appeared in frame 1
    for (const std::string* png : {&before, &after}) {
        // The checks below read the first 24 bytes: 8 of signature, 8 for the length and type of
        // the first chunk, then 4 each for width and height.
        ASSERT_GT(png->size(), 24u);
        EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
        // Width and height are stored with the high byte first: 0x0280 is 640 and 0x0168 is 360.
        // The string is given its length because it contains zero bytes.
        EXPECT_EQ(png->substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x68", 8));  // 640 x 360
    }
    // Two equal files would mean that the pictures were not taken at their own frames.
    EXPECT_NE(before, after);
}

// A run with pictures loads the game beside the opening window, on a thread of its own; one without
// loads it after the engine started. Their traces, log lines and audio among them, are the same.
TEST_F(PlayerRun, TheTraceIsTheSameWhetherTheGameLoadedBesideTheOpeningWindowOrAfterIt) {
    const struct {
        const char* label;
        std::vector<std::string> start;
    } cases[] = {{"from launch", {}}, {"start scene", {"--start-scene", "Walk"}}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        std::vector<std::string> traces;
        // The run without pictures comes first, so traces[0] is the one loaded after the engine
        // started and traces[1] the one loaded beside the window.
        for (bool pictures : {false, true}) {
            // Both runs must be first starts: the first start copies the settings and logs that,
            // so a save directory left over from one run would change the trace of the next.
            fs::remove_all(file("save"));
            std::vector<std::string> args = headless(30);
            args.insert(args.end(), cases[i].start.begin(), cases[i].start.end());
            // Asking for a picture is the only difference between the two command lines, and it is
            // what selects the other way of loading.
            if (pictures) args.insert(args.end(), {"--screenshot", "0:" + file("f0.png").string()});
            ASSERT_EQ(play(args), 0) << stderr_;
            traces.push_back(ReadText(file("trace.jsonl")));
        }
        // Makes sure there are launch log lines to compare; two empty traces would be equal as
        // well.
        EXPECT_NE(traces[0].find(R"("frame":-1,"type":"log")"), std::string::npos);
        EXPECT_EQ(traces[1], traces[0]);
    }
}

TEST_F(PlayerRun, WindowedRunIsPacedByThePlatformAndEndsAfterItsFrames) {
    // Without --headless the platform's real-time loop runs the frames (in SDL's offscreen window here).
    std::vector<std::string> args = {"--frames",      "3",
                                     "--resources",   kStory.string(),
                                     "--writable",    file("save").string(),
                                     "--start-scene", "Walk",
                                     "--dump-state",  "2:" + file("d2.json").string()};
    ASSERT_EQ(play(args), 0) << stderr_;
    // Frame 2 is the last of the three, so a dump of it shows that the loop ran them all.
    std::string dump = ReadText(file("d2.json"));
    EXPECT_EQ(dump.rfind(R"({"frame":2,"scene":"ScriptScene",)", 0), 0u) << dump;
    EXPECT_NE(dump.find(R"("name":"bg","kind":"sprite")"), std::string::npos) << dump;
}

TEST_F(PlayerRun, TreeDumpShowsClassesNamesPicturesAndBoxesInWindowPointsOfAScaledWindow) {
    // 640x480 shows the 1280x720 design area at half size, 60 points below the window's top.
    fs::copy(kStory, file("story"));
    // Opening the file for writing replaces the copied script, while the pictures copied with it
    // stay. The fixture itself is not touched.
    std::ofstream(file("story") / "ko.xml")
        << "<ELM><SCRIPT NAME=\"Tree\">"
           "<EVT><TXT>CG</TXT><TXT>bg</TXT><TXT>room.png</TXT><TXT>640</TXT><TXT>360</TXT><TXT>0.5</TXT>"
           "<TXT>0.5</TXT><TXT>0</TXT><TXT>y</TXT></EVT>"
           "<EVT><TXT>선택지버튼</TXT><TXT>door</TXT><TXT>1000</TXT><TXT>200</TXT><TXT>0.5</TXT><TXT>0.5</"
           "TXT>"
           "<TXT>5</TXT><TXT>room.png</TXT><TXT>room.png</TXT><TXT>Tree</TXT><TXT>y</TXT></EVT>"
           "<EVT><TXT>선택지</TXT><TXT>y</TXT></EVT>"
           "</SCRIPT></ELM>";
    ASSERT_EQ(play({"--headless", "--frames", "5", "--resources", file("story").string(), "--writable",
                    file("save").string(), "--start-scene", "Tree", "--window", "640x480", "--dump-tree",
                    "4:" + file("tree.json").string()}),
              0)
        << stderr_;
    const std::string tree = ReadText(file("tree.json"));
    // The dump is one nested tree that begins at the scene, unlike the state dump, which lists
    // layers and nodes flat.
    EXPECT_EQ(
        tree.rfind(R"({"frame":4,"scene":"ScriptScene","root":{"kind":"scene","class":"CScriptScene",)", 0),
        0u)
        << tree;
    // The scale is 0.5, so a 64x36 picture becomes 32x18. The first is centred at 320, 180 + 60 =
    // 240, and its box starts at 320 - 16 = 304 and 240 - 9 = 231. The script counts y from the
    // bottom: the button at 1000, 200 is 720 - 200 = 520 from the top, its centre is at 500, 260 +
    // 60 = 320, and its box starts at 484, 311.
    const struct {
        const char* label;
        std::string node;
    } nodes[] = {
        {"the script layer", R"({"kind":"layer","class":"CScriptLayer","name":"ScriptLayer",)"},
        // 64x36 at the design area's centre: the window's centre.
        {"a picture",
         R"({"kind":"sprite","class":null,"name":"bg","tag":1,)"
         R"("z":0,"visible":true,"opacity":255,"image":"room.png","text":null,"box":[304,231,32,18],)"
         R"("touch":null,"enabled":null,"children":[]})"},
        {"a button's menu", R"({"kind":"menu","class":"Menu","name":"door",)"},
        {"its item, with its normal picture",
         R"("z":0,"visible":true,"opacity":255,"image":"room.png","text":null,"box":[484,311,32,18],)"
         R"("touch":null,"enabled":true,"children":[{"kind":"sprite",)"},
        {"a label of the control layer", R"({"kind":"label","class":null,"name":null,)"},
    };
    // Zero is the root's own position, so each node listed has to lie somewhere inside the root.
    std::size_t previous = 0;
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.label);
        const std::size_t at = tree.find(n.node);
        EXPECT_NE(at, std::string::npos) << tree;
        EXPECT_GT(at, previous);  // in draw order
        // A node that was not found does not move the mark, so the rows after it are still
        // compared with the last one that was.
        if (at != std::string::npos) previous = at;
    }
    EXPECT_NE(tree.find(R"("text":"장소")"), std::string::npos) << tree;
    // The search for the touch flag starts at the button's menu, so that a menu earlier in the
    // tree cannot answer for it.
    const std::size_t menu = tree.find(R"("name":"door")");
    EXPECT_NE(tree.find(R"("touch":true,"enabled":null,"children":[{"kind":"menu-item")", menu),
              std::string::npos);
}

TEST_F(PlayerRun, SeedFixesTheTitlesRandomScratchesAndAHeadlessRunWithoutOneUsesOne) {
    // The bundled title draws its scratches at random places; the tree dump shows where.
    auto title = [&](std::vector<std::string> seed) {
        // No resource directory is named, so the bundled title is what plays. The run has 301
        // frames because the dump is taken at frame 300.
        std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         "301",
                                         "--writable",
                                         file("save").string(),
                                         "--dump-tree",
                                         "300:" + file("tree.json").string()};
        args.insert(args.end(), seed.begin(), seed.end());
        // This has to be an EXPECT: an ASSERT returns without a value, which a lambda that returns
        // a string does not allow.
        EXPECT_EQ(play(args), 0) << stderr_;
        // Removed after each run so that every call is a first start and only the seed differs.
        fs::remove_all(file("save"));
        return ReadText(file("tree.json"));
    };
    const std::string seven = title({"--seed", "7"});
    // Confirms that the dump shows the title itself; on a screen without scratches, equal dumps
    // would prove nothing about the seed.
    ASSERT_NE(seven.find(R"("class":"CMainMenuLayer")"), std::string::npos) << seven;
    EXPECT_EQ(title({"--seed", "7"}), seven);
    // Without a differing seed the test would also pass if the scratches were not random at all.
    EXPECT_NE(title({"--seed", "8"}), seven);
    EXPECT_EQ(title({}), title({"--seed", "1"}));
}

TEST_F(PlayerRun, VersionIsOneLineOnStandardOutputAndPlaysNothing) {
    // As --help: whatever follows, nothing is played (here --headless would need --frames).
    ASSERT_EQ(play({"--version", "--headless"}), 0) << stderr_;
    // The whole output is compared, so any extra line on either stream fails the test.
    EXPECT_EQ(stdout_, "lanternfly " LANTERNFLY_VERSION "\n");
    EXPECT_EQ(stderr_, "");
}

TEST_F(PlayerRun, StartAtPlaysFromTheLineAfterSettingThePicturesAndVariablesBeforeIt) {
    fs::create_directories(file("story"));
    std::ofstream(file("story") / "ko.xml")
        << "<ELM>\n"
           "<SCRIPT NAME=\"Hall\">\n"
           "<EVT><TXT>북마크</TXT><TXT>HallAct_1</TXT></EVT>\n"
           "<EVT><TXT>배경음악</TXT><TXT>theme.ogg</TXT><TXT>0</TXT><TXT>y</TXT></EVT>\n"
           "<EVT><TXT>CG</TXT><TXT>bg</TXT><TXT>room.png</TXT><TXT>640</TXT><TXT>360</TXT><TXT>0.5</TXT>"
           "<TXT>0.5</TXT><TXT>0</TXT><TXT>n</TXT></EVT>\n"             // line 5
           "<EVT><TXT>페이드인</TXT><TXT>bg</TXT><TXT>3</TXT></EVT>\n"  // over 3 s in play
           "<EVT><TXT>대사</TXT><TXT>어두운</TXT><TXT>복도</TXT></EVT>\n"
           "<EVT><TXT>대기</TXT></EVT>\n"
           "<EVT><TXT>변수</TXT><TXT>x</TXT><TXT>5</TXT></EVT>\n"
           "<EVT><TXT>스크립트</TXT><TXT>Side</TXT></EVT>\n"  // line 10
           "<!-- no event on this line -->\n"
           "<EVT>\n<TXT>변수</TXT><TXT>y</TXT><TXT>1</TXT>\n</EVT>\n"  // line 12
           "<EVT><TXT>대기</TXT></EVT>\n"
           "</SCRIPT>\n"
           "<SCRIPT NAME=\"Side\"><EVT><TXT>변수</TXT><TXT>side</TXT><TXT>1</TXT></EVT></SCRIPT>\n"
           "</ELM>\n";
    std::vector<std::string> args = headless(10);
    args[4] = file("story").string();  // the story first, the fixture's pictures after it
    args.insert(args.end(),
                {"--resources", kStory.string(), "--start-at", (file("story") / "ko.xml").string() + ":11",
                 "--dump-state", "9:" + file("d9.json").string()});
    ASSERT_EQ(play(args), 0) << stderr_;
    std::vector<std::string> events;
    for (const std::string& line : trace()) {
        // Keeps the part from "words" on, which drops the frame number: the comparison is about
        // which events ran, not when.
        if (line.find("\"type\":\"event\"") != std::string::npos)
            events.push_back(line.substr(line.find("\"words\"")));
    }
    // Only events from the starting line on are traced as played. The second one is a wait, and as
    // no tap comes the run ends there.
    EXPECT_EQ(events, (std::vector<std::string>{R"("words":["변수","y","1"]})", R"("words":["대기"]})"}));
    EXPECT_EQ(find("music-play"), -1) << "sounds on the way are passed by";
    EXPECT_NE(find(R"x("text":"warp: ko.xml:12, event 8 of \"Hall\" (of the 8 before it, 4 ran at once)")x"),
              -1);

    const std::string dump = ReadText(file("d9.json"));
    EXPECT_NE(dump.find(R"("g_strBookMark":"HallAct_1")"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("g_mapVariable":{"x":5,"y":1})"), std::string::npos)
        << "Side is not called: " << dump;
    EXPECT_NE(dump.find(R"({"name":"bg","kind":"sprite")"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("opacity":255)"), std::string::npos) << "faded in at once: " << dump;
    EXPECT_EQ(dump.find("Line_0"), std::string::npos) << "the dialogue is passed by: " << dump;
    EXPECT_NE(dump.find(R"("g_bTouchEvent":true)"), std::string::npos) << dump;
}

TEST_F(PlayerRun, ARecordingReplaysForTheFramesItRecorded) {
    // The frame count given here does not matter: the next line erases it together with its
    // option.
    std::vector<std::string> args = headless(0);
    args.erase(args.begin() + 1, args.begin() + 3);  // no --frames
    args.insert(args.end(), {"--start-scene", "Walk", "--dump-state", "44:" + file("d44.json").string(),
                             "--dump-state", "45:" + file("d45.json").string()});
    // The last line gives 45 frames, numbered 0 to 44. The dump for frame 44 is therefore written
    // and the one for frame 45 is not, which is reported on the error stream while the exit code
    // stays 0.
    ASSERT_EQ(
        play(args, "# recorded by lanternfly 1.0.0 --record; replay: ...\n30 tap 640 360\n# 45 frames\n"), 0)
        << stderr_;
    EXPECT_TRUE(fs::exists(file("d44.json")));
    EXPECT_FALSE(fs::exists(file("d45.json")));
    EXPECT_NE(stderr_.find("lanternfly: frame 45 was not reached"), std::string::npos) << stderr_;
}

TEST_F(PlayerRun, AuthorToolsWarnOfCatalogsFromAnotherRootThanTheStorys) {
    fs::create_directories(file("story"));
    // Only the script is copied, so a catalog can be found in the second root but not beside the
    // story.
    fs::copy_file(kStory / "ko.xml", file("story") / "ko.xml");
    std::vector<std::string> args = headless(2);
    args[4] = file("story").string();  // the story alone, the fixture's pictures and catalog after it
    args.insert(args.end(), {"--resources", kStory.string(), "--author", "--start-scene", "Walk"});
    ASSERT_EQ(play(args), 0) << stderr_;
    // The quotes around the file name belong to the message, so in the trace's JSON they appear
    // with a backslash.
    EXPECT_NE(find(R"("text":"\"ItemInfo.xml\" comes from )" + kStory.string()), -1) << stderr_;
    EXPECT_EQ(find(R"("text":"\"SceneInfo.xml\" comes from )"), -1) << "no root has one";
}

TEST_F(PlayerRun, BadArgumentsAndInputFilesExitWithTwoAndOneLine) {
    // One byte over the input file limit (32 MB), without taking the disk space.
    std::ofstream(file("huge.txt")) << "0 back\n";
    fs::resize_file(file("huge.txt"), (32 << 20) + 1);
    // The rows cover three stages: the command line, reading the input and story, and writing the
    // outputs. All of them have to end alike, with exit code 2 and a single line. An output path
    // can fail in two ways, and both are listed: a directory that does not exist fails at opening,
    // and /dev/full fails when bytes are written.
    const struct {
        std::vector<std::string> args;
        const char* input;
        const char* message;
    } cases[] = {
        {{"--headless"}, "", "--headless needs --frames N"},
        {{"--headless", "--frames", "5", "--input", "/nonexistent/input.txt"},
         "",
         "cannot read the input file /nonexistent/input.txt: no such file"},
        {{"--headless", "--frames", "5"},
         "1 tap 1 2\n2 swipe 3 4\n",
         "input.txt:2: unknown action \"swipe\""},
        {{"--headless", "--frames", "5", "--input", "/"},
         "",
         "cannot read the input file /: not a regular file"},
        // Devices and pipes never end: only a regular file is read, up to its limit.
        {{"--headless", "--frames", "5", "--input", "/dev/zero"},
         "",
         "cannot read the input file /dev/zero: not a regular file"},
        {{"--headless", "--frames", "5", "--input", file("huge.txt").string()},
         "",
         "huge.txt: larger than 32 MB"},
        {{"--headless", "--frames", "5", "--trace", "/nonexistent/dir/t.jsonl"},
         "",
         "cannot write the trace file /nonexistent/dir/t.jsonl: No such file or directory"},
        // A device that takes no bytes: every output's writes are checked, not only its opening.
        {{"--headless", "--frames", "5", "--trace", "/dev/full"},
         "",
         "cannot write the trace file /dev/full: No space left on device"},
        {{"--headless", "--frames", "5", "--dump-state", "1:/dev/full"},
         "",
         "cannot write the state dump /dev/full: No space left on device"},
        {{"--headless", "--frames", "5", "--dump-tree", "1:/dev/full"},
         "",
         "cannot write the tree dump /dev/full: No space left on device"},
        {{"--headless", "--frames", "5", "--screenshot", "1:/dev/full"},
         "",
         "cannot write the screenshot /dev/full: No space left on device"},
        {{"--frames", "5", "--record", "/dev/full"},
         "",
         "cannot write the recording /dev/full: No space left on device"},
        {{"--headless", "--frames", "5", "--resources", "/nonexistent"},
         "",
         "--resources /nonexistent: no such directory"},
        {{"--headless", "--frames", "5", "--writable", "/dev/null"},
         "",
         "--writable /dev/null: not a directory"},
        {{"--headless", "--frames", "5", "--resources", kStory.string(), "--start-scene", "Wakl"},
         "",
         "--start-scene Wakl: no SCRIPT of that name in ko.xml (nearest: Walk)"},
        {{"--headless"}, "1 back\n", "--headless needs --frames N: "},  // a timeline that is no recording
        {{"--headless", "--frames", "5", "--resources", kStory.string(), "--start-at", "ko.xml:65"},
         "",
         "--start-at ko.xml:65: ko.xml ends at line 64"},
        {{"--headless", "--frames", "5", "--resources", kStory.string(), "--start-at", "story.xml:3"},
         "",
         "--start-at story.xml:3: not the story's script, which is "},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.message));
        std::vector<std::string> args = c.args;
        // Every row gets a save directory in the test's own folder. The row that names /dev/null
        // ends up with --writable twice, and its first value must be reported even so.
        args.insert(args.end(), {"--writable", file("save").string()});
        EXPECT_EQ(play(args, c.input), 2);
        EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
        // Position 0 makes this a check that the output begins with the program's name, so nothing
        // may be printed ahead of the error.
        EXPECT_EQ(stderr_.rfind("lanternfly: ", 0), 0u) << stderr_;
        // Exactly one line break means one line of output, including its end.
        EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    }
    // A picture that could not be written is removed only where it is a file of its own.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
