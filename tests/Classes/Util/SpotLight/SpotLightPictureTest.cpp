// The darkness overlay and its spotlight drawn by the SDL renderer on the offscreen driver, at an
// eighth of the design size: a soft hole over the room, the alpha-only light that leaves the overlay's
// colour as it was, the tinted light, a light that follows a sprite, and no redraw while hidden.
#include <gtest/gtest.h>

#include "Classes/Util/SpotLight/BgLight.h"
#include "Classes/Util/SpotLight/SpotLight.h"
#include "engine/core/RenderTexture.h"
#include "tests/platform/PlatformTestSupport.h"

namespace lf::test {
namespace {

constexpr Color4B kRoom{200, 100, 50, 255};
constexpr float kScale = 0.125f;  // 1280 x 720 design points drawn into 160 x 90 window points

// The room: a coloured floor under a BgLight whose overlay covers it, all scaled down together.
struct DarkRoom {
    Scene* scene = nullptr;
    Node* room = nullptr;
    BgLight* darkness = nullptr;
    SpotLight* light = nullptr;
};

DarkRoom Build(const Color4B& dark, const Color4B& lightColour, const Vec2& at) {
    DarkRoom d;
    d.scene = Scene::create();
    d.room = Node::create();
    d.room->setScale(kScale);
    d.scene->addChild(d.room);
    d.room->addChild(LayerColor::create(kRoom, 1280, 720), 0);
    d.darkness = BgLight::createWithRenderTexture(d.room, dark);
    d.darkness->setAnchorPoint({0, 0});
    d.darkness->setPosition(0, 0);
    d.room->addChild(d.darkness, 600);
    SpotLightDef def;
    def.radius = 230;
    def.color = lightColour;
    def.position = at;
    def.tag = 21;
    d.light = d.darkness->createSpotLight(def);
    return d;
}

// The window pixel over a design point.
Color4B On(const Image& picture, const Vec2& design) {
    return pixelAtGL(picture, design.x * kScale, design.y * kScale);
}

class SpotLightPicture : public PlatformTest {
protected:
    Image Texels(const DarkRoom& d) {
        SdlRenderer* renderer = platform_->sdlRenderer();
        std::optional<Image> texels =
            renderer->readTarget(d.darkness->getRenderTexture()->getTexture()->getHandle(renderer));
        EXPECT_TRUE(texels.has_value());
        return texels.value_or(Image{});
    }
};

TEST_F(SpotLightPicture, AnAlphaOnlyLightCutsASoftHoleAndLeavesTheOverlaysColour) {
    const DarkRoom d = Build({20, 40, 80, 255}, {0, 0, 0, 0}, {640, 360});
    const Image picture = shoot(d.scene);
    // The overlay's colour everywhere, its alpha lifted from the rim (none) to the centre (all).
    const Image texels = Texels(d);
    const struct {
        const char* label;
        Vec2 at;  // design point
        uint8_t alpha;
        int tolerance;
    } texelCases[] = {
        {"centre", {640.5f, 360.5f}, 0, 3},
        {"half way to the rim", {755, 360}, 128, 8},
        {"outside the disc", {1000, 600}, 255, 0},
    };
    for (const auto& c : texelCases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(colorNear(pixelAtGL(texels, c.at.x, c.at.y), {20, 40, 80, c.alpha}, c.tolerance));
    }
    // On screen: the room at the centre, darker outwards, the overlay's colour outside.
    EXPECT_TRUE(colorNear(On(picture, {640.5f, 360.5f}), kRoom, 4));
    const Color4B half = On(picture, {755, 360});
    EXPECT_TRUE(colorNear(half, {110, 70, 65, 255}, 10));
    EXPECT_TRUE(colorNear(On(picture, {1000, 600}), {20, 40, 80, 255}, 0));
    EXPECT_TRUE(colorNear(On(picture, {640, 120}), {20, 40, 80, 255}, 0));  // 240 below: past the rim
}

TEST_F(SpotLightPicture, ATintedLightBlendsItsColourIntoTheHole) {
    // The dark room's own light: white at alpha 100, its centre drawn at 155.
    // Centred where a window pixel's centre falls, so the picture shows the hole's very middle.
    const DarkRoom d = Build({0, 0, 0, 255}, {255, 255, 255, 100}, {644, 364});
    const Image picture = shoot(d.scene);
    // Source colour times itself plus the black under it; alpha 155 * 155/255 + 255 * 100/255.
    EXPECT_TRUE(colorNear(pixelAtGL(Texels(d), 644.5f, 364.5f), {255, 255, 255, 194}, 4));
    // The overlay drawn over the room at that alpha: a pale veil.
    EXPECT_TRUE(colorNear(On(picture, {644, 364}), {242, 218, 206, 255}, 6));
    EXPECT_TRUE(colorNear(On(picture, {100, 650}), {0, 0, 0, 255}, 0));
}

TEST_F(SpotLightPicture, TheHoleFollowsTheFollowSpriteAndIsNotRedrawnWhileHidden) {
    DarkRoom d = Build({0, 0, 0, 255}, {0, 0, 0, 0}, {640, 360});
    Sprite* torch = Sprite::create();
    torch->setPosition(300, 200);
    d.room->addChild(torch);
    d.light->setFollowSprite(torch);
    const Image picture = shoot(d.scene);
    EXPECT_TRUE(colorNear(On(picture, {300.5f, 200.5f}), kRoom, 4));
    EXPECT_TRUE(colorNear(On(picture, {640, 360}), {0, 0, 0, 255}, 0));

    // Hidden, the overlay keeps what it last held.
    d.room->setVisible(false);
    d.darkness->setbgColor({90, 0, 0, 255});
    torch->setPosition(900, 500);
    ASSERT_TRUE(platform_->step());
    EXPECT_TRUE(colorNear(pixelAtGL(Texels(d), 300.5f, 200.5f), {0, 0, 0, 0}, 3));
    EXPECT_TRUE(colorNear(pixelAtGL(Texels(d), 900, 500), {0, 0, 0, 255}, 0));
    // Shown again, it is redrawn in the new colour around the sprite's new place.
    d.room->setVisible(true);
    ASSERT_TRUE(platform_->step());
    EXPECT_TRUE(colorNear(pixelAtGL(Texels(d), 900.5f, 500.5f), {90, 0, 0, 0}, 3));
    EXPECT_TRUE(colorNear(pixelAtGL(Texels(d), 300, 200), {90, 0, 0, 255}, 0));
}

TEST_F(SpotLightPicture, TheFanHasFortyFiveVerticesClosingTheDisc) {
    const DarkRoom d = Build({0, 0, 0, 255}, {255, 200, 100, 60}, {500, 200});
    const std::vector<ColorVertex> fan = d.light->buildFan();
    ASSERT_EQ(fan.size(), 45u);
    EXPECT_EQ(fan[0].position, Vec2(500, 200));
    EXPECT_EQ(fan[0].color, (Color4B{255, 200, 100, 195}));
    for (size_t j = 1; j < fan.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR((fan[j].position - fan[0].position).length(), 230, 0.01);
        EXPECT_EQ(fan[j].color, (Color4B{0, 0, 0, 0}));
    }
    // 1/43 of a turn apart: vertex 43 is a whole turn round, and vertex 44 overlaps vertex 1.
    EXPECT_NEAR(fan[43].position.x, 730, 0.01);
    EXPECT_NEAR(fan[43].position.y, 200, 0.01);
    EXPECT_NEAR(fan[44].position.distance(fan[1].position), 0, 0.01);
    EXPECT_EQ(d.light->getPosition(), Vec2(500, 200));
}

}  // namespace
}  // namespace lf::test
