// One frame of the history screen while the player drags its list (input, actions, updates and the
// tree walk into a renderer that draws nothing), for catalogs of 5, 50 and 500 scenes. The list visits
// only the rows inside its window, so the frame should cost about the same at every size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/CSceneInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"
#include "play/CScriptScene.h"
#include "screens/CHistory.h"
#include "screens/CScrollLayer.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

namespace fs = std::filesystem;

class BenchScene : public CSceneBase {
public:
    BenchScene() : CSceneBase("Bench", 1280, 720, false) {}
};

// A catalog of `scenes` scenes in a directory of its own.
fs::path Catalog(int scenes) {
    fs::path dir = fs::temp_directory_path() / ("lanternfly-history-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream xml(dir / "SceneInfo.xml", std::ios::binary);
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SceneInfo>\n";
    for (int i = 0; i < scenes; ++i) {
        xml << "<Scene><Name>Scene_" << i << "</Name><Title>" << i + 1 << "장 - 병원 복도 " << i
            << "</Title><Index>" << i + 1 << "</Index><SpriteName>thumb_corridor.png</SpriteName></Scene>\n";
    }
    xml << "</SceneInfo>\n";
    return dir;
}

void BM_HistoryDragFrame(benchmark::State& state) {
    const int scenes = static_cast<int>(state.range(0));
    const fs::path dir = Catalog(scenes);
    lf::SetLogListener(nullptr);
    CountingRenderer renderer;  // draws nothing: the tree walk and the submissions are what is timed
    {
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {dir.string(), LANTERNFLY_RESOURCE_DIR};
        lf::HeadlessEngine engine(options);
        lf::Director::getInstance()->setRenderer(&renderer);
        CSceneInfoManager::getInstance()->loadXMLFile("SceneInfo.xml");
        auto* scene = SwitchScene<BenchScene>();
        auto* owner = new CLayerBase("SystemMenu");
        scene->AddLayer(owner, 1);
        auto* history = new CHistory(owner, CScriptScene::outsidePlay());
        history->autorelease();
        owner->addChild(history, 50);
        history->init();
        history->show();
        CScrollLayer* list = history->GetList();
        // A drag that sweeps the whole list down and back, 40 units a frame.
        const float range = list->GetContentHeight() - 600;
        lf::Vec2 finger{640, 350};
        list->OnTouchesBegan(finger);
        list->OnTouchesMoved({640, 370});
        float direction = 40;
        float travelled = 0;
        engine.step(1);
        for (auto _ : state) {
            if (travelled + direction > range || travelled + direction < 0) direction = -direction;
            travelled += direction;
            finger.y += direction;
            list->OnTouchesMoved(finger);
            engine.step(1);
        }
        state.counters["rows"] = static_cast<double>(list->GetEntries().size());
        state.counters["drawn"] = renderer.submissions;
        engine.reset();
        lf::Director::getInstance()->setRenderer(nullptr);
        CSceneInfoManager::freeInstance();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HistoryDragFrame)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
