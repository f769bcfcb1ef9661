// Custom drawing with per-vertex colours: lines and triangle fans, with a chosen blend function and
// colour mask. A DrawNode keeps what it was given and draws it every frame; the immediate functions
// draw now through the Director's renderer (for example into a RenderTexture between begin and end).
#pragma once

#include <vector>

#include "Node.h"
#include "Renderer.h"

namespace lf {

struct ColorVertex {
    Vec2 position;
    Color4B color;
};

class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawLine(const Vec2& from, const Vec2& to, const Color4B& color, float width = 1);
    void drawLine(const ColorVertex& from, const ColorVertex& to, float width = 1);
    // Vertex 0 is the centre; the rest go round the rim.
    void drawTriangleFan(const std::vector<ColorVertex>& vertices);
    // A filled convex polygon in one colour.
    void drawPolygon(const std::vector<Vec2>& points, const Color4B& color);
    void clear();
    bool isEmpty() const { return shapes_.empty(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setColorMask(const ColorMask& mask) { mask_ = mask; }
    const ColorMask& getColorMask() const { return mask_; }

    void draw(Renderer* renderer) override;

    // Immediate drawing with the current transform; nothing when no renderer is attached. The colour
    // mask is restored to all channels afterwards.
    static void drawTriangleFanNow(const std::vector<ColorVertex>& vertices, const BlendFunc& blend,
                                   const ColorMask& mask = {});
    static void drawLinesNow(const std::vector<ColorVertex>& pairs, float width, const BlendFunc& blend,
                             const ColorMask& mask = {});

private:
    struct Shape {
        bool fan;  // triangle fan, else line pairs
        float width;
        std::vector<ColorVertex> vertices;
    };
    std::vector<Shape> shapes_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    ColorMask mask_;
};

}  // namespace lf
