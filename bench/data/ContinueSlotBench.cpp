// The main-thread cost of one continue-slot update with 1,000 script variables: the idle case (the
// bytes equal the file, nothing is written) and the case where one variable changed (the file is
// replaced: temporary file, sync, rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/CDataManager.h"
#include "engine/core/Director.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "play/CScriptScene.h"
#include "script/CScriptLayer.h"

namespace {

namespace fs = std::filesystem;

// A headless engine with a temporary writable directory and a published script layer holding 1,000
// variables, as during play.
class Play {
public:
    Play() : dir_(fs::temp_directory_path() / ("lanternfly-data-bench-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        lf::HeadlessEngine::Options options;
        options.writablePath = dir_.string() + "/";
        engine_ = std::make_unique<lf::HeadlessEngine>(options);
        auto* scene = new CSceneBase("BenchScene", 1280, 720, false);
        scene->autorelease();
        lf::Director::getInstance()->runWithScene(scene);
        scene->init();
        auto* layer = new CScriptLayer();
        scene->AddLayer(layer, 0);
        CScriptScene::m_pScriptLayer = layer;
        for (int i = 0; i < 1000; ++i) layer->SetVariable("variable_" + std::to_string(i), i);
        g_strBookMark = "HallAct_1";
        CDataManager::getInstance()->updateContinueSlot();
    }
    ~Play() {
        CScriptScene::m_pScriptLayer = nullptr;
        CDataManager::freeInstance();
        engine_.reset();
        fs::remove_all(dir_);
    }
    CScriptLayer* layer() const { return CScriptScene::m_pScriptLayer; }

private:
    fs::path dir_;
    std::unique_ptr<lf::HeadlessEngine> engine_;
};

void BM_ContinueSlotUpdateUnchanged(benchmark::State& state) {
    Play play;
    CDataManager* data = CDataManager::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(data->updateContinueSlot());
}
BENCHMARK(BM_ContinueSlotUpdateUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ContinueSlotUpdateOneVariableChanged(benchmark::State& state) {
    Play play;
    CDataManager* data = CDataManager::getInstance();
    int step = 0;
    for (auto _ : state) {
        play.layer()->SetVariable("variable_500", ++step);
        benchmark::DoNotOptimize(data->updateContinueSlot());
    }
}
BENCHMARK(BM_ContinueSlotUpdateOneVariableChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
