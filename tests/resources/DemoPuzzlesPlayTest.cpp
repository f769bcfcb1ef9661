// The demo's puzzles with the `lanternfly` player, from their first script: each puzzle is launched and
// either given up with its close button or solved by the gestures of demo-puzzles-taps.txt, answered by
// its own line for that, and the story goes on to the next one and to its end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The trace of a run from the first puzzle with the input `input` (written by `write` into the run's
// folder).
std::string Play(const std::function<void(const fs::path&)>& write) {
    const fs::path dir = fs::temp_directory_path() / ("lanternfly-demo-puzzles-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write(dir / "taps.txt");
    const std::string command = std::string(PLAYER_EXECUTABLE) +
                                " --headless --frames 4000 --start-scene Puzzle_SafeDial --resources '" +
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
    const char* givenUp;  // the first words of the puzzle's "given up" line
    const char* solved;   // and of its "solved" line
};
const Puzzle kPuzzles[] = {
    {"callSafeDial", R"("대사","다이얼은","끝내")", R"("대사","딸깍","소리와")"},
    {"callSafeButton1", R"("대사","번호를","몇")", R"("대사","삐","소리와")"},
    {"callSafeButton3", R"("대사","벽금고는","열리지")", R"("대사","벽금고가","조용히")"},
    {"callSafeButton2", R"("대사","불빛","단추는")", R"("대사","여섯","개의")"},
    {"callWireConnect", R"("대사","전선을","잘못")", R"("대사","마지막","전선을")"},
};

// Each puzzle's callback, then its "mg_clear" branch taking the line `lineOf` picks, in story order, then
// the story's end; and nothing is complained about.
void ExpectEachPuzzleAnswered(const std::string& lines, const char* Puzzle::*lineOf) {
    size_t at = 0;
    for (const Puzzle& puzzle : kPuzzles) {
        SCOPED_TRACE(puzzle.callback);
        at = lines.find(std::string(R"("words":["함수호출",")") + puzzle.callback + "\"]", at);
        ASSERT_NE(at, std::string::npos);
        at = lines.find(R"("words":["조건문","mg_clear","같다","1",)", at);
        ASSERT_NE(at, std::string::npos);
        const size_t line = lines.find(puzzle.*lineOf, at);
        ASSERT_NE(line, std::string::npos);
        EXPECT_EQ(line, lines.find(R"("대사")", at)) << "the first line after the branch";
        at = line;
    }
    EXPECT_NE(lines.find(R"("type":"scene","name":"MainMenu")", at), std::string::npos) << "the story's end";
    // A warning or an error means something the puzzles need is missing or could not be done.
    for (const char* complaint : {R"("level":"warning")", R"("level":"error")"}) {
        const size_t at = lines.find(complaint);
        EXPECT_EQ(at, std::string::npos) << lines.substr(at == std::string::npos ? 0 : at, 200);
    }
}

TEST(DemoPuzzlesPlay, EachPuzzleIsReachedAndGivingUpTakesItsOwnLine) {
    const std::string lines = Play([](const fs::path& path) {
        // Taps that end the lines at the top of the screen, and taps on the point every puzzle's close
        // button covers.
        std::ofstream taps(path);
        for (int frame = 30; frame < 3000; frame += 20)
            taps << frame << (frame % 40 == 30 ? " tap 640 60\n" : " tap 1045 170\n");
    });
    ExpectEachPuzzleAnswered(lines, &Puzzle::givenUp);
    EXPECT_EQ(lines.find(R"("type":"host","status":501)"), std::string::npos);
}

TEST(DemoPuzzlesPlay, TheGesturesOfTheTimelineSolveEachPuzzle) {
    const std::string lines = Play([](const fs::path& path) {
        fs::copy_file(fs::path(CONTENT_FIXTURES) / "demo-puzzles-taps.txt", path);
    });
    ExpectEachPuzzleAnswered(lines, &Puzzle::solved);
    // A vibration for each right number of the dial, and the sounds of the opened safes.
    size_t vibrations = 0;
    for (size_t at = lines.find(R"("type":"host","status":501)"); at != std::string::npos;
         at = lines.find(R"("type":"host","status":501)", at + 1))
        ++vibrations;
    EXPECT_EQ(vibrations, 3u);
    for (const char* sound : {"fxs_mg1_successOpen.wav", "fxs_mg5_correctNum.wav"})
        EXPECT_NE(lines.find(std::string(R"("file":")") + sound + "\""), std::string::npos) << sound;
}

}  // namespace
