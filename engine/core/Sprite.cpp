// Sprites: a retained texture and the rectangle of it that is shown.
#include "Sprite.h"

#include <utility>

#include "TextureCache.h"

namespace lf {
namespace {

// Shows a rectangle of a retained texture as one quad. The factories that build a sprite run an
// init method and pass the result to finish, which deletes a failed sprite or autoreleases a good
// one. A texture change goes through setTexture, which resets the shown rectangle by way of
// setTextureRect, and that also sets the content size drawPart draws at.
Sprite* finish(Sprite* sprite, bool ok) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    return finish(s, s->initWithFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    return finish(s, s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* s = new Sprite();
    return finish(s, s->initWithTexture(texture, rect));
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return finish(s, s->init());
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    setTexture(texture);
    // init runs last, so an override in a subclass finds the texture already set.
    return init();
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    setTexture(texture);
    // Must follow setTexture, which resets the rectangle to the whole texture.
    setTextureRect(rect);
    return init();
}

void Sprite::setTexture(Texture2D* texture) {
    // Retained before the old one is released, so setting the same texture again cannot free it in
    // between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer* renderer) {
    drawPart(renderer, 1, getColor(), getOpacity());
}

// Scales the drawn width and the texture span by the same fraction, so the picture is cut off
// rather than squeezed.
void Sprite::drawPart(Renderer* renderer, float fraction, const Color3B& color, uint8_t opacity) {
    if (!texture_ || fraction <= 0 || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    TextureHandle* handle = texture_->getHandle(renderer);
    if (!handle) return;
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    // For a texture 100 wide and a rectangle at x 20 with width 40, a fraction of 0.5 gives u from
    // 0.2 to 0.4.
    float u0 = rect_.getMinX() / tw, u1 = (rect_.getMinX() + rect_.size.width * fraction) / tw;
    float vTop = rect_.getMinY() / th, vBottom = rect_.getMaxY() / th;
    if (flipX_) {
        // Mirrored, the same example runs from 0.6 down to 0.4: the left edge shows the
        // rectangle's right side.
        u0 = rect_.getMaxX() / tw;
        u1 = (rect_.getMaxX() - rect_.size.width * fraction) / tw;
    }
    if (flipY_) std::swap(vTop, vBottom);
    const float w = getContentSize().width * fraction, h = getContentSize().height;
    const Color4B c{color.r, color.g, color.b, opacity};
    const Vertex quad[4] = {{Vec2(0, 0), c, Vec2(u0, vBottom)},
                            {Vec2(w, 0), c, Vec2(u1, vBottom)},
                            {Vec2(w, h), c, Vec2(u1, vTop)},
                            {Vec2(0, h), c, Vec2(u0, vTop)}};
    renderer->drawQuad(handle, quad, blend_);
}

}  // namespace lf
