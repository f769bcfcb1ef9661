// A soft disc of light: every frame it draws a triangle fan into a BgLight's overlay that fades from its
// colour (alpha inverted) at the centre to transparent at the rim, lifting the darkness there. A colour
// with alpha 0 lightens the overlay's alpha only and leaves its colour as it was.
#pragma once

#include <vector>

#include "engine/core/DrawNode.h"
#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"

namespace lf {
class RenderTexture;
}  // namespace lf

class SpotLight : public lf::Sprite {
public:
    static constexpr int kFanVertices = 45;  // the centre and 44 rim points that close the disc

    // Null when init fails.
    static SpotLight* createWithRenderTexture(lf::RenderTexture* texture, float radius,
                                              const lf::Color4B& color);

    virtual bool init(lf::RenderTexture* texture, float radius, const lf::Color4B& color);
    virtual lf::RenderTexture* getRenderTexture() const { return m_pRenderTexture; }
    virtual void setRenderTexture(lf::RenderTexture* texture) { m_pRenderTexture = texture; }
    virtual float getSpotLightRadius() const { return m_fSpotLightRadius; }
    virtual void setSpotLightRadius(float radius) { m_fSpotLightRadius = radius; }
    virtual const lf::Color4B& getSpotlightColor() const { return m_spotlightColor; }
    virtual void setSpotlightColor(const lf::Color4B& color) { m_spotlightColor = color; }
    virtual const lf::Color4B& getShadowColor() const { return m_shadowColor; }
    virtual void setShadowColor(const lf::Color4B& color) { m_shadowColor = color; }
    virtual lf::Sprite* getFollowSprite() const { return m_pFollowSprite; }
    virtual void setFollowSprite(lf::Sprite* sprite) { m_pFollowSprite = sprite; }
    virtual const lf::Rect& getRect() const { return m_rect; }
    virtual void setRect(const lf::Rect& rect) { m_rect = rect; }
    // The spread values are kept for the callers that set them; nothing here animates them.
    virtual float getSpreadtime() const { return m_fSpreadTime; }
    virtual void setSpreadtime(float time) { m_fSpreadTime = time; }
    virtual float getm_spreadOutRadius() const { return m_fSpreadOutRadius; }
    virtual void setm_spreadOutRadius(float radius) { m_fSpreadOutRadius = radius; }
    virtual bool getIsRunningSpreadAnimation() const { return m_bRunningSpreadAnimation; }
    virtual void setIsRunningSpreadAnimation(bool running) { m_bRunningSpreadAnimation = running; }
    virtual bool getIsSpreadOut() const { return m_bSpreadOut; }
    virtual void setIsSpreadOut(bool spreadOut) { m_bSpreadOut = spreadOut; }

    // Where the disc is drawn: the follow sprite's position, else the light's own.
    lf::Vec2 getCentre() const;
    // The fan drawn this frame: centre first, in the overlay's points.
    std::vector<lf::ColorVertex> buildFan() const;
    // The blending and channels the fan is drawn with for the current colour.
    lf::BlendFunc fanBlendFunc() const;
    lf::ColorMask fanColorMask() const;

    void update(float dt) override;

private:
    using lf::Sprite::init;

    lf::RenderTexture* m_pRenderTexture = nullptr;  // the BgLight's, borrowed
    float m_fSpotLightRadius = 0;
    lf::Color4B m_spotlightColor{0, 0, 0, 0};
    lf::Color4B m_shadowColor{0, 0, 0, 160};
    lf::Sprite* m_pFollowSprite = nullptr;  // borrowed
    lf::Rect m_rect;
    float m_fSpreadTime = 0;
    float m_fSpreadOutRadius = 0;
    bool m_bRunningSpreadAnimation = false;
    bool m_bSpreadOut = false;
};
