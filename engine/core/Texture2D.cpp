// Textures: pixels on the engine's side, the backend's handle made when first drawn.
#include "Texture2D.h"

namespace lf {

Texture2D* Texture2D::make(Image image) {
    if (!image.valid()) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = image.width;
    texture->height_ = image.height;
    texture->image_ = std::move(image);
    return texture;
}

Texture2D* Texture2D::create(Image image) {
    Texture2D* texture = make(std::move(image));
    if (texture) texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->renderTarget_ = true;
    texture->autorelease();
    return texture;
}

TextureHandle* Texture2D::getHandle(Renderer* renderer) {
    if (!renderer) return nullptr;
    if (handleOwner_ != renderer->id()) {
        handle_ =
            renderTarget_ ? renderer->createRenderTarget(width_, height_) : renderer->createTexture(image_);
        handleOwner_ = renderer->id();
    }
    return handle_.get();
}

}  // namespace lf
