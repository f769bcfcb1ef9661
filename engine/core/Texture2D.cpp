// Textures: pixels on the engine's side, the backend's handle made when first drawn.
#include "Texture2D.h"

#include "FileUtils.h"

namespace lf {

// Pairs a picture's size, fixed at creation, with pixels and a backend handle that come and go.
// getHandle makes the handle on first use for a renderer and, for a picture with a path, then
// drops the pixels; getImage decodes them from the file again when they are wanted.
Texture2D* Texture2D::make(Image image) {
    if (!image.valid()) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = image.width;
    texture->height_ = image.height;
    texture->image_ = std::move(image);
    return texture;
}

Texture2D* Texture2D::makeSized(Size size) {
    // Also keeps a fraction such as 0.5 from being cut to a width of 0 below.
    if (size.width < 1 || size.height < 1) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = int(size.width);
    texture->height_ = int(size.height);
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

const Image& Texture2D::getImage() const {
    if (image_.rgba.empty() && !renderTarget_ && !path_.empty()) {
        std::optional<std::string> bytes =
            FileUtils::getInstance()->getFileData(path_, ResourceKind::Picture);
        ImageCodec* codec = Platform::current() ? Platform::current()->imageCodec() : nullptr;
        std::optional<Image> decoded = bytes && codec ? codec->decode(*bytes) : std::nullopt;
        // Pixels of another size are refused, since width_ and height_ have already been given out
        // as the texture's size; the returned image then stays empty.
        if (decoded && decoded->width == width_ && decoded->height == height_) image_ = std::move(*decoded);
    }
    return image_;
}

TextureHandle* Texture2D::getHandle(Renderer* renderer) {
    if (!renderer) return nullptr;
    if (handleOwner_ != renderer->id()) {
        handle_ = renderTarget_ ? renderer->createRenderTarget(width_, height_)
                                : renderer->createTexture(getImage());
        // Set after a failed creation as well, so the same renderer is not asked again and later
        // calls return null.
        handleOwner_ = renderer->id();
        // The renderer holds its own copy now; a picture from a file can be read again if it is needed.
        if (handle_ && !path_.empty()) std::vector<uint8_t>().swap(image_.rgba);
    }
    return handle_.get();
}

}  // namespace lf
