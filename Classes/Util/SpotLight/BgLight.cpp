// The darkness overlay: its render texture in the parent, refilled every frame before the spotlights.
#include "Classes/Util/SpotLight/BgLight.h"

#include "Classes/Util/SpotLight/SpotLight.h"
#include "engine/core/Director.h"
#include "engine/core/DrawNode.h"
#include "engine/core/RenderTexture.h"

namespace {
// Darkens the picture by refilling a render texture with one colour each frame. init makes the
// texture, adds it to the given parent and schedules update; createSpotLight then hangs lights
// under this node, and they draw into the same texture. The refill must come before the lights'
// drawing, or it would wipe them out.
constexpr lf::Size kDesignSize{1280, 720};
constexpr int kOverlayZ = 1000;
}  // namespace

BgLight* BgLight::createWithRenderTexture(lf::Node* parent, const lf::Color4B& color) {
    auto* light = new BgLight();
    if (!light->init(parent, color)) {
        delete light;
        return nullptr;
    }
    light->autorelease();
    return light;
}

BgLight::~BgLight() {
    if (m_pRenderTexture != nullptr) m_pRenderTexture->release();
}

bool BgLight::init(lf::Node* parent, const lf::Color4B& color) {
    if (parent == nullptr || !lf::Sprite::init()) return false;
    m_rectVisible = lf::Rect(lf::Director::getInstance()->getVisibleOrigin(), kDesignSize);
    lf::RenderTexture* overlay =
        lf::RenderTexture::create(static_cast<int>(kDesignSize.width), static_cast<int>(kDesignSize.height));
    // The last way to fail comes before addChild, so a failed init leaves the parent unchanged.
    if (overlay == nullptr) return false;
    const lf::Vec2 centre(m_rectVisible.getMidX(), m_rectVisible.getMidY());
    overlay->setPosition(centre);
    // The fill is stored without multiplying colour by alpha, so the blend does it on screen:
    // black with alpha 160 leaves 95/255 of the scene's brightness.
    overlay->getSprite()->setBlendFunc(lf::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    parent->addChild(overlay, kOverlayZ);
    setRenderTexture(overlay);
    setPosition(centre);
    m_bgColor = color;
    scheduleUpdate();
    return true;
}

void BgLight::setRenderTexture(lf::RenderTexture* texture) {
    // Retaining before releasing keeps the texture alive when the same one is set again.
    if (texture != nullptr) texture->retain();
    if (m_pRenderTexture != nullptr) m_pRenderTexture->release();
    m_pRenderTexture = texture;
}

SpotLight* BgLight::createSpotLight(const SpotLightDef& def) {
    // The light borrows this pointer, so a later setRenderTexture does not reach lights already
    // made.
    SpotLight* light = SpotLight::createWithRenderTexture(m_pRenderTexture, def.radius, def.color);
    if (light == nullptr) return nullptr;
    light->setPosition(def.position);
    if (def.tag != -1)
        addChild(light, def.zOrder, def.tag);
    else
        addChild(light, def.zOrder);
    if (def.followSprite != nullptr) light->setFollowSprite(def.followSprite);
    return light;
}

void BgLight::setRtPosition(const lf::Vec2& point) {
    if (m_pRenderTexture != nullptr) m_pRenderTexture->setPosition(point);
}

bool BgLight::isDrawable(const lf::RenderTexture* overlay) {
    if (overlay == nullptr || lf::Director::getInstance()->getRenderer() == nullptr || !overlay->isRunning())
        return false;
    for (const lf::Node* node = overlay; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void BgLight::update(float /*dt*/) {
    // SpotLight::update makes the same check, so refill and lights pause and resume together.
    if (!isDrawable(m_pRenderTexture)) return;
    m_pRenderTexture->beginWithClear(0, 0, 0, 1);
    // Replaces what the clear left: the texture holds exactly the background colour.
    const float w = m_rectVisible.size.width, h = m_rectVisible.size.height;
    lf::DrawNode::drawTriangleFanNow(
        {{{0, 0}, m_bgColor}, {{w, 0}, m_bgColor}, {{w, h}, m_bgColor}, {{0, h}, m_bgColor}},
        lf::BlendFunc::DISABLE);
    m_pRenderTexture->end();
}

void BgLight::cleanup() {
    // Only the parent's hold ends here; the retained pointer stays valid until the destructor.
    if (m_pRenderTexture != nullptr) m_pRenderTexture->removeFromParentAndCleanup(true);
    lf::Sprite::cleanup();
}
