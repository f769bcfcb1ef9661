// The story explorer, side by side in one run: the bundled sample story replayed branch by branch
// (--replay), forked on one core and forked on every core; and a generated story of 10,000 events, 200
// choices and 50 items, forked on every core. Each reports its branches, states, frames and live
// snapshots as counters and the machine's load average as its label (the machine is shared), and the
// run ends with the speed-ups over the replay. Goals: the sample under 5 s, at least 8 times the
// replay's speed on every core and 3 times on one; the generated story under 10 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/explore/StoryExplorer.h"

namespace {

namespace fs = std::filesystem;

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return "load " + one + " " + five + " " + fifteen;
}

std::string Event(const std::vector<std::string>& words) {
    std::string out = "    <EVT>";
    for (const std::string& word : words) out += "<TXT>" + word + "</TXT>";
    return out + "</EVT>\n";
}

// A story of `chapters` chapters that follow one another. Each shows a room, tells a few lines (each a
// touch wait) and ends in a choice: look around, which a line of the next chapter remembers, or go on.
// Every fourth chapter gives an item; the last room's door opens only with the key that the first two
// items combine into, used from the inventory. Dialogue pads the story to `events` events.
struct GeneratedStory {
    int events = 0;
    int choices = 0;
    int items = 0;
};

GeneratedStory WriteStory(const fs::path& dir, int chapters, int events) {
    using Body = std::vector<std::vector<std::string>>;
    const char* rooms[] = {"bg_lobby.jpg", "bg_corridor.jpg", "bg_stairs.jpg", "bg_clinic.jpg",
                           "bg_machine.jpg"};
    const auto chapter = [&](int i) {
        return i < chapters ? "Chapter_" + std::to_string(i) : std::string("Final");
    };
    const auto item = [](int i) { return (i < 10 ? "item_0" : "item_") + std::to_string(i); };
    const auto area = [](const std::string& name, const char* x, const std::string& script) {
        return std::vector<std::string>{"선택지범위", name, x, "300", "0", "0", "10", "200", "200", script};
    };
    GeneratedStory made;
    std::vector<std::pair<std::string, Body>> scripts = {{"Game_First",
                                                          {{"대사창스킨", "dlg_window.png"},
                                                           {"대사크기", "26"},
                                                           {"대사길이", "1120"},
                                                           {"대사출력좌표", "80", "180"},
                                                           {"대사창보이기", "0"},
                                                           {"스크립트", chapter(0)}}}};
    std::vector<std::size_t> chapterScripts;
    for (int i = 0; i < chapters; ++i) {
        const std::string n = std::to_string(i);
        Body body = {{"북마크", chapter(i)},
                     {"DCG", "look"},
                     {"DCG", "go"},
                     {"CG", "bg", rooms[i % 5], "0", "0", "0", "0", "0", "n"}};
        if (i > 0) body.push_back({"조건", "looked_" + std::to_string(i - 1), "같다", "1", "Recall_" + n});
        if (i % 4 == 0 && made.items < 50) {
            ++made.items;
            body.push_back({"변수", item(made.items), "1"});
            body.push_back({"변수", "gettingItem", std::to_string(made.items)});
            body.push_back({"함수호출", "callItemGetting"});
        }
        body.push_back({"대사지우기"});
        body.push_back(area("look", "100", "Look_" + n));
        body.push_back(area("go", "900", chapter(i + 1)));
        body.push_back({"선택지대기"});
        ++made.choices;
        chapterScripts.push_back(scripts.size());
        scripts.push_back({chapter(i), body});
        scripts.push_back({"Look_" + n,
                           {{"DCG", "look"},
                            {"DCG", "go"},
                            {"대사", "둘러보았다."},
                            {"대기"},
                            {"변수", "looked_" + n, "1"},
                            {"스크립트", chapter(i + 1)}}});
        if (i > 0)
            scripts.push_back({"Recall_" + n, {{"대사", "아까", "본", "것이", "떠올랐다."}, {"대기"}}});
    }
    scripts.push_back({"Final", {{"북마크", "RoomAct_Final"}, area("door", "500", "Door"), {"선택지대기"}}});
    scripts.push_back(
        {"Door", {{"DCG", "door"}, {"조건문", "selectedItem", "같다", "51", "Open", "Locked"}}});
    scripts.push_back({"Open", {{"함수호출", "callMainMenu"}}});
    scripts.push_back(
        {"Locked", {{"대사", "잠겨", "있다."}, {"대기"}, {"대사지우기"}, {"스크립트", "Final"}}});
    for (const auto& [name, body] : scripts) made.events += static_cast<int>(body.size());
    // Lines of dialogue, each with its touch wait, go into the chapters in turn after the room is shown.
    for (std::size_t next = 0; made.events < events; next = (next + 1) % chapterScripts.size()) {
        Body& body = scripts[chapterScripts[next]].second;
        if (events - made.events == 1) {
            body.insert(body.begin() + 4, {"대사지우기"});
            ++made.events;
            continue;
        }
        body.insert(body.begin() + 4, {{"대사", "복도", "끝에서", "발소리가", "들렸다."}, {"대기"}});
        made.events += 2;
    }
    std::ofstream ko(dir / "ko.xml");
    ko << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ELM>\n";
    for (const auto& [name, body] : scripts) {
        ko << "  <SCRIPT NAME=\"" << name << "\">\n";
        for (const std::vector<std::string>& words : body) ko << Event(words);
        ko << "  </SCRIPT>\n";
    }
    ko << "</ELM>\n";
    // Items 1 and 2 combine into the key, 51; the pictures are the sample's.
    std::ofstream catalog(dir / "ItemInfo.xml");
    catalog << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ItemInfo>\n";
    for (int i = 1; i <= 51; ++i) {
        catalog << "  <Item><Name>물건 " << i << "</Name><Index>" << i << "</Index><SpriteName>item_00"
                << (i % 7 + 1) << ".png</SpriteName>";
        if (i <= 2) catalog << "<MixItem IndexItem=\"" << 3 - i << "\" ResultIndex=\"51\"/>";
        catalog << "</Item>\n";
    }
    catalog << "</ItemInfo>\n";
    return made;
}

