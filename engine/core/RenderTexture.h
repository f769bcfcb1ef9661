// An off-screen picture to draw into between begin() and end(); its sprite shows it in the tree.
// Headless (no renderer) the calls do nothing but the sizes are real.
#pragma once

#include "Sprite.h"

namespace lf {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    // Binds the texture as the drawing target: coordinates are the texture's points, origin lower left.
    void begin();
    // Clears to the colour (0..1 each) first.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the texture to the colour (0..1 each); outside begin()/end().
    void clear(float r, float g, float b, float a);
    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }
    // Between begin() and end() (only while a renderer is attached).
    bool isDrawing() const { return drawing_; }

private:
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // child
    bool drawing_ = false;
};

}  // namespace lf
