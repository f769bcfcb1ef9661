// lanternfly-lsp: a Language Server Protocol server for story files ("ko.xml"), on standard input and
// output. Exit code 0 after "shutdown" and "exit", 1 when the client leaves without them, 2 for bad usage.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/lsp/LanguageServer.h"

namespace {

constexpr const char* kUsage =
    "usage: lanternfly-lsp [--resources DIR]... [--stdio]\n"
    "A language server for story files, speaking the Language Server Protocol on standard input and\n"
    "output: the linter's findings as diagnostics, completion of command words, script names, variables\n"
    "and resource files, argument hints, hover, go to definition, references and the scripts as\n"
    "document symbols.\n"
    "  --resources DIR  a resource root (repeatable); the client's initialization option \"resources\"\n"
    "                   replaces these. Default: the story's own folder and the bundled sample content.\n"
    "  --stdio          accepted, as some clients pass it: it always talks on standard input and output\n"
    "Exit code: 0 after shutdown and exit, 1 when the client leaves without them, 2 bad usage.\n";

int Fail(const std::string& message) {
    std::cerr << "lanternfly-lsp: " << message << " (see --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    lf::lsp::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--resources") {
            if (i + 1 >= argc) return Fail("--resources needs a directory");
            std::error_code error;
            const fs::path root = fs::absolute(argv[++i], error);
            if (error || !fs::is_directory(root, error))
                return Fail(std::string(argv[i]) + " is not a directory");
            options.resourceRoots.push_back(root);
        } else if (arg == "--stdio") {
            // What several clients pass to say how to talk; standard input and output is the only way here.
        } else {
            return Fail("unknown option " + arg);
        }
    }
    // A client that goes away makes writes fail rather than end the server by a signal; it then ends
    // as its input closes.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    return lf::lsp::RunServer(std::cin, std::cout, std::move(options));
}
