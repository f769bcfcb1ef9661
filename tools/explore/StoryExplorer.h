// The story explorer: plays the story headless from a start script and follows every branch (each
// choice button and area, a pending script timer, both outcomes of every puzzle), so that an author
// learns which scripts no play reaches, where a play gets stuck and how each ending is reached.
//
// The game's state is more than the interpreter's (pictures, buttons, dialogue rows, running actions on
// the node tree), so a branch goes on from its parent's whole state: the game process itself is the
// snapshot. At a decision each option continues in a fork() of the waiting process (copy-on-write), and
// the forks play on the machine's cores at once; one coordinating process keeps the states already
// played and takes the plays' findings in breadth-first order, so the first path found to a stop is a
// shortest one and the report is the same whatever the number of jobs. The older way, a replay of every
// branch's decisions from a fresh start on the fixed-step clock (which repeats exactly), gives the same
// report one branch at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lf::explore {

struct ExploreOptions {
    std::vector<std::string> resourceRoots;  // the first root that has a file wins
    std::string writablePath;                // saves of the explored plays (a folder per forked play); kept
    std::string start = "Game_First";
    int64_t maxFrames = 60 * 60 * 10;  // frames one branch may run, counted from the start of play
    int jobs = 0;                      // plays at once; 0: one per core
    bool replay = false;               // replay every branch from a fresh start, one at a time
    double timeoutSeconds = 60;        // wall time a forked play may take to reach its next wait
    // For the explorer's own tests: the forked play that enters `script` crashes (aborts) or hangs there.
    struct Fault {
        enum class Kind { None, Crash, Hang } kind = Kind::None;
        std::string script;
    } faultForTests;
};

// Where a branch stopped.
struct StoryStop {
    std::string kind;  // see kStopKinds in StoryExplorer.cpp
    std::string script;
    int line = 0;  // the script file's line of the event, 0 when unknown
    std::string detail;
    std::vector<std::string> path;  // the decisions taken: button and area names, "(timer)", ...
};

// One event line of the script file and how often the explored plays ran it.
struct EventLine {
    int line = 0;
    std::string script;
    std::size_t index = 0;  // the event's place in its script
    std::vector<std::string> words;
    int64_t runs = 0;
};

struct ExploreReport {
    std::string scriptFile;  // the script file's path, as the coverage lines name it
    std::vector<std::string> reached;
    std::vector<std::string> unreached;
    std::vector<StoryStop> deadEnds;
    std::vector<StoryStop> endings;
    std::vector<StoryStop> cutOff;  // branches that reached the frame limit
    int64_t branches = 0;           // plays run, the first included
    int64_t states = 0;             // distinct decision states
    int64_t frames = 0;             // frames run over all plays
    double seconds = 0;
    int64_t peakSnapshots = 0;              // game processes alive at once, at most (0 for a replay)
    int64_t peakSnapshotMemory = 0;         // their proportional share of memory, at most, in bytes
    int interruptedBy = 0;                  // the signal that ended the exploration early, 0 when none did
    bool logLost = false;                   // a play could not write its log lines (a full disk)
    std::map<std::string, int64_t> visits;  // script -> times entered
    std::map<std::pair<std::string, std::string>, int64_t> transitions;  // (from, to) -> times
    std::vector<EventLine> lines;                                        // in file order
};

// A directory for the saves of explored plays, which nobody keeps: in memory (/dev/shm) where the
// machine has it, since the game syncs every save to disk and a play saves every 0.4 s.
std::string ScratchSaveDirectory(const std::string& name);

// Null report with `error` set when the script file cannot be read or parsed.
ExploreReport Explore(const ExploreOptions& options, std::string& error);

std::string ReportJson(const ExploreReport& report);
// The readable summary: counts, then each dead end and ending with its path.
std::string ReportSummary(const ExploreReport& report);
// The story as played, in Graphviz's dot language: scripts with visit counts, transitions with theirs,
// unreached scripts dashed.
std::string VisitGraphDot(const ExploreReport& report);
// "FILE:LINE: played N: WORDS" or "FILE:LINE: never played: WORDS" for every event, in file order.
std::string CoverageText(const ExploreReport& report);

}  // namespace lf::explore
