// lanternfly-lint: checks a script file before it ships and prints findings as FILE:LINE: messages that
// editors can jump to. Exit code 0: no error (warnings allowed), 1: errors found, 2: bad usage, an
// unreadable file or findings or a graph that cannot be written.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "lint/CatalogLint.h"
#include "lint/ScriptLint.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lanternfly-lint [--resources DIR]... [--graph FILE.dot] FILE\n"
    "Checks a script file. Pictures, sounds and fonts are looked up in the resource roots (default: the\n"
    "script's folder and the bundled sample content); \"SceneInfo.xml\" found there adds starting points,\n"
    "and it and \"ItemInfo.xml\" are checked against the script and its folder.\n"
    "  --resources DIR  a resource root (repeatable; replaces the default roots)\n"
    "  --graph FILE     write the scripts' call graph for Graphviz\n"
    "Exit code: 0 no error, 1 errors found, 2 bad usage, unreadable file or unwritable output.\n";

std::optional<std::string> ReadFile(const fs::path& path) {
    return lf::ReadWholeFile(path.string());
}

int Fail(const std::string& message) {
    std::cerr << "lanternfly-lint: " << message << " (see --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> roots;
    std::string graphFile;
    std::string scriptFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--resources" || arg == "--graph") {
            if (i + 1 >= argc) return Fail(arg + " needs a value");
            if (arg == "--resources") {
                // Taken from the working directory once, as the player does.
                std::error_code error;
                roots.push_back(fs::absolute(argv[++i], error));
                if (error) return Fail("--resources needs a directory");
            } else {
                graphFile = argv[++i];
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("unknown option " + arg);
        } else if (!scriptFile.empty()) {
            return Fail("one script file at a time (" + scriptFile + ", " + arg + ")");
        } else {
            scriptFile = arg;
        }
    }
    if (scriptFile.empty()) return Fail("no script file given");
    std::optional<std::string> text = ReadFile(scriptFile);
    if (!text) {
        std::cerr << "lanternfly-lint: cannot read " << scriptFile << "\n";
        return 2;
    }
    if (roots.empty()) roots = lf::lint::DefaultResourceRoots(scriptFile);

    const lf::lint::StoryCheck check =
        lf::lint::CheckStory(scriptFile, *text, std::vector<std::string>(roots.begin(), roots.end()));
    for (const std::string& line : check.lines) std::cout << line << "\n";
    // Findings lost on a full disk would read as a clean script.
    if (!std::cout.flush()) {
        std::cerr << "lanternfly-lint: cannot write the findings to standard output\n";
        return 2;
    }
    std::string reason;
    if (!graphFile.empty() && !lf::WriteWholeFile(graphFile, lf::lint::CallGraphDot(check.script), &reason)) {
        std::cerr << "lanternfly-lint: cannot write " << graphFile << ": " << reason << "\n";
        return 2;
    }
    return check.hasError ? 1 : 0;
}
