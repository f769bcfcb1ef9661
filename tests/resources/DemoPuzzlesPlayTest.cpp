// The demo's puzzles with the `lanternfly` player, from the first script of each of their three blocks:
// each puzzle is launched and either given up with its close button or solved by the gestures of a
// timeline (the kick and the dark room have no way out but their end), answered by its own line for
// that, and the story goes on to the next one and past the block; the last block ends in the credits,
// which return to the title; the laboratory and the finale each play in places of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "play/ScriptSceneCallbacks.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The trace of a run of `frames` frames from the script `start` with the input written by `write` into
// the run's folder.
std::string Play(const std::function<void(const fs::path&)>& write,
                 const std::string& start = "Puzzle_SafeDial", int frames = 4000) {
    const fs::path dir =
        fs::temp_directory_path() / ("lanternfly-demo-puzzles-" + start + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write(dir / "taps.txt");
    const std::string command = std::string(PLAYER_EXECUTABLE) + " --headless --frames " +
                                std::to_string(frames) + " --start-scene " + start + " --resources '" +
                                std::string(LANTERNFLY_RESOURCE_DIR) + "' --writable '" +
                                (dir / "save").string() + "' --input '" + (dir / "taps.txt").string() +
                                "' --trace '" + (dir / "trace.jsonl").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const std::string lines = Bytes(dir / "trace.jsonl");
    fs::remove_all(dir);
    return lines;
}

struct Puzzle {
    const char* callback;
    const char* givenUp;   // the first words of the puzzle's "given up" line
    const char* solved;    // and of its "solved" line
    bool branches = true;  // false: no result, the story goes straight on
};
// The clinic's block, from "Puzzle_SafeDial".
const std::vector<Puzzle> kPuzzles = {
    {"callSafeDial", R"("대사","다이얼은","끝내")", R"("대사","딸깍","소리와")"},
    {"callSafeButton1", R"("대사","번호를","몇")", R"("대사","삐","소리와")"},
    {"callSafeButton3", R"("대사","벽금고는","열리지")", R"("대사","벽금고가","조용히")"},
    {"callSafeButton2", R"("대사","불빛","단추는")", R"("대사","여섯","개의")"},
    {"callWireConnect", R"("대사","전선을","잘못")", R"("대사","마지막","전선을")"},
};
// The laboratory's, from "Puzzle_LockPick", which follows it.
const std::vector<Puzzle> kLaboratoryPuzzles = {
    {"callLockPick", R"("대사","따개가","휘어")", R"("대사","딸깍.","자물쇠가")"},
    {"callDrugMix", R"("대사","약을","섞다")", R"("대사","맑고","푸른")"},
    {"callBox", R"("대사","조각은","끝내")", R"("대사","마지막","조각이")"},
    {"callWheelFit", R"("대사","톱니바퀴는","맞물리지")", R"("대사","톱니가","맞물리자")"},
};
// The finale's, from "Finale_Spot", which follows the laboratory.
const std::vector<Puzzle> kFinalePuzzles = {
    {"callSpot_the_Difference", R"("대사","아무리","보아도")", R"("대사","다섯","군데를")"},
    {"callKick", R"("대사","문이","부서지며")", R"("대사","문이","부서지며")", false},
    {"callDarkRoom", R"("대사","불빛이","닿는")", R"("대사","불빛이","닿는")", false},
};
// Where the laboratory's and the finale's puzzles are played: the background picture and the location
// callback the story last set before each launch.
struct Place {
    const char* callback;
    const char* background;
    const char* location;
};
const std::vector<Place> kLaboratoryPlaces = {
    {"callLockPick", "bg_restricted.jpg", "callLoc1FCorridorL2"},
    {"callDrugMix", "bg_laboratory.jpg", "callLocLaboratory"},
    {"callBox", "bg_laboratory.jpg", "callLocLaboratory"},
    {"callWheelFit", "bg_laboratory.jpg", "callLocLaboratory"},
};
const std::vector<Place> kFinalePlaces = {
    {"callSpot_the_Difference", "bg_ward_corridor.jpg", "callLoc2FCorridorR1"},
    {"callKick", "bg_ward_corridor.jpg", "callLoc2FCorridorR1"},
    {"callDarkRoom", "bg_machine.jpg", "callLocMachine"},
};
const std::vector<const char*> kLaboratory = {R"("words":["북마크","Puzzle_LockPick"])"};
const std::vector<const char*> kFinale = {R"("words":["스크립트","Finale_Spot"])"};
// The ending rolls the credits, which end on the title.
const std::vector<const char*> kStoryEnd = {R"("words":["함수호출","callGameOver"])",
                                            R"("type":"scene","name":"MainMenu")"};

// Each puzzle's callback, then its "mg_clear" branch taking the line `lineOf` picks, in story order, then
// `next` in order (what the story goes on to); and nothing is complained about.
void ExpectEachPuzzleAnswered(const std::string& lines, const std::vector<Puzzle>& puzzles,
                              const char* Puzzle::*lineOf, const std::vector<const char*>& next) {
    size_t at = 0;
    for (const Puzzle& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.callback);
        at = lines.find(std::string(R"("words":["함수호출",")") + puzzle.callback + "\"]", at);
        ASSERT_NE(at, std::string::npos);
        if (puzzle.branches) {
            at = lines.find(R"("words":["조건문","mg_clear","같다","1",)", at);
            ASSERT_NE(at, std::string::npos);
        }
        const size_t line = lines.find(puzzle.*lineOf, at);
        ASSERT_NE(line, std::string::npos);
        EXPECT_EQ(line, lines.find(R"("대사")", at)) << "the first line after the branch";
        at = line;
    }
    for (const char* what : next) {
        at = lines.find(what, at);
        ASSERT_NE(at, std::string::npos) << what;
    }
    // A warning or an error means something the puzzles need is missing or could not be done.
    for (const char* complaint : {R"("level":"warning")", R"("level":"error")"}) {
        const size_t at = lines.find(complaint);
        EXPECT_EQ(at, std::string::npos) << lines.substr(at == std::string::npos ? 0 : at, 200);
    }
}

