// A full-screen darkness drawn into a render texture every frame; the SpotLights made from it lighten
// that texture around their positions afterwards. The texture lies in the parent given to init (at
// z-order 1000), not under the BgLight, so it covers everything the parent shows.
#pragma once

#include "Classes/Util/SpotLight/SpotLightDef.h"
#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"

namespace lf {
class RenderTexture;
}  // namespace lf

class SpotLight;

class BgLight : public lf::Sprite {
public:
    // Null when init fails.
    static BgLight* createWithRenderTexture(lf::Node* parent, const lf::Color4B& color);
    ~BgLight() override;

    virtual bool init(lf::Node* parent, const lf::Color4B& color);
    virtual lf::RenderTexture* getRenderTexture() const { return m_pRenderTexture; }
    virtual void setRenderTexture(lf::RenderTexture* texture);
    virtual const lf::Color4B& getbgColor() const { return m_bgColor; }
    virtual void setbgColor(const lf::Color4B& color) { m_bgColor = color; }

    // A spotlight on this overlay, a child of the BgLight.
    SpotLight* createSpotLight(const SpotLightDef& def);
    void setRtPosition(const lf::Vec2& point);

    void update(float dt) override;
    // Taking the BgLight away takes its overlay out of the parent too.
    void cleanup() override;

    // Whether drawing into `overlay` can show: a renderer draws, and the overlay is in the running scene
    // with every node up to the scene visible. Nothing depends on a hidden overlay, so it is not redrawn.
    static bool isDrawable(const lf::RenderTexture* overlay);

private:
    using lf::Sprite::init;

    lf::RenderTexture* m_pRenderTexture = nullptr;  // retained; a child of the parent
    lf::Rect m_rectVisible;
    lf::Color4B m_bgColor{0, 0, 0, 255};
};
