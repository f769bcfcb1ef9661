// The game loading while the window and the renderer are made (SdlPlatform::Options::whileOpening): it
// runs on a thread of its own, sees no renderer, is over when create() returns, its log lines come after
// the window's, and what it built draws in the first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/platform/PlatformTestSupport.h"

namespace lf::test {
namespace {

// Builds a scene of one picture read from a file, as the game's first scene does.
class PictureApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        thread = std::this_thread::get_id();
        rendererSeen = Platform::current()->renderer() != nullptr;
        Scene* scene = Scene::create();
        Sprite* picture = Sprite::create("picture.png");
        if (picture == nullptr) return false;
        picture->setAnchorPoint(Vec2(0, 0));
        scene->addChild(picture);
        Director::getInstance()->runWithScene(scene);
        Log(LogLevel::Debug, "picture loaded");
        return true;
    }
    std::thread::id thread;
    bool rendererSeen = true;
};

TEST(LoadingWhileOpening, TheGameLoadsBesideTheWindowAndDrawsInTheFirstFrame) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lf-loading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(
        SdlRenderer::savePng(solidImage(160, 120, {200, 40, 10, 255}), (dir / "picture.png").string()));
    FileUtils::getInstance()->setResourceRoots({dir.string()});

    PictureApp app;
    bool launched = false;
    SdlPlatform::Options options;
    options.headless = true;
    options.audio = false;
    options.windowSize = Size(160, 120);
    options.whileOpening = [&](SdlPlatform& opening) {
        launched = opening.launch(app);
        Log(LogLevel::Debug, "launched");
    };
    LogCapture log;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::create(options);
    ASSERT_NE(platform, nullptr) << "no OpenGL renderer on the offscreen driver";

    EXPECT_TRUE(launched);
    EXPECT_NE(app.thread, std::this_thread::get_id());
    EXPECT_FALSE(app.rendererSeen);
    EXPECT_EQ(Director::getInstance()->getRenderer(), platform->renderer());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"picture loaded", "launched"}));
    ASSERT_TRUE(platform->step());
    const std::string shot = (dir / "shot.png").string();
    ASSERT_TRUE(platform->captureScreenshot(shot));
    std::optional<Image> picture = loadPng(shot);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(colorNear(pixelAt(*picture, 80, 60), {200, 40, 10, 255}, 2));

    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
    platform.reset();
    FileUtils::getInstance()->reset();
    std::filesystem::remove_all(dir);
}

// The loading is over, and its lines written after the window's failure, however the window fares.
TEST(LoadingWhileOpening, AWindowThatCannotOpenStillEndsTheLoadingAndSaysSoFirst) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "no-such-driver", 1), 0);
    SdlPlatform::Options options;
    options.headless = true;
    options.audio = false;
    bool loaded = false;
    options.whileOpening = [&](SdlPlatform&) {
        Log(LogLevel::Debug, "loaded");
        loaded = true;
    };
    LogCapture log;
    EXPECT_EQ(SdlPlatform::create(options), nullptr);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(loaded);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].rfind("Platform: cannot start SDL video", 0), 0u) << log.lines()[0];
    EXPECT_EQ(log.lines()[1], "loaded");
    EXPECT_EQ(Platform::current(), nullptr);
}

}  // namespace
}  // namespace lf::test