// The text after `prefix` up to the next quote in `line`, or empty when `line` lacks `prefix`.
std::string WordAfter(const std::string& line, const std::string& prefix) {
    const size_t at = line.find(prefix);
    if (at == std::string::npos) return "";
    const size_t begin = at + prefix.size();
    return line.substr(begin, line.find('"', begin) - begin);
}

bool IsLocation(const std::string& callback) {
    return std::any_of(lf::kLocationCallbacks.begin(), lf::kLocationCallbacks.end(),
                       [&](const lf::LocationCallback& location) { return location.name == callback; });
}

// Each puzzle of `places` launched, in order, where its row says.
void ExpectEachPuzzleInItsPlace(const std::string& lines, const std::vector<Place>& places) {
    std::string background, location;
    size_t next = 0;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line) && next < places.size();) {
        if (std::string picture = WordAfter(line, R"("words":["CG","bg",")"); !picture.empty()) {
            background = picture;
        } else if (std::string called = WordAfter(line, R"("words":["함수호출",")"); IsLocation(called)) {
            location = called;
        } else if (called == places[next].callback) {
            SCOPED_TRACE(called);
            EXPECT_EQ(background, places[next].background);
            EXPECT_EQ(location, places[next].location);
            ++next;
        }
    }
    EXPECT_EQ(next, places.size()) << "puzzles launched";
}

TEST(DemoPuzzlesPlay, EachPuzzleIsReachedAndGivingUpTakesItsOwnLine) {
    const std::string lines = Play([](const fs::path& path) {
        // Taps that end the lines at the top of the screen, between taps on the two points the puzzles'
        // close buttons cover: the dial's, the keypads' and the wires' at (1000, 150), the dial's and the
        // light-button safe's at (1080, 150).
        const char* points[] = {"640 60", "1000 150", "640 60", "1080 150"};
        std::ofstream taps(path);
        for (int frame = 30, i = 0; frame < 3000; frame += 20, ++i)
            taps << frame << " tap " << points[i % 4] << "\n";
    });
    ExpectEachPuzzleAnswered(lines, kPuzzles, &Puzzle::givenUp, kLaboratory);
    EXPECT_EQ(lines.find(R"("type":"host","status":501)"), std::string::npos);
}

