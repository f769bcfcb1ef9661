// Render textures: a render-target texture and the sprite that shows it.
#include "RenderTexture.h"

#include "Director.h"
#include "Log.h"

namespace lf {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        // The object has not been pooled yet and nobody else holds it, so it is deleted directly.
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (texture_) texture_->release();
}

bool RenderTexture::initWithSize(int width, int height) {
    texture_ = Texture2D::createRenderTarget(width, height);
    if (!texture_) {
        Log(LogLevel::Warning, "RenderTexture: invalid size %dx%d", width, height);
        return false;
    }
    texture_->retain();
    sprite_ = Sprite::createWithTexture(texture_);
    addChild(sprite_);
    setContentSize(texture_->getContentSize());
    return true;
}

void RenderTexture::begin() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // A second begin() while drawing is ignored, so a single end() closes the target. If there is
    // no renderer or handle, drawing_ stays false and end() does nothing.
    if (!renderer || drawing_) return;
    TextureHandle* handle = texture_->getHandle(renderer);
    if (!handle) return;
    renderer->beginRenderTarget(handle, texture_->getPixelsWide(), texture_->getPixelsHigh());
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawing_) Director::getInstance()->getRenderer()->clear({r, g, b, a});
}

void RenderTexture::end() {
    if (!drawing_) return;
    // The flag drops even if the renderer has been detached since begin(), so a later begin() is
    // not blocked.
    drawing_ = false;
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->endRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Called while drawing is open, this would clear the target and then end that drawing too,
    // which is why it belongs outside begin() and end().
    beginWithClear(r, g, b, a);
    end();
}

}  // namespace lf
