// lanternfly-explore: plays every branch of a story headless and reports the scripts no play reaches,
// the dead ends and the endings, each with a shortest path of choices. Exit code 0: no dead end,
// 1: dead ends found, 2: bad usage, an unreadable story or a file that cannot be written. An interrupted
// explorer ends its plays and then itself by the signal it got.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/FileWrite.h"
#include "lint/CatalogLint.h"
#include "tools/explore/StoryExplorer.h"

namespace {

namespace fs = std::filesystem;

// Turns the command line into one ExploreOptions, hands it to Explore, and spreads the resulting
// report over standard output and up to three files. Arguments are checked in full before anything
// is created on disk. Standard error points at the log file only while Explore runs, so messages
// before and after it still reach the user. The scratch directory is removed before any result is
// examined. An interruption is handled first, then an exploration error, then a lost log, and only
// after those are the summary and files written.
constexpr const char* kUsage =
    "usage: lanternfly-explore [--resources DIR]... [--start NAME] [--max-frames N] [--report FILE.json]\n"
    "                          [--graph FILE.dot] [--coverage FILE] [--log FILE] [--jobs N] [--replay]\n"
    "                          [--timeout SECONDS]\n"
    "Plays the story headless from the start script and follows every choice, timer and puzzle outcome.\n"
    "  --resources DIR   a resource root (repeatable; default: the bundled sample content)\n"
    "  --start NAME      the script to start from (default \"Game_First\")\n"
    "  --max-frames N    frames one branch may run (default 36000, 10 minutes of play)\n"
    "  --jobs N          plays at once, each forked from the play it branches from (default: one per core)\n"
    "  --replay          replay every branch from a fresh start instead, one at a time\n"
    "  --timeout S       wall-clock seconds a play may take to reach its next wait (default 60)\n"
    "  --report FILE     the report as JSON\n"
    "  --graph FILE      the story as played, with visit counts, for Graphviz\n"
    "  --coverage FILE   every event line of ko.xml, played or never played\n"
    "  --log FILE        the game's log lines (default: discarded)\n"
    "Exit code: 0 no dead end, 1 dead ends found, 2 bad usage, unreadable story or unwritable output.\n";

// Returns the exit code for bad usage, so callers can report and leave main in one statement:
// return Fail(...).
int Fail(const std::string& message) {
    std::cerr << "lanternfly-explore: " << message << " (see --help)\n";
    return 2;
}

}  // namespace

