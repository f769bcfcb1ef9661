// A textured rectangle: a texture (retained, so it outlives the texture cache) and the part of it shown.
#pragma once

#include <string>

#include "Node.h"
#include "Renderer.h"
#include "Texture2D.h"

namespace lf {

class Sprite : public Node {
public:
    // Through the texture cache; null (and one log line naming the file) when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    // No texture, size 0 (for subclasses and custom drawing).
    static Sprite* create();
    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Shows the whole new texture: the texture rectangle and the content size follow it (null clears).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // Part of the texture shown, in pixels from the texture's top-left corner; sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer) override;

protected:
    // Draws `fraction` (0..1) of the width from the left; ProgressTimer shares it.
    void drawPart(Renderer* renderer, float fraction, const Color3B& color, uint8_t opacity);
    friend class ProgressTimer;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace lf
