// Fullscreen on and off in a real X window, on an Xvfb server with no window manager: the picture is laid
// out for the window's real size each time, not cropped, and leaving fullscreen gives the window back
// its size. Skipped where Xvfb is not installed.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/Xvfb.h"

namespace lf::test {
namespace {

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// Sets an environment variable for the test, restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

LayerColor* Square(const Color4B& color, float x, float y) {
    LayerColor* square = LayerColor::create(color, 20, 20);
    square->setPosition(x, y);
    return square;
}

TEST(Fullscreen, OnAndOffWithoutAWindowManagerLaysThePictureOutForTheWindowsRealSize) {
    const std::optional<std::string> program = FindOnPath("Xvfb");
    if (!program) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    const lf_test::Xvfb server("640x360x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    ScopedEnv display("DISPLAY", server.display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");

    SdlPlatform::Options options;
    options.windowSize = Size(320, 180);
    options.vsync = false;
    options.audio = false;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::create(options);
    ASSERT_NE(platform, nullptr);
    NoApp app;
    ASSERT_TRUE(platform->launch(app));
    // Grey area with a red square in its lower-left corner and a blue one in its upper-right corner.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{128, 128, 128, 255}, 320, 180));
    scene->addChild(Square(Color4B{255, 0, 0, 255}, 0, 0));
    scene->addChild(Square(Color4B{0, 0, 255, 255}, 300, 160));
    Director::getInstance()->runWithScene(scene);
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("lf-fullscreen-" + std::to_string(::getpid()) + ".png");

    const struct {
        const char* label;
        bool fullscreen;
        int width, height;  // the window's, in pixels
    } steps[] = {
        {"windowed", false, 320, 180},
        {"fullscreen", true, 640, 360},
        {"windowed again", false, 320, 180},
        {"fullscreen again", true, 640, 360},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        platform->setFullscreen(step.fullscreen);
        ASSERT_TRUE(platform->step());
        EXPECT_EQ(platform->isFullscreen(), step.fullscreen);
        ASSERT_TRUE(platform->captureScreenshot(shot.string()));
        std::optional<Image> picture = loadPng(shot.string());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width, step.width);
        ASSERT_EQ(picture->height, step.height);
        // The whole area fills the window: both corner squares are in the picture, at its corners.
        const float scale = float(step.width) / 320;
        EXPECT_TRUE(colorNear(pixelAtGL(*picture, 10 * scale, 10 * scale), Color4B{255, 0, 0, 255}, 8));
        EXPECT_TRUE(colorNear(pixelAtGL(*picture, 310 * scale, 170 * scale), Color4B{0, 0, 255, 255}, 8));
        EXPECT_TRUE(colorNear(pixelAtGL(*picture, 160 * scale, 90 * scale), Color4B{128, 128, 128, 255}, 8));
    }
    std::filesystem::remove(shot);
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
}

}  // namespace
}  // namespace lf::test
