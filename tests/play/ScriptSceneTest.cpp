// The play scene on the headless engine: what init() publishes and registers, the location box and its
// fades, vibration, the way back to the main menu, and the statics across entries into play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/DeviceConfig.h"
#include "data/CVibrationManager.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CControlLayer.h"
#include "play/CScriptScene.h"
#include "play/ScriptSceneCallbacks.h"
#include "script/CScriptLayer.h"

namespace {

// A save directory of this test's own, removed after the engine that wrote into it is gone.
struct SaveDirectory {
    SaveDirectory() { std::filesystem::create_directories(path); }
    ~SaveDirectory() { std::filesystem::remove_all(path); }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lanternfly-play-" + std::to_string(getpid()));
};

lf::HeadlessEngine::Options EngineOptions(const SaveDirectory& save) {
    lf::HeadlessEngine::Options options;
    options.resourceRoots = {std::string(PLAY_FIXTURES) + "/story"};
    options.writablePath = save.path.string();
    return options;
}

class ScriptSceneTest : public testing::Test {
protected:
    void SetUp() override {
        DeviceConfig::SetStatus(0);
        scene_ = SwitchScene<CScriptScene>();
        layer_ = CScriptScene::getScriptLayer();
    }

    std::string RunningSceneName() const {
        auto* scene = dynamic_cast<CSceneBase*>(lf::Director::getInstance()->getRunningScene());
        return scene != nullptr ? scene->GetName() : "";
    }

