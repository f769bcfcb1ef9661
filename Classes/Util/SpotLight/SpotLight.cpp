// The spotlight's fan, drawn into the overlay after the BgLight has refilled it (it is scheduled later).
#include "Classes/Util/SpotLight/SpotLight.h"

#include <cmath>
#include <numbers>

#include "Classes/Util/SpotLight/BgLight.h"
#include "engine/core/Director.h"
#include "engine/core/RenderTexture.h"

// Draws a disc of light into a borrowed overlay texture each frame. update asks buildFan for the
// triangles and takes blending and channel mask from the colour's alpha, so the three must agree
// on what alpha 0 means. Setters take effect at the next update.
SpotLight* SpotLight::createWithRenderTexture(lf::RenderTexture* texture, float radius,
                                              const lf::Color4B& color) {
    auto* light = new SpotLight();
    if (!light->init(texture, radius, color)) {
        delete light;
        return nullptr;
    }
    light->autorelease();
    return light;
}

bool SpotLight::init(lf::RenderTexture* texture, float radius, const lf::Color4B& color) {
    if (!lf::Sprite::init()) return false;
    m_rect = lf::Rect(lf::Director::getInstance()->getVisibleOrigin(), lf::Size(1280, 720));
    setPosition(m_rect.getMidX(), m_rect.getMidY());
    m_fSpotLightRadius = radius;
    m_pRenderTexture = texture;
    m_spotlightColor = color;
    m_pFollowSprite = nullptr;
    scheduleUpdate();
    return true;
}

lf::Vec2 SpotLight::getCentre() const {
    // No conversion is made, so a followed sprite's parent must share the overlay's coordinates.
    return m_pFollowSprite != nullptr ? m_pFollowSprite->getPosition() : getPosition();
}

std::vector<lf::ColorVertex> SpotLight::buildFan() const {
    const lf::Vec2 centre = getCentre();
    // Inverted alpha: 0 gives 255, the strongest light, and 155 gives 100.
    const lf::Color4B inner{m_spotlightColor.r, m_spotlightColor.g, m_spotlightColor.b,
                            static_cast<uint8_t>(255 - m_spotlightColor.a)};
    const lf::Color4B rim{0, 0, 0, 0};
    std::vector<lf::ColorVertex> fan;
    fan.reserve(kFanVertices);
    fan.push_back({centre, inner});
    // 44 points 1/43 of a turn apart: the last ones overlap the first, so the disc is closed.
    for (int j = 1; j < kFanVertices; ++j) {
        // j = 43 completes the turn and j = 44 repeats the direction of j = 1.
        const float angle = static_cast<float>(j) * 2 * std::numbers::pi_v<float> / 43;
        fan.push_back({centre + lf::Vec2(std::cos(angle), std::sin(angle)) * m_fSpotLightRadius, rim});
    }
    return fan;
}

lf::BlendFunc SpotLight::fanBlendFunc() const {
    // Scales the overlay down: source alpha 255 at the centre leaves 0, and 0 at the rim leaves it
    // unchanged.
    if (m_spotlightColor.a == 0) return {lf::BlendFactor::ZERO, lf::BlendFactor::ONE_MINUS_SRC_ALPHA};
    // Adds the colour multiplied by itself: a red of 128 adds about 64.
    return {lf::BlendFactor::SRC_COLOR, lf::BlendFactor::ONE_MINUS_SRC_ALPHA};
}

lf::ColorMask SpotLight::fanColorMask() const {
    return m_spotlightColor.a == 0 ? lf::ColorMask::alphaOnly() : lf::ColorMask{};
}

void SpotLight::update(float /*dt*/) {
    if (!BgLight::isDrawable(m_pRenderTexture)) return;
    m_pRenderTexture->begin();
    lf::DrawNode::drawTriangleFanNow(buildFan(), fanBlendFunc(), fanColorMask());
    m_pRenderTexture->end();
}
