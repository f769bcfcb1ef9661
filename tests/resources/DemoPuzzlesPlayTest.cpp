// The demo's puzzles with the `lanternfly` player: from the first script of a block of puzzles, each
// puzzle is launched, given up, answered by its "given up" line, and the story goes on to the next one
// and to its end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays the demo from the script `start` with a tap every 20 frames, cycling through `points` (window
// points), and returns the trace.
std::string Play(const std::string& start, const std::vector<std::pair<int, int>>& points, int frames) {
    const fs::path dir =
        fs::temp_directory_path() / ("lanternfly-demo-puzzles-" + start + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream taps(dir / "taps.txt");
        size_t next = 0;
        for (int frame = 30; frame < frames - 100; frame += 20, next = (next + 1) % points.size())
            taps << frame << " tap " << points[next].first << " " << points[next].second << "\n";
    }
    const std::string command = std::string(PLAYER_EXECUTABLE) + " --headless --frames " +
                                std::to_string(frames) + " --start-scene " + start + " --resources '" +
                                std::string(LANTERNFLY_RESOURCE_DIR) + "' --writable '" +
                                (dir / "save").string() + "' --input '" + (dir / "taps.txt").string() +
                                "' --trace '" + (dir / "trace.jsonl").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::string lines = Bytes(dir / "trace.jsonl");
    fs::remove_all(dir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return lines;
}

struct Puzzle {
    const char* callback;
    const char* givenUp;  // the first words of the puzzle's "given up" line
};

// Each puzzle in turn: its callback, its branch on "mg_clear", its "given up" line. Returns where the
// last line was found, or npos.
size_t EachGivenUp(const std::string& lines, const std::vector<Puzzle>& puzzles) {
    size_t at = 0;
    for (const Puzzle& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.callback);
        at = lines.find(std::string(R"("words":["함수호출",")") + puzzle.callback + "\"]", at);
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos) return at;
        at = lines.find(R"("words":["조건문","mg_clear","같다","1",)", at);
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos) return at;
        at = lines.find(puzzle.givenUp, at);
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos) return at;
    }
    EXPECT_EQ(lines.find("CallFunC Not Found"), std::string::npos);
    return at;
}

TEST(DemoPuzzlesPlay, EachPuzzleIsReachedAndGivingUpTakesItsOwnLine) {
    // Taps that end the dialogue's waits at the top of the screen, and taps on the point every puzzle's
    // close button covers.
    const std::string lines = Play("Puzzle_SafeDial", {{640, 60}, {1045, 170}}, 4000);
    const size_t at = EachGivenUp(lines, {
                                             {"callSafeDial", R"("대사","다이얼은","끝내")"},
                                             {"callSafeButton1", R"("대사","번호를","몇")"},
                                             {"callSafeButton3", R"("대사","벽금고는","열리지")"},
                                             {"callSafeButton2", R"("대사","불빛","단추는")"},
                                             {"callWireConnect", R"("대사","전선을","잘못")"},
                                         });
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(lines.find(R"("words":["북마크","Puzzle_LockPick"])", at), std::string::npos)
        << "the next puzzles";
}

TEST(DemoPuzzlesPlay, TheLaboratoryPuzzlesAreReachedAndGivingUpEndsTheStory) {
    // The dialogue's taps; the lockpick's turn button (three turns fail with the pick at rest) and the
    // failure notice's button; the drug table's close button; the box's and the clock's, which overlap.
    const std::string lines =
        Play("Puzzle_LockPick", {{640, 60}, {640, 570}, {640, 470}, {1150, 140}, {1050, 100}}, 5000);
    const size_t at = EachGivenUp(lines, {
                                             {"callLockPick", R"("대사","따개가","휘어")"},
                                             {"callDrugMix", R"("대사","약을","섞다")"},
                                             {"callBox", R"("대사","조각은","끝내")"},
                                             {"callWheelFit", R"("대사","톱니바퀴는","맞물리지")"},
                                         });
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(lines.find(R"("type":"scene","name":"MainMenu")", at), std::string::npos) << "the story's end";
}

}  // namespace
