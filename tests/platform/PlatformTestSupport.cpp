// Helpers of the platform tests (see PlatformTestSupport.h).
#include "tests/platform/PlatformTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace lf::test {

void PlatformTest::SetUp() {
    options_.headless = true;
    options_.pictures = true;
    options_.audio = false;
    options_.windowSize = Size(160, 120);
    platform_ = SdlPlatform::create(options_);
    // A failure here leaves SetUp at once and skips the test's body, but TearDown still runs, with
    // platform_ null and temp_ empty.
    ASSERT_NE(platform_, nullptr) << "no OpenGL renderer on the offscreen driver";
    ASSERT_TRUE(platform_->launch(app_));
    temp_.emplace(std::string("lf-platform-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The scene, the cached textures and the pooled objects go first, while the renderer they were
// drawn with still exists. Some tests call this themselves to make another platform, so it must
// bear a second run. temp_ is left alone, which keeps tempDir() usable after such a call.
void PlatformTest::TearDown() {
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
    platform_.reset();
}

Image PlatformTest::shoot(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    // These checks are EXPECT because gtest's ASSERT cannot be used in a function that returns a
    // value. After a failed read the caller gets an empty image.
    EXPECT_TRUE(platform_->step());
    const std::string file = (temp_->path() / "shot.png").string();
    EXPECT_TRUE(platform_->captureScreenshot(file));
    std::optional<Image> image = loadPng(file);
    EXPECT_TRUE(image.has_value());
    return image.value_or(Image{});
}

Image solidImage(int width, int height, Color4B color) {
    Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
    return image;
}

std::optional<Image> loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return std::nullopt;
    // The loaded format depends on the file; RGBA32 has the bytes in the order R, G, B, A on any
    // machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return std::nullopt;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row may be padded beyond its pixels, so rows are found by pitch and packed
        // without gaps.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        std::copy(row, row + rgba->w * 4, image.rgba.begin() + ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

Color4B pixelAt(const Image& image, int x, int y) {
    // Outside the picture the result is fully transparent, so it does not pass for opaque black.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Color4B pixelAtGL(const Image& image, float x, float y) {
    // In a picture 120 high, y 5 reads row 115 and y 60.5 reads row 59. A y of 0 gives row 120,
    // which is already outside.
    return pixelAt(image, int(x), int(float(image.height) - y));
}

::testing::AssertionResult colorNear(const Color4B& a, const Color4B& e, int tolerance) {
    auto off = [tolerance](int x, int y) { return std::abs(x - y) > tolerance; };
    if (off(a.r, e.r) || off(a.g, e.g) || off(a.b, e.b) || off(a.a, e.a))
        return ::testing::AssertionFailure()
               << "got (" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a)
               << ") expected (" << int(e.r) << "," << int(e.g) << "," << int(e.b) << "," << int(e.a)
               << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult picturesMatch(const Image& actual, const Image& expected) {
    // The loop below uses one index for both pictures, so their sizes must agree first.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                             << " expected " << expected.width << "x" << expected.height;
    size_t differing = 0;
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        int worst = 0;
        // Alpha is not compared, and a pixel counts once however many of its channels are off.
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        if (worst > 16) ++differing;
    }
    const size_t pixels = actual.rgba.size() / 4;
    // Whole numbers avoid a division: of 19200 pixels, 96 may differ and 97 fail.
    if (differing * 200 > pixels)
        return ::testing::AssertionFailure() << differing << " of " << pixels << " pixels differ";
    return ::testing::AssertionSuccess();
}

}  // namespace lf::test
