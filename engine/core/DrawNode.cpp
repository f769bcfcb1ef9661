// Custom drawing: recorded shapes drawn each frame, and immediate drawing through the renderer.
#include "DrawNode.h"

#include "Director.h"

namespace lf {
namespace {

// Copies position and colour and leaves the last member of Vertex value-initialised, as these
// shapes are drawn without a texture.
std::vector<Vertex> toVertices(const std::vector<ColorVertex>& in) {
    std::vector<Vertex> out;
    out.reserve(in.size());
    for (const ColorVertex& v : in) out.push_back({v.position, v.color, {}});
    return out;
}

// The mask is renderer state, so it is set before the draw and put back to the default after it;
// otherwise later nodes would be drawn with it. Fans ignore width.
void drawShape(Renderer* renderer, bool fan, float width, const std::vector<ColorVertex>& vertices,
               const BlendFunc& blend, const ColorMask& mask) {
    renderer->setColorMask(mask);
    std::vector<Vertex> v = toVertices(vertices);
    if (fan)
        renderer->drawTriangleFan(nullptr, v, blend);
    else
        renderer->drawLines(v, width, blend);
    renderer->setColorMask(ColorMask{});
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    // The caller must retain the node or add it to a parent before the frame ends, when the
    // Director clears the pool.
    node->autorelease();
    return node;
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4B& color, float width) {
    drawLine({from, color}, {to, color}, width);
}

void DrawNode::drawLine(const ColorVertex& from, const ColorVertex& to, float width) {
    // Each line becomes a shape of its own, which lets lines in one node differ in width.
    shapes_.push_back({false, width, {from, to}});
}

void DrawNode::drawTriangleFan(const std::vector<ColorVertex>& vertices) {
    if (vertices.size() >= 3) shapes_.push_back({true, 0, vertices});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4B& color) {
    if (points.size() < 3) return;
    std::vector<ColorVertex> fan;
    // The first point serves as the fan's centre, which is why the outline must be convex: a
    // square 0, 1, 2, 3 is filled as triangles 0-1-2 and 0-2-3.
    for (const Vec2& p : points) fan.push_back({p, color});
    shapes_.push_back({true, 0, std::move(fan)});
}

void DrawNode::clear() {
    shapes_.clear();
}

void DrawNode::draw(Renderer* renderer) {
    // Shapes go out in the order they were added. Blend and mask belong to the node, so changing
    // them also affects shapes recorded earlier.
    for (const Shape& s : shapes_) drawShape(renderer, s.fan, s.width, s.vertices, blend_, mask_);
}

void DrawNode::drawTriangleFanNow(const std::vector<ColorVertex>& vertices, const BlendFunc& blend,
                                  const ColorMask& mask) {
    if (Renderer* r = Director::getInstance()->getRenderer(); r && vertices.size() >= 3)
        drawShape(r, true, 0, vertices, blend, mask);
}

void DrawNode::drawLinesNow(const std::vector<ColorVertex>& pairs, float width, const BlendFunc& blend,
                            const ColorMask& mask) {
    if (Renderer* r = Director::getInstance()->getRenderer(); r && pairs.size() >= 2)
        drawShape(r, false, width, pairs, blend, mask);
}

}  // namespace lf
