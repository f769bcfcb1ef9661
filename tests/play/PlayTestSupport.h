// What the play and screen tests share: a headless engine on a fresh save directory whose resources are
// the fixture story in front of the bundled sample content (so every screen finds its pictures), the
// catalogs loaded as the main menu scene loads them, and a running play scene.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/CConfigurationManager.h"
#include "data/CDataManager.h"
#include "data/CInventoryManager.h"
#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "data/CSoundManager.h"
#include "data/CVibrationManager.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CControlLayer.h"
#include "play/CScriptScene.h"
#include "script/CScriptLayer.h"

namespace lf_test {

namespace fs = std::filesystem;

inline std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's identity: an atomic replacement gives it a new inode.
inline ino_t Inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class PlayTest : public testing::Test {
protected:
    // `story`: the resource root in front of the sample content; `window`: the window size in points.
    explicit PlayTest(const std::string& story = std::string(PLAY_FIXTURES) + "/story",
                      lf::Size window = {1280, 720}) {
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("lanternfly-playtest-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(root_);
        lf::HeadlessEngine::Options options;
        options.windowSize = window;
        options.resourceRoots = {story, LANTERNFLY_RESOURCE_DIR};
        options.writablePath = root_.string() + "/";
        engine_ = std::make_unique<lf::HeadlessEngine>(options);
        CItemInfoManager::getInstance()->loadXMLFile("ItemInfo.xml");
        CSceneInfoManager::getInstance()->loadXMLFile("SceneInfo.xml");
        CConfigurationManager::getInstance();
        scene_ = SwitchScene<CScriptScene>();
        layer_ = CScriptScene::getScriptLayer();
        control_ = scene_->getControlLayer();
    }

    ~PlayTest() override {
        engine_.reset();
        CDataManager::freeInstance();
        CItemInfoManager::freeInstance();
        CSceneInfoManager::freeInstance();
        CInventoryManager::freeInstance();
        CConfigurationManager::freeInstance();
        CSoundManager::freeInstance();
        CVibrationManager::freeInstance();
        fs::remove_all(root_);
    }

    // Where a writable file is stored: the writable directory, a backslash, the name.
    fs::path Stored(const std::string& name) const { return root_ / ("\\" + name); }

    // Runs the fixture script `name` until `seconds` have passed.
    void Play(const std::string& name, double seconds) {
        scene_->loadScript(name);
        engine_->advance(seconds);
    }

    // A tap on the middle of `node`, then the frame that delivers it and the next.
    void TapOn(const lf::Node* node) {
        const lf::Size& size = node->getContentSize();
        engine_->tapGL(node->convertToWorldSpace(lf::Vec2(size.width / 2, size.height / 2)));
        engine_->step(2);
    }
    // A tap at a point of the design area (the window is the design area's size).
    void TapAt(float x, float y) {
        engine_->tapGL(lf::Vec2(x, y));
        engine_->step(2);
    }

    fs::path root_;
    std::unique_ptr<lf::HeadlessEngine> engine_;
    CScriptScene* scene_ = nullptr;
    CScriptLayer* layer_ = nullptr;
    CControlLayer* control_ = nullptr;
};

}  // namespace lf_test
