// What the SDL platform has for vibration: in a window, a picture offset that moves the whole picture by
// whole pixels and leaves the edge it uncovers black; headless, no feedback at all, so headless pictures
// never move. A controller's rumble needs a device and is not tested here.
#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "tests/platform/PlatformTestSupport.h"

namespace lf::test {
namespace {

// The picture of the running scene, as a screenshot writes it.
Image Shot(SdlPlatform& platform, const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lf-platform-" + std::to_string(::getpid()) + "-" + name);
    EXPECT_TRUE(platform.captureScreenshot(file.string()));
    std::optional<Image> picture = loadPng(file.string());
    std::filesystem::remove(file);
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(Image{});
}

TEST(PlatformFeedback, HeadlessHasNone) {
    for (bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "with pictures" : "without pictures");
        SdlPlatform::Options options;
        options.headless = true;
        options.pictures = pictures;
        options.audio = false;
        std::unique_ptr<SdlPlatform> platform = SdlPlatform::create(options);
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->feedback(), nullptr);
    }
}

TEST(PlatformFeedback, InAWindowThePictureOffsetMovesTheWholePictureAndBlackensTheEdgeItUncovers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // SDL_VIDEODRIVER, where set, still wins
    SdlPlatform::Options options;
    options.windowSize = Size(160, 120);
    options.vsync = false;
    options.audio = false;
    options.resizable = false;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::create(options);
    ASSERT_NE(platform, nullptr) << "no window on the offscreen driver";
    NoApp app;
    ASSERT_TRUE(platform->launch(app));
    ASSERT_NE(platform->feedback(), nullptr);

    // A grey field with a red square at its top-left corner.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({90, 90, 90, 255}, 160, 120));
    LayerColor* square = LayerColor::create({220, 30, 30, 255}, 20, 20);
    square->setPosition(0, 100);
    scene->addChild(square);
    Director::getInstance()->runWithScene(scene);
    ASSERT_TRUE(platform->step());
    const Image still = Shot(*platform, "still.png");

    platform->feedback()->setPictureOffset({3, 2});  // right and down
    ASSERT_TRUE(platform->step());
    const Image moved = Shot(*platform, "moved.png");
    ASSERT_EQ(moved.width, still.width);
    ASSERT_EQ(moved.height, still.height);
    const struct {
        const char* label;
        int x, y;
        Color4B colour;
    } cases[] = {
        {"the square's corner, moved with it", 3, 2, pixelAt(still, 0, 0)},
        {"the square's last pixel", 22, 21, pixelAt(still, 19, 19)},
        {"the field beside it", 23, 21, pixelAt(still, 20, 19)},
        {"the uncovered left edge", 2, 60, {0, 0, 0, 255}},
        {"the uncovered top edge", 80, 1, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(colorNear(pixelAt(moved, c.x, c.y), c.colour, 0));
    }
    EXPECT_TRUE(colorNear(pixelAt(still, 0, 0), {220, 30, 30, 255}, 2));

    platform->feedback()->setPictureOffset({});
    ASSERT_TRUE(platform->step());
    EXPECT_TRUE(picturesMatch(Shot(*platform, "back.png"), still));

    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
}

}  // namespace
}  // namespace lf::test