std::map<std::string, double> g_seconds;  // benchmark name -> seconds of its exploration

void Explore(benchmark::State& state, const std::vector<std::string>& roots, bool replay, int jobs,
             int64_t maxFrames, const std::string& name) {
    lf::explore::ExploreOptions options;
    options.maxFrames = maxFrames;
    options.resourceRoots = roots;
    options.writablePath = lf::explore::ScratchSaveDirectory("lanternfly-explore-bench");
    options.replay = replay;
    options.jobs = jobs;
    state.SetLabel(LoadAverage());
    // The game's log lines would fill the benchmark's output.
    const int savedStderr = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    lf::explore::ExploreReport report;
    for (auto _ : state) {
        dup2(null, STDERR_FILENO);
        std::string error;
        report = lf::explore::Explore(options, error);
        dup2(savedStderr, STDERR_FILENO);
        if (!error.empty()) state.SkipWithError(error.c_str());
        if (error.empty() && (!report.unreached.empty() || report.endings.empty())) {
            std::cerr << lf::explore::ReportSummary(report);
            state.SkipWithError("the story was not explored completely");
        }
    }
    close(null);
    close(savedStderr);
    std::filesystem::remove_all(options.writablePath);
    g_seconds[name] = report.seconds;
    state.counters["branches"] = static_cast<double>(report.branches);
    state.counters["states"] = static_cast<double>(report.states);
    state.counters["frames"] = static_cast<double>(report.frames);
    state.counters["snapshots"] = static_cast<double>(report.peakSnapshots);
    state.counters["snapshot_MB"] = static_cast<double>(report.peakSnapshotMemory) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<std::string> sample = {LANTERNFLY_RESOURCE_DIR, LANTERNFLY_SOURCE_RESOURCE_DIR};
    const fs::path generated =
        fs::temp_directory_path() / ("lanternfly-explore-bench-" + std::to_string(getpid()));
    fs::create_directories(generated);
    const GeneratedStory story = WriteStory(generated, 200, 10000);
    std::cout << "generated story: " << story.events << " events, " << story.choices << " choices, "
              << story.items << " items\n";
    struct Run {
        const char* name;
        std::vector<std::string> roots;
        bool replay;
        int jobs;
        int64_t maxFrames;  // the generated story takes longer to play than the default 10 minutes
    };
    const Run runs[] = {
        {"ExploreSample/replay", sample, true, 1, 36000},
        {"ExploreSample/jobs:1", sample, false, 1, 36000},
        {"ExploreSample/jobs:all", sample, false, 0, 36000},
        {"ExploreGenerated/jobs:all",
         {generated.string(), LANTERNFLY_RESOURCE_DIR},
         false,
         0,
         60 * 60 * 60 * 10},
    };
    for (const Run& run : runs) {
        benchmark::RegisterBenchmark(run.name,
                                     [run](benchmark::State& state) {
                                         Explore(state, run.roots, run.replay, run.jobs, run.maxFrames,
                                                 run.name);
                                     })
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(generated);
    if (g_seconds.contains("ExploreSample/replay")) {
        for (const char* name : {"ExploreSample/jobs:1", "ExploreSample/jobs:all"}) {
            if (g_seconds.contains(name) && g_seconds[name] > 0)
                std::cout << name << ": " << g_seconds["ExploreSample/replay"] / g_seconds[name]
                          << " times the replay's speed\n";
        }
    }
    std::cout << LoadAverage() << " at the end\n";
    return 0;
}