    SaveDirectory save_;
    lf::HeadlessEngine engine_{EngineOptions(save_)};
    CScriptScene* scene_ = nullptr;
    CScriptLayer* layer_ = nullptr;
};

TEST_F(ScriptSceneTest, InitPublishesTheSceneAndItsLayersAndRegistersThisBuildsCallbacks) {
    EXPECT_EQ(CScriptScene::s_pScriptScene, scene_);
    ASSERT_NE(layer_, nullptr);
    EXPECT_EQ(scene_->GetLayer("ScriptLayer"), layer_);
    EXPECT_EQ(layer_->getZOrder(), 0);
    ASSERT_NE(scene_->GetLayer("ItemUse"), nullptr);
    EXPECT_EQ(scene_->GetLayer("ItemUse")->getZOrder(), 8);
    EXPECT_TRUE(g_bVoicePlay);
    EXPECT_FALSE(scene_->isShowingItem());
    std::size_t registered = 0;
    for (const lf::ScriptSceneCallback& callback : lf::kScriptSceneCallbacks) {
        EXPECT_EQ(g_mapCallFunC.count(std::string(callback.name)), callback.registered ? 1u : 0u)
            << callback.name;
        registered += callback.registered;
    }
    for (const lf::LocationCallback& location : lf::kLocationCallbacks)
        EXPECT_EQ(g_mapCallFunC.count(std::string(location.name)), 1u) << location.name;
    EXPECT_EQ(g_mapCallFunC.size(), registered + lf::kLocationCallbacks.size());
}

TEST_F(ScriptSceneTest, EveryLocationCallbackShowsItsTextAndResumesAtOnce) {
    auto* label = scene_->getControlLayer()->GetLocationLabel();
    EXPECT_EQ(label->getString(), "장소");
    for (const lf::LocationCallback& location : lf::kLocationCallbacks) {
        g_bEvent = false;
        g_mapCallFunC.at(std::string(location.name)).pFunction();
        EXPECT_EQ(label->getString(), location.text) << location.name;
        EXPECT_TRUE(g_bEvent) << location.name;
    }
}

TEST_F(ScriptSceneTest, LocationBoxAndLabelFadeOnTheirSchedule) {
    scene_->loadScript("Place");
    engine_.step(2);  // frame 1 dispatches "함수호출", frame 2's action step runs the callback
    auto* box = scene_->getControlLayer()->GetLocationBox();
    auto* label = scene_->getControlLayer()->GetLocationLabel();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(label->getString(), "진료실");
    engine_.step(1);
    EXPECT_EQ(layer_->GetVariable("after"), 1);  // resumed at once: the next event ran next frame

    enum Look { Hidden, Fading, Shown };
    auto look = [](const lf::Node* node) {
        return node->getOpacity() == 0 ? Hidden : node->getOpacity() == 255 ? Shown : Fading;
    };
    // Seconds after the call, each at least two frames away from a step of either sequence.
    const struct {
        double at;
        Look box, label;
    } samples[] = {{0.95, Hidden, Hidden}, {1.35, Shown, Fading}, {2.45, Shown, Shown},
                   {2.55, Fading, Shown},  {2.7, Fading, Fading}, {3.0, Hidden, Hidden}};
    double elapsed = engine_.frameInterval();
    for (const auto& sample : samples) {
        elapsed += engine_.advance(sample.at - elapsed) * engine_.frameInterval();
        EXPECT_EQ(look(box), sample.box) << "at " << sample.at << " s";
        EXPECT_EQ(look(label), sample.label) << "at " << sample.at << " s";
    }
}

TEST_F(ScriptSceneTest, VibrationReachesTheHostOnlyWhenEnabledAndAlwaysResumes) {
    for (bool enabled : {true, false}) {
        CVibrationManager::getInstance()->enableVibration(enabled);
        DeviceConfig::SetStatus(0);
        layer_->SetVariable("v", 0);
        g_listEventList = {{"함수호출", "callVibration3"}, {"변수", "v", "1"}};
        layer_->OnEvent();
        engine_.step(2);
        EXPECT_EQ(DeviceConfig::GetStatus(), enabled ? 503 : 0);
        EXPECT_EQ(layer_->GetVariable("v"), 1);
    }
    CVibrationManager::getInstance()->enableVibration(true);
}

TEST_F(ScriptSceneTest, MainMenuCallbackStopsSoundLeavesPlayAndEmptiesTheStatics) {
    scene_->loadScript("Leave");
    engine_.step(3);  // the effect, the call, then the callback and the switch
    EXPECT_EQ(RunningSceneName(), "MainMenu");
    EXPECT_EQ(engine_.audio().countOps("effect-stop-all"), 1);
    EXPECT_EQ(engine_.audio().countOps("music-stop"), 1);
    EXPECT_TRUE(engine_.audio().playingEffects().empty());
    engine_.step(10);
    EXPECT_EQ(g_mapVariable.count("z"), 0u);  // the script does not continue
    EXPECT_EQ(CScriptScene::s_pScriptScene, nullptr);
    EXPECT_EQ(CScriptScene::getScriptLayer(), nullptr);
}

TEST_F(ScriptSceneTest, EnteringPlayAgainPublishesTheNewSceneAndLayer) {
    CScriptScene* second = SwitchScene<CScriptScene>();
    EXPECT_EQ(CScriptScene::s_pScriptScene, second);
    EXPECT_NE(CScriptScene::getScriptLayer(), layer_);
    EXPECT_EQ(CScriptScene::getScriptLayer(), second->GetLayer("ScriptLayer"));
    engine_.step(1);  // the first scene is replaced and released; the statics stay with the second
    EXPECT_EQ(lf::Director::getInstance()->getRunningScene(), second);
    EXPECT_EQ(CScriptScene::s_pScriptScene, second);
    EXPECT_EQ(CScriptScene::getScriptLayer(), second->GetLayer("ScriptLayer"));
}

TEST_F(ScriptSceneTest, EventObserverSeesEachEventInTheFrameItRuns) {
    std::vector<std::pair<uint64_t, std::string>> seen;
    SetScriptEventObserver([&seen](const ScriptEvent& event) {
        seen.emplace_back(lf::Director::getInstance()->getTotalFrames(), event[0] + " " + event[1]);
    });
    scene_->loadScript("Place");
    engine_.step(5);
    SetScriptEventObserver(nullptr);
    // Frames counted from 0: the first dispatches the call; the second's action step runs the callback,
    // which resumes at once, so its update runs the next event.
    const std::vector<std::pair<uint64_t, std::string>> want = {{0, "함수호출 callLocClinic"},
                                                                {1, "변수 after"}};
    EXPECT_EQ(seen, want);
}

}  // namespace
