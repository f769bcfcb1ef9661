// Pictures of small scenes drawn by the SDL renderer on the offscreen driver: a few pixels whose
// colour follows from the scene are checked exactly (within rounding), and the whole picture is
// compared with the expected PNG. LANTERNFLY_UPDATE_EXPECTED=1 rewrites the expected pictures.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

#include "tests/platform/PlatformTestSupport.h"

namespace lf::test {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};

Texture2D* quadrantTexture() {
    // 40x40: white, red / green, blue quadrants (top row first).
    Image image = solidImage(40, 40, {255, 255, 255, 255});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Color4B c = y < 20 ? (x < 20 ? Color4B{255, 255, 255, 255} : Color4B{255, 0, 0, 255})
                                     : (x < 20 ? Color4B{0, 255, 0, 255} : Color4B{0, 0, 255, 255});
            std::copy(&c.r, &c.r + 4, &image.rgba[size_t(y * 40 + x) * 4]);
        }
    return Texture2D::create(std::move(image));
}

// Clips its drawing to a rectangle of its own coordinates, carried through the current transform
// to window points, as the game's scenes and layers do.
class ClippedLayer : public Layer {
public:
    explicit ClippedLayer(const Rect& clip) : clip_(clip) { autorelease(); }
    void visit(Renderer* renderer) override {
        renderer->enableScissor(nodeToWorldTransform().apply(clip_));
        Layer::visit(renderer);
        renderer->disableScissor();
    }

private:
    Rect clip_;
};

// A fan of 45 vertices: the centre, then 44 rim points closing the disc.
std::vector<ColorVertex> disc(Vec2 centre, float radius, Color4B inner, Color4B rim) {
    std::vector<ColorVertex> fan{{centre, inner}};
    for (int j = 1; j <= 44; ++j) {
        const float a = float(j) * 2 * std::numbers::pi_v<float> / 43;
        fan.push_back({centre + Vec2(std::cos(a), std::sin(a)) * radius, rim});
    }
    return fan;
}

// Darkness with two holes, drawn into a render texture by the per-frame update, as the dark room does.
class Overlay : public Node {
public:
    explicit Overlay(RenderTexture* rt) : rt_(rt) { autorelease(); }
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }
    void update(float) override {
        rt_->begin();
        const Color4B dark{0, 0, 0, 255};
        DrawNode::drawTriangleFanNow({{{0, 0}, dark}, {{160, 0}, dark}, {{160, 120}, dark}, {{0, 120}, dark}},
                                     BlendFunc::DISABLE);
        // Colour alpha 0: only the overlay's alpha is lightened.
        DrawNode::drawTriangleFanNow(disc({45.5f, 60.5f}, 30, {255, 255, 255, 255}, {0, 0, 0, 0}),
                                     {BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA},
                                     ColorMask::alphaOnly());
        // Colour (255, 255, 255, 100): a tinted hole, its centre alpha inverted to 155.
        DrawNode::drawTriangleFanNow(disc({115.5f, 60.5f}, 30, {255, 255, 255, 155}, {0, 0, 0, 0}),
                                     BlendFunc::ALPHA_NON_PREMULTIPLIED);
        rt_->end();
    }

private:
    RenderTexture* rt_;
};

struct PixelCheck {
    Vec2 at;  // GL point
    Color4B color;
    int tolerance;
};

