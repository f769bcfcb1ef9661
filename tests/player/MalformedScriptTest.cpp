// The player runs malformed scripts headless to their last frame: no crash, no hang (each run has a
// time limit) and no runaway memory (each run has an address-space limit, except under AddressSanitizer,
// which reserves more than any limit would allow).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

using Event = std::vector<std::string>;

std::string Script(const std::vector<Event>& events) {
    std::string xml = "<ELM>\n<SCRIPT NAME=\"Game_First\">\n";
    for (const Event& event : events) {
        xml += "<EVT>";
        for (const std::string& word : event) xml += "<TXT>" + word + "</TXT>";
        xml += "</EVT>\n";
    }
    return xml + "</SCRIPT>\n</ELM>\n";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MalformedScript : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lanternfly-malformed-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "res");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays `xml` as "ko.xml" from "Game_First" for `frames` frames; the exit code, or -1 for a crash,
    // a time-out or the memory limit.
    int Play(const std::string& xml, int frames = 600) {
        std::ofstream(dir_ / "res" / "ko.xml", std::ios::binary) << xml;
        fs::remove_all(dir_ / "save");
        std::string command = "ulimit -t 120";
        if (!kAddressSanitizer) command += "; ulimit -v 4000000";
        command += "; exec " PLAYER_EXECUTABLE " --headless --frames " + std::to_string(frames) +
                   " --start-scene Game_First --resources '" + (dir_ / "res").string() + "' --resources '" +
                   PICTURE_FIXTURES + "' --resources '" + SAMPLE_RESOURCES + "' --writable '" +
                   (dir_ / "save").string() + "' 2>'" + (dir_ / "stderr.txt").string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        stderr_ = ReadText(dir_ / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string stderr_;
};

TEST_F(MalformedScript, EveryShapeRunsToItsLastFrame) {
    std::string deep = "<ELM><SCRIPT NAME=\"Game_First\">";
    for (int i = 0; i < 100000; ++i) deep += "<EVT>";
    Event manyArguments = {"대사"};
    manyArguments.resize(10001, "말");
    const Event picture = {"CG", "bg", "", "640", "360", "0.5", "0.5", "0", "y"};
    auto showing = [&](const char* file) {
        Event event = picture;
        event[2] = file;
        return event;
    };
    struct Case {
        const char* label;
        std::string xml;
        const char* log;  // a line the run writes, or null
        int exit = 0;     // 2: the file loads no script, so there is no "Game_First" to start
    } cases[] = {
        {"nested 100,000 deep", deep,
         "Xml Load Error : ko.xml (line 1, column 5022: Elements nested too deep.)", 2},
        {"a 10 MB TXT", Script({{"대사", std::string(10 << 20, 'x')}, {"대기"}}), nullptr},
        {"10,000 arguments", Script({manyArguments, {"대기"}}), nullptr},
        {"a script calling itself for ever", Script({{"스크립트", "Game_First"}, {"딜레이", "0"}}), nullptr},
        {"font sizes 0, -5 and 100,000",
         Script({{"대사크기", "0"},
                 {"대사", "하나"},
                 {"대사크기", "-5"},
                 {"대사", "둘"},
                 {"대사크기", "100000"},
                 {"대사", "셋"},
                 {"대기"}}),
         nullptr},
        {"line widths 0 and below",
         Script({{"대사길이", "0"},
                 {"대사", "안녕하세요", "여러분"},
                 {"대사길이", "-1"},
                 {"대사", "안녕하세요", "여러분"},
                 {"대사길이", "-2147483648"},
                 {"대사", "안녕하세요", "여러분"},
                 {"대기"}}),
         nullptr},
        {"a picture of 100,000 x 100,000 pixels", Script({showing("huge.png"), {"대기"}}),
         "cannot decode image huge.png"},
        {"a corrupt PNG", Script({showing("broken.png"), {"대기"}}), "cannot decode image broken.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Play(c.xml), c.exit) << stderr_.substr(0, 2000);
        if (c.log) {
            EXPECT_NE(stderr_.find(c.log), std::string::npos) << stderr_.substr(0, 2000);
        }
    }
}

// The linter's fixtures, one per kind of finding: whatever the linter says of them, the game plays them.
TEST_F(MalformedScript, EveryLinterFindingKindRunsToItsLastFrame) {
    int played = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(LINT_FIXTURES)) {
        if (entry.path().extension() != ".xml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const int code = Play(ReadText(entry.path()));
        const bool noScript = stderr_.find("no SCRIPT of that name") != std::string::npos;
        EXPECT_TRUE(code == 0 || (code == 2 && noScript)) << code << "\n" << stderr_.substr(0, 2000);
        ++played;
    }
    EXPECT_GT(played, 0);
}

}  // namespace
