// A texture: decoded RGBA pixels, their size, and the backend's handle created on first draw (or a
// render target). Sizes in points equal pixels.
#pragma once

#include <memory>

#include "Geometry.h"
#include "Platform.h"
#include "Ref.h"
#include "Renderer.h"

namespace lf {

class Texture2D : public Ref {
public:
    // Autoreleased; null for an invalid image.
    static Texture2D* create(Image image);
    // A texture a RenderTexture draws into (no pixels kept on this side).
    static Texture2D* createRenderTarget(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    bool isRenderTarget() const { return renderTarget_; }
    // The decoded pixels (empty for a render target). A picture read from a file hands its pixels to the
    // renderer once drawn, so that it is not held twice; they are read from the file again when asked for.
    const Image& getImage() const;
    // The backend's texture, created on first use; null without a renderer.
    TextureHandle* getHandle(Renderer* renderer);
    // The file it came from, when loaded through the texture cache.
    const std::string& getPath() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

private:
    friend class TextureCache;
    // Not pooled: the cache holds the only reference.
    static Texture2D* make(Image image);
    // A picture of a file known by its size; its pixels are read from the file when asked for.
    static Texture2D* makeSized(Size size);

    mutable Image image_;
    int width_ = 0, height_ = 0;
    bool renderTarget_ = false;
    std::string path_;
    uint64_t handleOwner_ = 0;  // id() of the renderer the handle belongs to
    std::unique_ptr<TextureHandle> handle_;
};

}  // namespace lf