TEST(DemoPuzzlesPlay, EachLaboratoryPuzzleIsReachedAndGivingUpTakesItsOwnLine) {
    const std::string lines = Play(
        [](const fs::path& path) {
            // The lines' taps; the lockpick's turn button (three turns fail with the pick at rest) and the
            // failure notice's button; the drug table's close button; the box's and the clock's, which
            // overlap.
            const int points[][2] = {{640, 60}, {640, 570}, {640, 470}, {1150, 140}, {1050, 100}};
            std::ofstream taps(path);
            for (int frame = 30, next = 0; frame < 4900; frame += 20, next = (next + 1) % 5)
                taps << frame << " tap " << points[next][0] << " " << points[next][1] << "\n";
        },
        "Puzzle_LockPick", 5000);
    ExpectEachPuzzleAnswered(lines, kLaboratoryPuzzles, &Puzzle::givenUp, kFinale);
    ExpectEachPuzzleInItsPlace(lines, kLaboratoryPlaces);
}

TEST(DemoPuzzlesPlay, EachFinalePuzzleIsReachedAndGivingUpTakesItsOwnLine) {
    const std::string lines = Play(
        [](const fs::path& path) {
            // Taps in turn: at the top of the screen, which ends the lines; on the spot-the-difference
            // close button; on the kick button; on the one-button dialog's confirm.
            const char* points[] = {"640 60", "1240 60", "795 265", "640 470"};
            std::ofstream taps(path);
            for (int frame = 30, i = 0; frame < 3900; frame += 20, ++i)
                taps << frame << " tap " << points[i % 4] << "\n";
        },
        "Finale_Spot", 4600);
    ExpectEachPuzzleAnswered(lines, kFinalePuzzles, &Puzzle::givenUp, kStoryEnd);
    ExpectEachPuzzleInItsPlace(lines, kFinalePlaces);
}

TEST(DemoPuzzlesPlay, TheGesturesOfTheTimelineSolveEachPuzzle) {
    const std::string lines = Play([](const fs::path& path) {
        fs::copy_file(fs::path(CONTENT_FIXTURES) / "demo-puzzles-taps.txt", path);
    });
    ExpectEachPuzzleAnswered(lines, kPuzzles, &Puzzle::solved, kLaboratory);
    // A vibration for each right number of the dial, and the sounds of the opened safes.
    size_t vibrations = 0;
    for (size_t at = lines.find(R"("type":"host","status":501)"); at != std::string::npos;
         at = lines.find(R"("type":"host","status":501)", at + 1))
        ++vibrations;
    EXPECT_EQ(vibrations, 3u);
    for (const char* sound : {"fxs_mg1_successOpen.wav", "fxs_mg5_correctNum.wav"})
        EXPECT_NE(lines.find(std::string(R"("file":")") + sound + "\""), std::string::npos) << sound;
}

TEST(DemoPuzzlesPlay, TheGesturesOfTheLaboratoryTimelineSolveEachOfItsPuzzles) {
    const std::string lines = Play(
        [](const fs::path& path) {
            fs::copy_file(fs::path(CONTENT_FIXTURES) / "demo-laboratory-taps.txt", path);
        },
        "Puzzle_LockPick", 5000);
    ExpectEachPuzzleAnswered(lines, kLaboratoryPuzzles, &Puzzle::solved, kFinale);
    // The pick's one jam in the right zone, and each puzzle's sound of success.
    EXPECT_NE(lines.find(R"("type":"host","status":601)"), std::string::npos);
    EXPECT_EQ(lines.find(R"("type":"host","status":602)"), std::string::npos);
    for (const char* sound : {"fxs_mg2_successOpen.wav", "fxs_mg7_mixedLiquid.wav",
                              "fxs_mg10_settingBasePanel.wav", "fxs_mg6_insertGear.wav"})
        EXPECT_NE(lines.find(std::string(R"("file":")") + sound + "\""), std::string::npos) << sound;
}

TEST(DemoPuzzlesPlay, TheGesturesOfTheFinaleTimelineSolveEachOfItsPuzzles) {
    const std::string lines = Play(
        [](const fs::path& path) {
            fs::copy_file(fs::path(CONTENT_FIXTURES) / "demo-finale-taps.txt", path);
        },
        "Finale_Spot", 4500);
    ExpectEachPuzzleAnswered(lines, kFinalePuzzles, &Puzzle::solved, kStoryEnd);
}

}  // namespace
