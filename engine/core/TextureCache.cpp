// The texture cache: each image file decoded once; failures logged with the file's name and what is
// wrong with it.
#include "TextureCache.h"

#include "FileUtils.h"
#include "Log.h"
#include "Platform.h"

namespace lf {

// Maps the name asked for to a texture on which the cache holds a reference. addImage returns a
// stored texture or loads one: it decodes the pixels, or with pixelsKept_ off takes only the size,
// first from the codec by path and then by measuring the file's bytes. Success ends in cached,
// which stores the entry; a file that cannot be read or decoded ends in failed, which tells the
// observer and stores nothing.
TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    if (file.empty()) {
        Log(LogLevel::Warning, "TextureCache: no image file name given");
        return nullptr;
    }
    ImageCodec* codec = Platform::current() ? Platform::current()->imageCodec() : nullptr;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (codec && !pixelsKept_) {
        // A size known for the path spares reading the file; with none, or one that makeSized
        // refuses, the read below goes on.
        const std::optional<Size> size = codec->knownSize(path);
        if (Texture2D* texture = size ? Texture2D::makeSized(*size) : nullptr)
            return cached(file, path, texture);
    }
    FileStatus status = FileStatus::Read;
    std::optional<std::string> bytes =
        FileUtils::getInstance()->getFileData(file, ResourceKind::Picture, &status);
    if (!bytes) {
        if (status == FileStatus::Missing) {
            Log(LogLevel::Warning, "TextureCache: cannot find image %s", file.c_str());
        } else {
            Log(LogLevel::Warning, "TextureCache: cannot read image %s: %s", file.c_str(),
                FileStatusText(status, ResourceSizeLimit(ResourceKind::Picture)).c_str());
        }
        return failed(file);
    }
    Texture2D* texture = nullptr;
    if (codec && pixelsKept_) {
        std::optional<Image> image = codec->decode(*bytes);
        texture = image ? Texture2D::make(std::move(*image)) : nullptr;
    } else if (codec) {
        const std::optional<Size> size = codec->measure(*bytes);
        texture = size ? Texture2D::makeSized(*size) : nullptr;
    }
    // Also reached without a codec, as then neither branch above makes a texture.
    if (!texture) {
        Log(LogLevel::Warning, "TextureCache: cannot decode image %s%s", file.c_str(),
            bytes->empty() ? ": the file is empty" : "");
        return failed(file);
    }
    return cached(file, path, texture);
}

Texture2D* TextureCache::cached(const std::string& file, const std::string& path, Texture2D* texture) {
    texture->setPath(path);
    // Takes over the reference that make or makeSized returned. The name must not be in the map
    // yet, or the texture stored under it would lose its release.
    textures_[file] = texture;
    return texture;
}

Texture2D* TextureCache::failed(const std::string& file) {
    if (failureObserver_) failureObserver_(file);
    return nullptr;
}

Texture2D* TextureCache::textureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) {
        it->second->release();
        textures_.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    // The map is emptied first, so it holds no entry whose texture has been released.
    old.swap(textures_);
    for (auto& [name, texture] : old) texture->release();
}

// A pointer from addImage that nobody has retained does not count as a use, so its texture is
// released here.
void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Nothing but the cache holds it.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lf
