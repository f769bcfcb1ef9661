// What the data tests share: a headless engine whose writable directory and resource root are fresh
// temporary directories, helpers to put and read stored files byte for byte, a file size limit that
// fails writes as a full disk does, a published script layer for the managers that reach the running
// script, and freeing every singleton between tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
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
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "play/CScriptScene.h"
#include "script/CScriptLayer.h"

namespace fs = std::filesystem;

// Little-endian 32-bit integers, as the save files hold them.
inline std::string Le32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xff), static_cast<char>(bits >> 8 & 0xff),
            static_cast<char>(bits >> 16 & 0xff), static_cast<char>(bits >> 24 & 0xff)};
}

// One "ValueData_%d.dat" record.
inline std::string ValueRecord(const std::string& name, std::int32_t value) {
    return Le32(static_cast<std::int32_t>(name.size())) + name + Le32(value);
}

inline void PutFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process may write files of at most `bytes` while it lives; writes past that fail with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

inline void FreeDataSingletons() {
    CScriptScene::m_pScriptLayer = nullptr;
    CDataManager::freeInstance();
    CItemInfoManager::freeInstance();
    CSceneInfoManager::freeInstance();
    CInventoryManager::freeInstance();
    CConfigurationManager::freeInstance();
    CSoundManager::freeInstance();
    CVibrationManager::freeInstance();
}

class DataTest : public ::testing::Test {
protected:
    DataTest() {
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("lanternfly-data-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(root_ / "writable");
        fs::create_directories(root_ / "resources");
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {(root_ / "resources").string()};
        options.writablePath = (root_ / "writable").string() + "/";
        engine_ = std::make_unique<lf::HeadlessEngine>(options);
    }

    ~DataTest() override {
        FreeDataSingletons();
        engine_.reset();
        fs::remove_all(root_);
    }

    // Where a writable file is stored: the writable directory, a backslash, the name.
    fs::path Stored(const std::string& name) const { return root_ / "writable" / ("\\" + name); }
    fs::path Resource(const std::string& name) const { return root_ / "resources" / name; }
    void PutStored(const std::string& name, const std::string& bytes) { PutFile(Stored(name), bytes); }
    std::string StoredBytes(const std::string& name) const { return FileBytes(Stored(name)); }

    // A running scene with a script layer, published as the play scene publishes its own.
    CScriptLayer* StartScript() {
        auto* scene = new CSceneBase("DataTestScene", 1280, 720, false);
        scene->autorelease();
        lf::Director::getInstance()->runWithScene(scene);
        scene->init();
        auto* layer = new CScriptLayer();
        EXPECT_TRUE(scene->AddLayer(layer, 0));
        CScriptScene::m_pScriptLayer = layer;
        return layer;
    }

    fs::path root_;
    std::unique_ptr<lf::HeadlessEngine> engine_;
};
