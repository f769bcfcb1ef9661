// Headless frames of the play scene, idle and while a dialogue row is being typed (each iteration is
// one Director frame of 1/60 s), and the linter on a generated 10 MB script.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "lint/ScriptLint.h"
#include "play/CScriptScene.h"
#include "script/CScriptLayer.h"

namespace {

namespace fs = std::filesystem;

// A story with an idle script (waiting for a touch over a picture) and one whose dialogue row types for
// far longer than any run of the benchmark.
const char* kStory = R"(<ELM>
<SCRIPT NAME="Idle">
  <EVT><TXT>CG</TXT><TXT>bg</TXT><TXT>room.png</TXT><TXT>640</TXT><TXT>360</TXT><TXT>0.5</TXT><TXT>0.5</TXT><TXT>0</TXT><TXT>y</TXT></EVT>
  <EVT><TXT>대기</TXT></EVT>
</SCRIPT>
<SCRIPT NAME="Typing">
  <EVT><TXT>CG</TXT><TXT>bg</TXT><TXT>room.png</TXT><TXT>640</TXT><TXT>360</TXT><TXT>0.5</TXT><TXT>0.5</TXT><TXT>0</TXT><TXT>y</TXT></EVT>
  <EVT><TXT>대사속도</TXT><TXT>1000000</TXT></EVT>
  <EVT><TXT>대사</TXT><TXT>복도</TXT><TXT>끝에서</TXT><TXT>누군가</TXT><TXT>문을</TXT><TXT>두드리는</TXT><TXT>소리가</TXT><TXT>들렸다.</TXT></EVT>
</SCRIPT>
</ELM>)";

fs::path StoryDir() {
    fs::path dir = fs::temp_directory_path() / ("lanternfly-play-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "save");
    std::ofstream(dir / "ko.xml", std::ios::binary) << kStory;
    fs::copy_file(fs::path(PLAY_FIXTURES) / "story" / "room.png", dir / "room.png",
                  fs::copy_options::overwrite_existing);
    return dir;
}

void PlaySceneFrames(benchmark::State& state, const char* script) {
    fs::path dir = StoryDir();
    lf::HeadlessEngine::Options options;
    options.resourceRoots = {dir.string()};
    options.writablePath = (dir / "save").string();
    lf::SetLogListener(nullptr);
    {
        lf::HeadlessEngine engine(options);
        SwitchScene<CScriptScene>()->loadScript(script);
        engine.step(10);  // past the picture and into the wait or the typing
        for (auto _ : state) engine.step(1);
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["rows"] = g_iLCount;
    }
    fs::remove_all(dir);
}

void BM_IdlePlayFrame(benchmark::State& state) {
    PlaySceneFrames(state, "Idle");
}
void BM_TypingDialogueFrame(benchmark::State& state) {
    PlaySceneFrames(state, "Typing");
}
BENCHMARK(BM_IdlePlayFrame);
BENCHMARK(BM_TypingDialogueFrame);

// About 10 MB: scripts of dialogue, pictures, variables and calls of the next script.
std::string LargeScript() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ELM>\n";
    for (int script = 0; xml.size() < 10'000'000; ++script) {
        xml += "<SCRIPT NAME=\"Scene_" + std::to_string(script) + "\">\n";
        for (int event = 0; event < 20; ++event) {
            xml +=
                "  "
                "<EVT><TXT>대사</TXT><TXT>병원</TXT><TXT>복도는</TXT><TXT>어둡고</TXT><TXT>조용했다.</TXT></"
                "EVT>\n"
                "  "
                "<EVT><TXT>CG</TXT><TXT>bg</TXT><TXT>room.png</TXT><TXT>640</TXT><TXT>360</TXT><TXT>0.5</TXT>"
                "<TXT>0.5</TXT><TXT>0</TXT><TXT>y</TXT></EVT>\n"
                "  <EVT><TXT>변수</TXT><TXT>step</TXT><TXT>" +
                std::to_string(event) + "</TXT></EVT>\n";
        }
        xml += "  <EVT><TXT>스크립트</TXT><TXT>Scene_" + std::to_string(script + 1) +
               "</TXT></EVT>\n</SCRIPT>\n";
    }
    return xml +
           "<SCRIPT NAME=\"Game_First\"><EVT><TXT>스크립트</TXT><TXT>Scene_0</TXT></EVT></SCRIPT>\n</ELM>\n";
}

void BM_Lint10MB(benchmark::State& state) {
    lf::lint::LintInput input;
    input.fileName = "ko.xml";
    input.text = LargeScript();
    input.resourceExists = [](const std::string&) { return true; };
    std::size_t findings = 0;
    for (auto _ : state) findings = lf::lint::LintScript(input).findings.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.text.size()));
    state.counters["MB"] = static_cast<double>(input.text.size()) / 1e6;
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_Lint10MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
