// The demo's puzzles with the `lanternfly` player: from their first script, each puzzle is launched,
// given up with its close button (or, without one, played to its end), answered by its line, and the
// story goes on to the next one and to the credits, which return to the title.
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
    // Taps in turn: at the top of the screen, which ends the dialogue's waits; on the point every safe's
    // and the wires' close button covers; on the spot-the-difference close button; on the kick button
    // (beside the dial and the lights); on the one-button dialog's confirm.
    {
        const char* points[] = {"640 60", "1045 170", "1240 60", "795 265", "640 470"};
        std::ofstream taps(dir / "taps.txt");
        for (int frame = 30, i = 0; frame < 5500; frame += 20, ++i)
            taps << frame << " tap " << points[i % 5] << "\n";
    }
    const std::string command = std::string(PLAYER_EXECUTABLE) +
                                " --headless --frames 6000 --start-scene Puzzle_SafeDial --resources '" +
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
        bool reportsResult;  // a "조건문" on "mg_clear" follows
        const char* next;    // the first words of the line the story goes on with
    } puzzles[] = {
        {"callSafeDial", true, R"("대사","다이얼은","끝내")"},
        {"callSafeButton1", true, R"("대사","번호를","몇")"},
        {"callSafeButton3", true, R"("대사","벽금고는","열리지")"},
        {"callSafeButton2", true, R"("대사","불빛","단추는")"},
        {"callWireConnect", true, R"("대사","전선을","잘못")"},
        {"callSpot_the_Difference", true, R"("대사","아무리","보아도")"},
        {"callKick", false, R"("대사","문이","부서지며")"},
        {"callDarkRoom", false, R"("대사","불빛이","닿는")"},
    };
    size_t at = 0;
    for (const auto& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.callback);
        at = lines.find(std::string(R"("words":["함수호출",")") + puzzle.callback + "\"]", at);
        ASSERT_NE(at, std::string::npos);
        if (puzzle.reportsResult) {
            at = lines.find(R"("words":["조건문","mg_clear","같다","1",)", at);
            ASSERT_NE(at, std::string::npos);
        }
        const size_t line = lines.find(puzzle.next, at);
        ASSERT_NE(line, std::string::npos);
        at = line;
    }
    // The ending rolls the credits, which end on the title.
    at = lines.find(R"("words":["함수호출","callGameOver"])", at);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(lines.find(R"("type":"scene","name":"MainMenu")", at), std::string::npos) << "the story's end";
    EXPECT_EQ(lines.find("CallFunC Not Found"), std::string::npos);
}

}  // namespace
