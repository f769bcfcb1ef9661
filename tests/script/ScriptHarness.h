// Shared set-up of the script tests: the headless engine on its fixed-step clock, a running scene with
// one CScriptLayer, resources from tests/script/fixtures, and helpers to queue events and step frames.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "script/CScriptLayer.h"
#include "tests/support/ScratchDir.h"

class ScriptHarness : public ::testing::Test {
protected:
    // Resources: the fixtures, then a directory of this test's own for files it writes, removed when the
    // test program ends.
    static const std::filesystem::path& WrittenDir() {
        static const ScratchDir dir("lanternfly-script-tests");
        return dir.path();
    }

    static lf::HeadlessEngine::Options EngineOptions() {
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {LANTERNFLY_SCRIPT_FIXTURES, WrittenDir().string()};
        return options;
    }

    void SetUp() override {
        // The scene-switch convention: construct, autorelease, make it the running scene, then init().
        scene_ = new CSceneBase("ScriptTestScene", 1280, 720, false);
        scene_->autorelease();
        lf::Director::getInstance()->runWithScene(scene_);
        scene_->init();
        layer_ = new CScriptLayer();
        ASSERT_TRUE(scene_->AddLayer(layer_, 0));
    }

    // Writes `xml` as "ko.xml" among the resources and loads it into the script table.
    void LoadXml(const std::string& xml) {
        std::ofstream(WrittenDir() / "ko.xml", std::ios::binary) << xml;
        layer_->LoadScriptFile("ko.xml");
    }

    // Queues `events` in front of the queue and lets the first run on the next frame.
    void Queue(std::initializer_list<ScriptEvent> events) {
        g_listEventList.insert(g_listEventList.begin(), events.begin(), events.end());
        layer_->OnEvent();
    }

    // Starts the named script of the loaded table as the play scene does.
    void Start(const std::string& name) {
        layer_->LoadScript(name);
        layer_->OnEvent();
    }

    // Dispatches each event at once, as the driver does, without queueing it.
    void Dispatch(std::initializer_list<ScriptEvent> events) {
        for (const ScriptEvent& event : events) layer_->OnEvent(event, true);
    }

    void Step(int frames = 1) { engine_.step(frames); }

    // Steps until `done` holds; the number of frames that took, or -1 after `limit` frames.
    int StepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (done()) return frame;
        }
        return -1;
    }

    // The queue as one string per event, its words joined by '|'.
    static std::vector<std::string> QueueWords() {
        std::vector<std::string> out;
        for (const ScriptEvent& event : g_listEventList) {
            std::string joined;
            for (const std::string& word : event) joined += (joined.empty() ? "" : "|") + word;
            out.push_back(joined);
        }
        return out;
    }

    lf::HeadlessEngine engine_{EngineOptions()};
    CSceneBase* scene_ = nullptr;
    CScriptLayer* layer_ = nullptr;  // owned by the scene
};