struct PictureCase {
    const char* name;
    std::function<void(Scene*)> build;
    std::vector<PixelCheck> checks;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

const PictureCase kCases[] = {
    {"sprite_rotated_tinted",
     [](Scene* scene) {
         Texture2D* texture = quadrantTexture();
         // The white quadrant, doubled, turned 45 degrees, tinted orange at opacity 200.
         Sprite* turned = Sprite::createWithTexture(texture, Rect(0, 0, 20, 20));
         turned->setPosition(80, 60);
         turned->setScale(2);
         turned->setRotation(45);
         turned->setColor({255, 128, 0});
         turned->setOpacity(200);
         scene->addChild(turned);
         // The blue quadrant only, anchored at its lower-left corner.
         Sprite* blue = Sprite::createWithTexture(texture, Rect(20, 20, 20, 20));
         blue->setAnchorPoint({0, 0});
         blue->setPosition(10, 10);
         scene->addChild(blue);
     },
     {{{80, 60}, {200, 100, 0, 255}, 3},
      {{104, 60}, {200, 100, 0, 255}, 3},  // inside only when turned
      {{98, 42}, kBlack, 0},               // inside only when not turned
      {{15, 15}, {0, 0, 255, 255}, 0},
      {{28, 28}, {0, 0, 255, 255}, 0},
      {{5, 100}, kBlack, 0}}},
    {"layer_clipped",
     [](Scene* scene) {
         // A half-scale area at (10, 10), as a scene fits its design area; the layer clips to its
         // own (20, 20, 100, 80), which is (20, 20) to (70, 60) in the window.
         Node* area = Node::create();
         area->setPosition(10, 10);
         area->setScale(0.5f);
         scene->addChild(area);
         auto* layer = new ClippedLayer(Rect(20, 20, 100, 80));
         layer->addChild(LayerColor::create({220, 40, 40, 255}, 300, 200));
         area->addChild(layer);
     },
     {{{21, 21}, {220, 40, 40, 255}, 0},
      {{69, 59}, {220, 40, 40, 255}, 0},
      {{45, 40}, {220, 40, 40, 255}, 0},
      {{19, 40}, kBlack, 0},
      {{71, 40}, kBlack, 0},
      {{45, 61}, kBlack, 0},
      {{45, 19}, kBlack, 0},
      {{150, 100}, kBlack, 0}}},
    {"progress_half",
     [](Scene* scene) {
         Image bar = solidImage(100, 20, {40, 200, 90, 255});
         Sprite* sprite = Sprite::createWithTexture(Texture2D::create(std::move(bar)));
         ProgressTimer* progress = ProgressTimer::create(sprite);
         progress->setAnchorPoint({0, 0});
         progress->setPosition(30, 50);
         progress->setPercentage(50);
         scene->addChild(progress);
     },
     {{{31, 60}, {40, 200, 90, 255}, 0},
      {{79, 60}, {40, 200, 90, 255}, 2},
      {{81, 60}, kBlack, 0},
      {{120, 60}, kBlack, 0},
      {{50, 49}, kBlack, 0},
      {{50, 71}, kBlack, 0}}},
    {"label_korean",
     [](Scene* scene) {
         LabelTTF* label = LabelTTF::create("등불 안녕", "", 28);
         label->setPosition(80, 60);
         label->setColor({255, 220, 0});
         scene->addChild(label);
     },
     {{{5, 5}, kBlack, 0}, {{155, 115}, kBlack, 0}, {{80, 100}, kBlack, 0}}},
    {"spotlight_overlay",
     [](Scene* scene) {
         scene->addChild(LayerColor::create({200, 100, 50, 255}, 160, 120));
         RenderTexture* rt = RenderTexture::create(160, 120);
         rt->setPosition(80, 60);
         scene->addChild(rt);
         scene->addChild(new Overlay(rt));
     },
     {{{5, 5}, kBlack, 0},
      {{80, 60}, kBlack, 0},
      {{45.5f, 60.5f}, {200, 100, 50, 255}, 6},
      // 155 * 194/255 + room * 61/255: the tinted hole keeps a grey veil.
      {{115.5f, 60.5f}, {166, 142, 130, 255}, 6}}},
    {"fan_and_lines",
     [](Scene* scene) {
         DrawNode* node = DrawNode::create();
         node->drawTriangleFan(disc({45, 60}, 30, {255, 0, 0, 255}, {0, 0, 255, 255}));
         node->drawLine({{100, 20}, {0, 255, 0, 255}}, {{150, 100}, {255, 255, 255, 255}}, 3);
         scene->addChild(node);
     },
     {{{45.5f, 60.5f}, {255, 0, 0, 255}, 12},
      {{45, 88}, {0, 0, 255, 255}, 30},
      {{125, 60}, {128, 255, 128, 255}, 24},
      {{140, 40}, kBlack, 0}}},
};

class RendererPicture : public PlatformTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(RendererPicture, DrawsTheSceneAsExpected) {
    const PictureCase& c = GetParam();
    Scene* scene = Scene::create();
    c.build(scene);
    const Image picture = shoot(scene);
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 120);
    for (const PixelCheck& check : c.checks)
        EXPECT_TRUE(colorNear(pixelAtGL(picture, check.at.x, check.at.y), check.color, check.tolerance))
            << "at (" << check.at.x << ", " << check.at.y << ")";

