// The story explorer on the bundled sample story: every branch, from "Game_First" (the target is under
// 10 s on the build machines). Reports the branches, states and frames as counters.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/explore/StoryExplorer.h"

namespace {

void BM_ExploreSampleStory(benchmark::State& state) {
    lf::explore::ExploreOptions options;
    options.resourceRoots = {LANTERNFLY_RESOURCE_DIR, LANTERNFLY_SOURCE_RESOURCE_DIR};
    options.writablePath = lf::explore::ScratchSaveDirectory("lanternfly-explore-bench");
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
    }
    close(null);
    close(savedStderr);
    std::filesystem::remove_all(options.writablePath);
    state.counters["branches"] = static_cast<double>(report.branches);
    state.counters["states"] = static_cast<double>(report.states);
    state.counters["frames"] = static_cast<double>(report.frames);
}
BENCHMARK(BM_ExploreSampleStory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