// Options are read left to right: a repeated --resources adds another root, while repeating any
// other option with a value keeps the last one.
int main(int argc, char** argv) {
    lf::explore::ExploreOptions options;
    std::string reportFile, graphFile, coverageFile, logFile = "/dev/null";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--replay") {
            options.replay = true;
            continue;
        }
        static const std::string_view kWithValue[] = {"--resources", "--start", "--max-frames",
                                                      "--report",    "--graph", "--coverage",
                                                      "--log",       "--jobs",  "--timeout"};
        // Checking the table first lets "needs a value" be handled in one place and leaves --log
        // as the final else below. A new option with a value needs both an entry here and its own
        // branch, or its value would end up as the log file name.
        if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue))
            return Fail("unknown argument " + arg);
        if (i + 1 >= argc) return Fail(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--resources") {
            std::error_code error;
            // A relative root is resolved against the current directory now, so it no longer
            // depends on where the process stands later.
            options.resourceRoots.push_back(fs::absolute(value, error).string());
            if (error) return Fail("--resources needs a directory");
        } else if (arg == "--start") {
            options.start = value;
        } else if (arg == "--max-frames") {
            // from_chars skips no spaces and accepts no plus sign, and the end check demands that
            // the whole value was used: "500" passes, while "500x", "" and a number too large for
            // the field are refused.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.maxFrames);
            if (ec != std::errc() || end != value.data() + value.size() || options.maxFrames <= 0)
                return Fail("--max-frames needs a number of frames");
        } else if (arg == "--jobs") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.jobs);
            if (ec != std::errc() || end != value.data() + value.size() || options.jobs <= 0)
                return Fail("--jobs needs a number of plays");
        } else if (arg == "--timeout") {
            char* end = nullptr;
            options.timeoutSeconds = std::strtod(value.c_str(), &end);
            // strtod accepts "inf" and "nan" and turns an overflow into infinity, so the finite
            // check is needed besides the one for trailing text. An empty value needs its own test
            // because strtod then stops at the terminator, just as it does after a good number.
            if (value.empty() || *end != '\0' || !std::isfinite(options.timeoutSeconds) ||
                options.timeoutSeconds <= 0)
                return Fail("--timeout needs a number of seconds");
        } else if (arg == "--report") {
            reportFile = value;
        } else if (arg == "--graph") {
            graphFile = value;
        } else if (arg == "--coverage") {
            coverageFile = value;
        } else {
            logFile = value;
        }
    }
    // The explorer's own tests make a forked play crash or hang: "crash:SCRIPT" or "hang:SCRIPT".
    if (const char* fault = std::getenv("LANTERNFLY_EXPLORE_TEST_FAULT")) {
        const std::string_view text = fault;
        using Kind = lf::explore::ExploreOptions::Fault::Kind;
        // "crash:Game_First" matches the first prefix, and cutting its 6 characters leaves the
        // script "Game_First". Text with neither prefix leaves the option as it was.
        for (const auto& [prefix, kind] : {std::pair{"crash:", Kind::Crash}, {"hang:", Kind::Hang}}) {
            if (text.starts_with(prefix))
                options.faultForTests = {kind, std::string(text.substr(std::strlen(prefix)))};
        }
    }
    // Applied after parsing, so naming even one root replaces the bundled ones instead of adding
    // to them.
    if (options.resourceRoots.empty()) options.resourceRoots = lf::FileUtils::bundledResourceRoots();
    // These are only warnings and do not affect the exit code. They must be printed before
    // standard error is redirected, or they would land in the log.
    for (const std::string& warning : lf::lint::ForeignCatalogWarnings(
             lf::lint::FindInRoots("ko.xml", options.resourceRoots), options.resourceRoots))
        std::cerr << "lanternfly-explore: warning: " << warning << "\n";
    const fs::path writable = lf::explore::ScratchSaveDirectory("lanternfly-explore");
    options.writablePath = writable.string();

    // The game logs to standard error; a play per branch would bury the report under its lines.
    const int savedStderr = dup(STDERR_FILENO);
    // O_TRUNC drops the log of an earlier run, and O_APPEND makes each write land at the current
    // end of the file. A failed open is reported while standard error is still the user's.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (log < 0) return Fail("cannot write " + logFile);
    dup2(log, STDERR_FILENO);
    // Descriptor 2 now refers to the same open file, so the extra descriptor can go.
    close(log);
    std::string error;
    lf::explore::ExploreReport report = lf::explore::Explore(options, error);
    // The flush has to come before standard error is restored, or lines still buffered would go to
    // the terminal. It also brings out late write errors such as a full disk; report.logLost adds
    // a loss that Explore noticed itself.
    const bool logWritten = std::fflush(stderr) == 0 && !std::ferror(stderr) && !report.logLost;
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    std::error_code ignored;
    // Must happen before the raise below, because dying by a signal runs no later code. A failed
    // removal does not change the result.
    fs::remove_all(writable, ignored);
    if (report.interruptedBy != 0) {
        std::cerr << "lanternfly-explore: interrupted\n";
        // With the default action restored, raising the same signal ends the process by it, so a
        // calling shell or build sees an interruption and not an ordinary exit code.
        std::signal(report.interruptedBy, SIG_DFL);
        raise(report.interruptedBy);
    }
    if (!error.empty()) {
        std::cerr << "lanternfly-explore: " << error << "\n";
        return 2;
    }

    if (!logWritten) {
        std::cerr << "lanternfly-explore: cannot write the log " << logFile << "\n";
        return 2;
    }
    std::cout << lf::explore::ReportSummary(report);
    // Output to a full disk may fail only when the buffer is written, so the flush is what proves
    // that the summary got out.
    if (!std::cout.flush()) {
        std::cerr << "lanternfly-explore: cannot write the summary to standard output\n";
        return 2;
    }
    // All requested texts are built before the first file is written. An option that was not given
    // keeps an empty name, which skips both the building and the writing.
    const std::pair<const std::string*, std::string> outputs[] = {
        {&reportFile, reportFile.empty() ? "" : lf::explore::ReportJson(report)},
        {&graphFile, graphFile.empty() ? "" : lf::explore::VisitGraphDot(report)},
        {&coverageFile, coverageFile.empty() ? "" : lf::explore::CoverageText(report)},
    };
    // The first failure ends the run, so files later in the list are not written, while earlier
    // ones stay.
    for (const auto& [file, text] : outputs) {
        std::string reason;
        if (!file->empty() && !lf::WriteWholeFile(*file, text, &reason)) {
            std::cerr << "lanternfly-explore: cannot write " << *file << ": " << reason << "\n";
            return 2;
        }
    }
    return report.deadEnds.empty() ? 0 : 1;
}
