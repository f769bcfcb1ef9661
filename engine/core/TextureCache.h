// Loads each image file once. Sprites retain the textures they show, so emptying the cache never takes
// a picture away from a sprite; the texture goes when its last sprite does.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Texture2D.h"

namespace lf {

class TextureCache {
public:
    static TextureCache* getInstance();
    // The cached texture, or the file decoded now; null and one log line naming the file when it is
    // missing or cannot be decoded (the failure is not cached: a later call tries again).
    Texture2D* addImage(const std::string& file);
    // Null if not loaded.
    Texture2D* textureForKey(const std::string& file) const;
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    size_t size() const { return textures_.size(); }
    // Off where nothing draws (the story explorer): a picture from a file then holds only its size, and
    // its pixels are read from the file if anything asks for them. On by default.
    void setPixelsKept(bool kept) { pixelsKept_ = kept; }
    // Told the name of every image file that cannot be found or decoded, after its log line (null
    // removes it), so that a caller can say what asked for the picture.
    void setFailureObserver(std::function<void(const std::string& file)> observer) {
        failureObserver_ = std::move(observer);
    }

private:
    Texture2D* failed(const std::string& file);
    Texture2D* cached(const std::string& file, const std::string& path, Texture2D* texture);
    std::map<std::string, Texture2D*> textures_;  // key: the name asked for; retained
    std::function<void(const std::string&)> failureObserver_;
    bool pixelsKept_ = true;
};

}  // namespace lf