    const std::string expectedPath = std::string(LF_PLATFORM_EXPECTED_DIR) + "/" + c.name + ".png";
    if (const char* update = std::getenv("LANTERNFLY_UPDATE_EXPECTED");
        update && std::string(update) == "1") {
        ASSERT_TRUE(SdlRenderer::savePng(picture, expectedPath));
        return;
    }
    std::optional<Image> expected = loadPng(expectedPath);
    ASSERT_TRUE(expected.has_value())
        << expectedPath << " is missing (LANTERNFLY_UPDATE_EXPECTED=1 writes it)";
    const auto match = picturesMatch(picture, *expected);
    if (!match)
        SdlRenderer::savePng(
            picture,
            (std::filesystem::temp_directory_path() / (std::string(c.name) + "-actual.png")).string());
    EXPECT_TRUE(match) << "the picture drawn is left in the temp directory as " << c.name << "-actual.png";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RendererPicture, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The overlay's texels themselves: the fill replaces everything, the alpha-only hole leaves the colour
// black and clears the alpha, the tinted hole blends colour and alpha with the same factors.
TEST_F(PlatformTest, OverlayBlendFunctionsWriteTheExpectedTexels) {
    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(160, 120);
    scene->addChild(rt);
    scene->addChild(new Overlay(rt));
    Director::getInstance()->runWithScene(scene);
    ASSERT_TRUE(platform_->step());
    SdlRenderer* renderer = platform_->sdlRenderer();
    std::optional<Image> texels = renderer->readTarget(rt->getTexture()->getHandle(renderer));
    ASSERT_TRUE(texels.has_value());
    EXPECT_TRUE(colorNear(pixelAtGL(*texels, 5, 5), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(colorNear(pixelAtGL(*texels, 45.5f, 60.5f), {0, 0, 0, 0}, 4));
    EXPECT_TRUE(colorNear(pixelAtGL(*texels, 115.5f, 60.5f), {155, 155, 155, 194}, 4));
}

// Sprites that share texture and blend function go out in one draw call.
TEST_F(PlatformTest, SpritesSharingATextureAreBatched) {
    Texture2D* a = Texture2D::create(solidImage(4, 4, {255, 0, 0, 255}));
    Texture2D* b = Texture2D::create(solidImage(4, 4, {0, 255, 0, 255}));
    Scene* scene = Scene::create();
    for (int i = 0; i < 30; ++i) {
        Sprite* s = Sprite::createWithTexture(i < 20 ? a : b);
        s->setPosition(float(5 + i * 5), 60);
        scene->addChild(s);
    }
    shoot(scene);
    EXPECT_EQ(platform_->sdlRenderer()->drawCallsLastFrame(), 2);
}

// A label is rendered and uploaded once, and again only after its text changes.
TEST_F(PlatformTest, UnchangedLabelsAreNotRenderedAgain) {
    Scene* scene = Scene::create();
    LabelTTF* label = LabelTTF::create("등불", "", 20);
    label->setPosition(80, 60);
    scene->addChild(label);
    SdlRenderer* renderer = platform_->sdlRenderer();
    shoot(scene);
    const int first = renderer->texturesCreated();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(platform_->captureScreenshot((tempDir() / "again.png").string()));
    EXPECT_EQ(renderer->texturesCreated(), first);
    label->setString("등불 안녕");
    ASSERT_TRUE(platform_->captureScreenshot((tempDir() / "changed.png").string()));
    EXPECT_EQ(renderer->texturesCreated(), first + 1);
}

// With a window every frame is drawn and presented, and a screenshot still shows the last one.
TEST_F(PlatformTest, WindowedFramesAreDrawnEveryFrame) {
    TearDown();
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a window nobody sees
    SdlPlatform::Options windowed;
    windowed.windowSize = Size(160, 120);
    windowed.audio = false;
    windowed.vsync = false;
    platform_ = SdlPlatform::create(windowed);
    ASSERT_NE(platform_, nullptr);
    ASSERT_TRUE(platform_->launch(app_));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({10, 200, 30, 255}, 40, 40));
    Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(platform_->step());
        EXPECT_EQ(platform_->sdlRenderer()->drawCallsLastFrame(), 1);
    }
    std::filesystem::create_directories(tempDir());
    const std::string file = (tempDir() / "windowed.png").string();
    ASSERT_TRUE(platform_->captureScreenshot(file));
    std::optional<Image> picture = loadPng(file);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(colorNear(pixelAtGL(*picture, 20, 20), {10, 200, 30, 255}, 0));
    EXPECT_TRUE(colorNear(pixelAtGL(*picture, 60, 60), {0, 0, 0, 255}, 0));
}

// Headless frames cost no drawing until a picture is asked for; without pictures there is no renderer.
TEST_F(PlatformTest, HeadlessDrawsOnlyForScreenshots) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({10, 20, 30, 255}, 50, 50));
    Director::getInstance()->runWithScene(scene);
    ASSERT_TRUE(platform_->step());
    EXPECT_EQ(platform_->sdlRenderer()->drawCallsLastFrame(), 0);
    ASSERT_TRUE(platform_->captureScreenshot((tempDir() / "a.png").string()));
    EXPECT_EQ(platform_->sdlRenderer()->drawCallsLastFrame(), 1);

    TearDown();
    SdlPlatform::Options quiet;
    quiet.headless = true;
    quiet.pictures = false;
    quiet.audio = false;
    platform_ = SdlPlatform::create(quiet);
    ASSERT_NE(platform_, nullptr);
    ASSERT_TRUE(platform_->launch(app_));
    EXPECT_EQ(platform_->renderer(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr);
    LogCapture log;
    EXPECT_FALSE(platform_->captureScreenshot((tempDir() / "b.png").string()));
    EXPECT_EQ(log.count("Screenshot"), 1);
}

}  // namespace
}  // namespace lf::test
