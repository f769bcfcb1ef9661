// The installed programs, as `cmake --install` of this build puts them into a scratch prefix, or as an
// installation made elsewhere has them (LANTERNFLY_INSTALLED_PREFIX: CI's unpacked Debian package): the
// game plays from launch with no resource roots from any folder, the story authors' tools find the
// installed story, and the desktop reads the menu entry, the icons and the metadata.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "tools/gen/Manifest.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    return lf::ReadWholeFile(path.string()).value_or("");
}

// Runs `command` through the shell in `folder` with the output in `out`; returns the exit code.
int RunIn(const fs::path& folder, const std::string& command, const fs::path& out) {
    const std::string line = "cd '" + folder.string() + "' && " + command + " >'" + out.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture's size, and whether it is more than one flat colour; {0, 0, false} when it does not load.
struct Picture {
    int width = 0, height = 0;
    bool varied = false;
};

Picture Look(const fs::path& path) {
    const std::optional<std::string> bytes = lf::ReadWholeFile(path.string());
    const std::optional<lf::Image> image = bytes ? lf::SdlImageCodec().decode(*bytes) : std::nullopt;
    if (!image) return {};
    Picture picture{image->width, image->height, false};
    for (std::size_t i = 4; i < image->rgba.size() && !picture.varied; i += 4)
        picture.varied = !std::equal(image->rgba.begin(), image->rgba.begin() + 4, image->rgba.begin() + i);
    return picture;
}

class Installed : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = fs::temp_directory_path() / ("lanternfly-install-" + std::to_string(getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "elsewhere");
        if (handedIn()) {
            prefix_ = fs::absolute(std::getenv("LANTERNFLY_INSTALLED_PREFIX"));
            installLog_ = "installed elsewhere, at " + prefix_.string();
            return;
        }
        prefix_ = scratch_ / "prefix";
        const fs::path log = scratch_ / "install.txt";
        const int code = RunIn(
            scratch_,
            std::string(CMAKE_COMMAND) + " --install '" BUILD_DIR "' --prefix '" + prefix_.string() + "'",
            log);
        installLog_ = ReadText(log);
        if (code != 0) prefix_.clear();
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }

    void SetUp() override { ASSERT_FALSE(prefix_.empty()) << "cmake --install failed:\n" << installLog_; }

    // Whether the installation is one made elsewhere rather than this build's.
    static bool handedIn() {
        const char* made = std::getenv("LANTERNFLY_INSTALLED_PREFIX");
        return made != nullptr && made[0] != '\0';
    }
    static fs::path program(const std::string& name) { return prefix_ / INSTALL_BINDIR / name; }
    static fs::path content() { return prefix_ / INSTALL_CONTENTDIR; }
    // Where the programs run from: a folder that has nothing of the game.
    static fs::path elsewhere() { return scratch_ / "elsewhere"; }
    static fs::path desktopEntry() {
        return prefix_ / "share/applications/com.moonquarry.Lanternfly.desktop";
    }

    static inline fs::path scratch_;
    static inline fs::path prefix_;
    static inline std::string installLog_;
};

TEST_F(Installed, GamePlaysFromLaunchIntoTheStoryFromAnyFolderWithNoResourceRoots) {
    const fs::path out = elsewhere() / "game.txt";
    ASSERT_EQ(RunIn(elsewhere(),
                    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + program("lanternfly").string() +
                        "' --headless --frames 1200 --input '" RUN_GAME_INPUT
                        "' --writable save --trace trace.jsonl --screenshot 500:title.png --screenshot "
                        "1199:story.png",
                    out),
              0)
        << ReadText(out);
    std::istringstream trace(ReadText(elsewhere() / "trace.jsonl"));
    std::string line, complaints;
    ASSERT_TRUE(std::getline(trace, line));
    EXPECT_EQ(line, R"({"frame":-1,"type":"version","version":")" LANTERNFLY_VERSION R"("})");
    bool played = false;
    do {
        // A file the installation left out is a picture not found, a save not copied, a story not read.
        if (line.find(R"("level":"warning")") != std::string::npos ||
            line.find(R"("level":"error")") != std::string::npos)
            complaints += line + "\n";
        played |= line.find(R"("type":"scene","name":"ScriptScene")") != std::string::npos;
    } while (std::getline(trace, line));
    EXPECT_EQ(complaints, "");
    EXPECT_TRUE(played);
    for (const char* shot : {"title.png", "story.png"}) {
        SCOPED_TRACE(shot);
        const Picture picture = Look(elsewhere() / shot);
        EXPECT_EQ(picture.width, 1280);
        EXPECT_TRUE(picture.varied);
    }
}

