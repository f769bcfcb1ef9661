// Loading generated script files of 10 MB and 52 MB (first load next to TinyXML's bare parse of the same
// bytes, a repeated load of unchanged bytes against a first load, heap peak against file size), running
// 100,000 events in continuous run, and the heap a dialogue line of one huge argument takes. Heap figures
// come from counting every operator new of the process while a load runs.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <tinyxml.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "script/CScriptLayer.h"

// --- Heap accounting.
namespace {
std::atomic<long long> g_heapNow{0};
std::atomic<long long> g_heapPeak{0};

void* CountedAlloc(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    long long now = g_heapNow += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void CountedFree(void* p) {
    if (p == nullptr) return;
    g_heapNow -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

// Peak heap above the level at the start of the measured work.
struct HeapWindow {
    long long start = g_heapNow.load();
    HeapWindow() { g_heapPeak = start; }
    double PeakAbove() const { return double(g_heapPeak.load() - start); }
};
}  // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}

namespace {

// --- Generated content.
const char* const kWords[] = {"안녕하세요", "병원",   "복도",   "계단",   "수술실", "열쇠", "어둠",
                              "손전등",     "발자국", "누군가", "문",     "창문",   "소리", "비명",
                              "기억",       "주사기", "약품",   "실험실", "주차장", "광산", "그림자"};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

std::string Word(unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    return kWords[(seed >> 16) % kWordCount];
}

// About `bytes` of script in scripts of 20 events: mostly dialogue lines of `words` Korean words.
std::string GenerateScript(std::size_t bytes, int words, const char* marker, std::size_t* events) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- ";
    xml += marker;
    xml += " -->\n<ELM>\n";
    unsigned seed = 7;
    *events = 0;
    for (int script = 0; xml.size() < bytes; ++script) {
        xml += "  <SCRIPT NAME=\"장면_" + std::to_string(script) + "\">\n";
        for (int e = 0; e < 20; ++e, ++*events) {
            xml += "    <EVT>";
            if (e % 5 == 4) {
                xml += "<TXT>변수</TXT><TXT>" + Word(seed) + "</TXT><TXT>" + std::to_string(e) + "</TXT>";
            } else {
                xml += "<TXT>대사</TXT>";
                for (int w = 0; w < words; ++w) xml += "<TXT>" + Word(seed) + "</TXT>";
            }
            xml += "</EVT>\n";
        }
        xml += "  </SCRIPT>\n";
    }
    xml += "</ELM>\n";
    return xml;
}

// The two files of a size: 0 is 10 MB of long dialogue lines, 1 is 52 MB of 1,000,000 short events.
struct Shape {
    std::size_t bytes;
    int words;
};
constexpr Shape kShapes[] = {{10u << 20, 10}, {52u << 20, 1}};

struct Fixture {
    std::filesystem::path dir;
    std::string bytesA;  // two files that differ only in a comment, so alternating loads always parse
    std::size_t events = 0;

    explicit Fixture(Shape shape) {
        dir = std::filesystem::temp_directory_path() /
              ("lanternfly-script-bench-" + std::to_string(getpid()) + "-" + std::to_string(shape.bytes));
        std::filesystem::create_directories(dir);
        bytesA = GenerateScript(shape.bytes, shape.words, "A", &events);
        std::size_t unused = 0;
        std::ofstream(dir / "a.xml", std::ios::binary) << bytesA;
        std::ofstream(dir / "b.xml", std::ios::binary)
            << GenerateScript(shape.bytes, shape.words, "B", &unused);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// The files of one shape, the only resource root while its benchmarks run.
Fixture& Files(const benchmark::State& state) {
    static std::map<int64_t, std::unique_ptr<Fixture>> fixtures;
    static int64_t current = -1;
    const int64_t shape = state.range(0);
    auto& fixture = fixtures[shape];
    if (!fixture) fixture = std::make_unique<Fixture>(kShapes[shape]);
    if (current != shape) {
        lf::FileUtils::getInstance()->setResourceRoots({fixture->dir.string()});
        current = shape;
    }
    return *fixture;
}

void BM_TinyXmlBareParse(benchmark::State& state) {
    const std::string& bytes = Files(state).bytesA;
    double peak = 0;
    for (auto _ : state) {
        HeapWindow window;
        TiXmlDocument document;
        document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
        benchmark::DoNotOptimize(document.RootElement());
        peak = window.PeakAbove();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["peak_x_file"] = peak / double(bytes.size());
}
BENCHMARK(BM_TinyXmlBareParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The parse alone, the document's destruction left out of the time.
void BM_TinyXmlParseWithoutFree(benchmark::State& state) {
    const std::string& bytes = Files(state).bytesA;
    for (auto _ : state) {
        auto* document = new TiXmlDocument;
        document->Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
        benchmark::DoNotOptimize(document->RootElement());
        state.PauseTiming();
        delete document;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_TinyXmlParseWithoutFree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadScriptFileFirst(benchmark::State& state) {
    Fixture& files = Files(state);
    CScriptLayer layer;
    bool useA = true;
    double peak = 0;
    double kept = -1;                  // measured on the first load, from an empty table
    layer.LoadScriptFile("none.xml");  // empties the table and what the last load kept
    for (auto _ : state) {
        HeapWindow window;
        layer.LoadScriptFile(useA ? "a.xml" : "b.xml");  // differs from the last load: parsed
        if (peak == 0) peak = window.PeakAbove();
        // What stays after the first load (table and the bytes kept for comparison); later loads
        // replace a table of the same size.
        if (kept < 0) kept = double(g_heapNow.load() - window.start);
        useA = !useA;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(files.bytesA.size()));
    state.counters["file_MB"] = double(files.bytesA.size()) / (1 << 20);
    state.counters["events"] = double(files.events);
    state.counters["scripts"] = double(g_mapScript.size());
    state.counters["peak_x_file"] = peak / double(files.bytesA.size());
    state.counters["kept_x_file"] = kept / double(files.bytesA.size());
}
BENCHMARK(BM_LoadScriptFileFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// x_first: a repeated load's time against a first load's of the same file, timed here side by side.
void BM_LoadScriptFileRepeated(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Fixture& files = Files(state);
    CScriptLayer layer;
    layer.LoadScriptFile("b.xml");
    const Clock::time_point first = Clock::now();
    layer.LoadScriptFile("a.xml");
    const double firstSeconds = std::chrono::duration<double>(Clock::now() - first).count();
    double peak = 0;
    double repeatedSeconds = 0;
    for (auto _ : state) {
        HeapWindow window;
        const Clock::time_point start = Clock::now();
        layer.LoadScriptFile("a.xml");  // same bytes: the table is kept
        repeatedSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        peak = window.PeakAbove();
    }
    state.counters["peak_x_file"] = peak / double(files.bytesA.size());
    state.counters["x_first"] = repeatedSeconds / double(state.iterations()) / firstSeconds;
}
BENCHMARK(BM_LoadScriptFileRepeated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The headless engine running a scene of one script layer.
struct ScriptStage {
    lf::HeadlessEngine engine;
    CScriptLayer* layer = new CScriptLayer();
    ScriptStage() {
        auto* scene = new CSceneBase("BenchScene", 1280, 720, false);
        scene->autorelease();
        lf::Director::getInstance()->runWithScene(scene);
        scene->init();
        scene->AddLayer(layer, 0);
    }
};

void BM_ContinuousRun(benchmark::State& state) {
    constexpr int kEvents = 100000;
    ScriptStage stage;
    lf::HeadlessEngine& engine = stage.engine;
    CScriptLayer* layer = stage.layer;
    Script script;
    script.push_back({"연속실행", "y"});
    for (int i = 1; i < kEvents; ++i) {
        switch (i % 4) {
            case 0:
                script.push_back({"변수", "count", std::to_string(i)});
                break;
            case 1:
                script.push_back({"연산", "count", "더하기", "3"});
                break;
            case 2:
                script.push_back({"조건", "count", "크다", "-1", "없는장면"});
                break;
            default:
                script.push_back({"딜레이", "2"});
                break;  // no pause in continuous run
        }
    }
    g_mapScript["연속"] = script;
    for (auto _ : state) {
        g_bNotDelay = false;
        layer->LoadScript("연속");
        layer->OnEvent();
        while (!g_listEventList.empty()) engine.step();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEvents);
    g_mapScript.erase("연속");
}
BENCHMARK(BM_ContinuousRun)->Unit(benchmark::kMillisecond);

// One dialogue line far beyond any page, as one argument: 0 is 100,000 words (700 KB), 1 one word of
// 1 MB, 2 100,000 words parted by line breaks. The rows are laid out and typed headless; the peak is the
// heap above what the engine held before the line.
void BM_DialogueOfOneHugeArgument(benchmark::State& state) {
    ScriptStage stage;
    lf::HeadlessEngine& engine = stage.engine;
    CScriptLayer* layer = stage.layer;
    std::string text;
    unsigned seed = 7;
    if (state.range(0) == 1) {
        text.assign(1 << 20, 'x');
    } else {
        for (int w = 0; w < 100000; ++w) (text += Word(seed)) += state.range(0) == 0 ? ' ' : '\n';
    }
    double peak = 0;
    for (auto _ : state) {
        HeapWindow window;
        g_listEventList.push_front({"대사", text});
        layer->OnEvent();
        engine.step(3);
        peak = std::max(peak, window.PeakAbove());
        g_listEventList.push_front({"대사지우기"});
        layer->OnEvent();
        engine.step(2);
    }
    state.counters["text_MB"] = double(text.size()) / (1 << 20);
    state.counters["peak_MB"] = peak / (1 << 20);
}
BENCHMARK(BM_DialogueOfOneHugeArgument)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
