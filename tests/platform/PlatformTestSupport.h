// Helpers of the platform tests: a headless SDL platform with pictures around each test, generated
// images, PNG reading and a tolerant comparison of pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "tests/support/ScratchDir.h"

namespace lf::test {

class NoApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// A headless platform that draws on demand, installed for the test and torn down after it.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs a scene for one frame and returns the picture of it.
    Image shoot(Scene* scene);
    // A folder of the test's own, removed after it.
    std::filesystem::path tempDir() const { return temp_->path(); }

    SdlPlatform::Options options_;
    std::unique_ptr<SdlPlatform> platform_;
    NoApp app_;
    std::optional<ScratchDir> temp_;
};

// width x height pixels of one colour.
Image solidImage(int width, int height, Color4B color);
std::optional<Image> loadPng(const std::string& path);
Color4B pixelAt(const Image& image, int x, int y);
// The pixel under a GL point (origin lower left) of a picture.
Color4B pixelAtGL(const Image& image, float x, float y);
// Each channel within `tolerance`.
::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance);
// Pictures match when at most 0.5 % of the pixels differ by more than 16 in some channel.
::testing::AssertionResult picturesMatch(const Image& actual, const Image& expected);

}  // namespace lf::test