TEST_F(Installed, AuthorToolsFindTheInstalledContentFromTheirOwnFolder) {
    // The story alone in a folder of its own: its pictures, sounds and font come from the installation.
    fs::create_directories(scratch_ / "story");
    fs::copy_file(content() / "ko.xml", scratch_ / "story" / "ko.xml", fs::copy_options::overwrite_existing);
    const fs::path lint = elsewhere() / "lint.txt";
    EXPECT_EQ(RunIn(elsewhere(), "'" + program("lanternfly-lint").string() + "' ../story/ko.xml", lint), 0)
        << ReadText(lint);
    // The story has no catalogs of its own: the installed sample's are named, and nothing else.
    const std::string found = ReadText(lint);
    for (const char* catalog : {"SceneInfo.xml", "ItemInfo.xml"}) {
        EXPECT_NE(found.find(std::string("../story/ko.xml:1: warning: \"") + catalog + "\" comes from "),
                  std::string::npos)
            << found;
    }
    EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 2) << found;

    // The language server, as an editor starts it for that story: no finding, so it found the content.
    auto json = [](const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') {
                out += "\\n";
            } else if (c != '\r') {
                out += c;
            }
        }
        return out + "\"";
    };
    auto frame = [](const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const std::string uri = json("file://" + (scratch_ / "story" / "ko.xml").string());
    const std::string session =
        frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
        frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":)" + uri +
              R"(,"languageId":"xml","version":1,"text":)" + json(ReadText(scratch_ / "story" / "ko.xml")) +
              "}}}") +
        frame(
            R"({"jsonrpc":"2.0","id":2,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":)" +
            uri + "}}}") +
        frame(R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})") +
        frame(R"({"jsonrpc":"2.0","method":"exit"})");
    std::ofstream(elsewhere() / "lsp-in.txt", std::ios::binary) << session;
    const fs::path lsp = elsewhere() / "lsp.txt";
    EXPECT_EQ(RunIn(elsewhere(), "'" + program("lanternfly-lsp").string() + "' <lsp-in.txt", lsp), 0)
        << ReadText(lsp);
    EXPECT_NE(ReadText(lsp).find(R"("diagnostics":[])"), std::string::npos) << ReadText(lsp).substr(0, 2000);

    const fs::path explore = elsewhere() / "explore.txt";
    EXPECT_EQ(RunIn(elsewhere(), "'" + program("lanternfly-explore").string() + "' --start Ending", explore),
              0)
        << ReadText(explore);
    EXPECT_EQ(ReadText(explore).rfind("explored " + (content() / "ko.xml").string() + ":", 0), 0u)
        << ReadText(explore);
}

TEST_F(Installed, MenuEntryStartsTheInstalledGameWithAnIconAtEverySize) {
    const std::string entry = ReadText(desktopEntry());
    const std::size_t exec = entry.find("\nExec=");
    ASSERT_NE(exec, std::string::npos) << entry;
    const std::string command = entry.substr(exec + 6, entry.find('\n', exec + 1) - exec - 6);
    const std::string game = std::string("/") + INSTALL_BINDIR + "/lanternfly";
    // By its full path, so the entry works from a prefix off the PATH: here, or where the package goes.
    EXPECT_EQ(command.front(), '/');
    EXPECT_TRUE(command.ends_with(game)) << command;
    if (!handedIn()) {
        EXPECT_EQ(command, program("lanternfly").string());
    }

    std::string error;
    const auto icons = lf::gen::LoadManifest(ICON_MANIFEST, error);
    ASSERT_TRUE(icons && !icons->empty()) << error;
    for (const lf::gen::ManifestEntry& icon : *icons) {
        const std::string size = std::to_string(icon.width) + "x" + std::to_string(icon.height);
        SCOPED_TRACE(size);
        const Picture picture =
            Look(prefix_ / "share/icons/hicolor" / size / "apps/com.moonquarry.Lanternfly.png");
        EXPECT_EQ(picture.width, icon.width);
        EXPECT_EQ(picture.height, icon.height);
        EXPECT_TRUE(picture.varied);
    }
}

TEST_F(Installed, DesktopEntryAndMetadataPassTheDesktopsOwnChecks) {
    // An installation handed in for checking (CI's package) is checked in full.
    const bool validators =
        std::system("{ command -v desktop-file-validate && command -v appstreamcli; } >/dev/null 2>&1") == 0;
    if (!validators && !handedIn())
        GTEST_SKIP()
            << "desktop-file-utils or appstream is not installed (tools/install-deps.sh installs them)";
    const fs::path out = elsewhere() / "validate.txt";
    // Warnings count too: the validator prints them and still exits with 0.
    EXPECT_EQ(RunIn(elsewhere(), "desktop-file-validate '" + desktopEntry().string() + "'", out), 0)
        << ReadText(out);
    EXPECT_EQ(ReadText(out), "");
    EXPECT_EQ(RunIn(elsewhere(),
                    "appstreamcli validate --no-net '" +
                        (prefix_ / "share/metainfo/com.moonquarry.Lanternfly.metainfo.xml").string() + "'",
                    out),
              0)
        << ReadText(out);
}

}  // namespace
