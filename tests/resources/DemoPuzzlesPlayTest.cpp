// The demo's puzzles with the `lanternfly` player: from their first script, each puzzle is launched,
// given up with its close button, answered by its "given up" line, and the story goes on to the next
// one and to its end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DemoPuzzlesPlay, EachPuzzleIsReachedAndGivingUpTakesItsOwnLine) {
    const fs::path dir = fs::temp_directory_path() / ("lanternfly-demo-puzzles-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Taps that end the dialogue's waits at the top of the screen, and taps on the point every puzzle's
    // close button covers.
    {
        std::ofstream taps(dir / "taps.txt");
        for (int frame = 30; frame < 3000; frame += 20)
            taps << frame << (frame % 40 == 30 ? " tap 640 60\n" : " tap 1045 170\n");
    }
    const std::string command = std::string(PLAYER_EXECUTABLE) +
                                " --headless --frames 4000 --start-scene Puzzle_SafeDial --resources '" +
                                std::string(LANTERNFLY_RESOURCE_DIR) + "' --writable '" +
                                (dir / "save").string() + "' --input '" + (dir / "taps.txt").string() +
                                "' --trace '" + (dir / "trace.jsonl").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string lines = Bytes(dir / "trace.jsonl");
    fs::remove_all(dir);

    const struct {
        const char* callback;
        const char* givenUp;  // the first words of the puzzle's "given up" line
    } puzzles[] = {
        {"callSafeDial", R"("대사","다이얼은","끝내")"},
        {"callSafeButton1", R"("대사","번호를","몇")"},
        {"callSafeButton3", R"("대사","벽금고는","열리지")"},
        {"callSafeButton2", R"("대사","불빛","단추는")"},
        {"callWireConnect", R"("대사","전선을","잘못")"},
    };
    size_t at = 0;
    for (const auto& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.callback);
        at = lines.find(std::string(R"("words":["함수호출",")") + puzzle.callback + "\"]", at);
        ASSERT_NE(at, std::string::npos);
        at = lines.find(R"("words":["조건문","mg_clear","같다","1",)", at);
        ASSERT_NE(at, std::string::npos);
        const size_t line = lines.find(puzzle.givenUp, at);
        ASSERT_NE(line, std::string::npos);
        at = line;
    }
    EXPECT_NE(lines.find(R"("type":"scene","name":"MainMenu")", at), std::string::npos) << "the story's end";
    // Every callback, picture and sound the puzzles ask for is there.
    for (const char* missing : {"CallFunC Not Found", "cannot find", "cannot decode", "cannot play"})
        EXPECT_EQ(lines.find(missing), std::string::npos) << missing;
}

}  // namespace
