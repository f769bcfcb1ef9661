// The drawing interface a platform implements (the SDL backend; none when headless). The base class
// keeps the transform stack and the render-target stack; a backend only receives geometry already
// transformed into target points (GL orientation: origin at the lower left) and flips it itself.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Geometry.h"

namespace lf {

struct Image;

enum class BlendFactor : uint8_t {
    ZERO,
    ONE,
    SRC_COLOR,
    ONE_MINUS_SRC_COLOR,
    SRC_ALPHA,
    ONE_MINUS_SRC_ALPHA,
    DST_COLOR,
    ONE_MINUS_DST_COLOR,
    DST_ALPHA,
    ONE_MINUS_DST_ALPHA,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SRC_ALPHA;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const = default;
    static const BlendFunc DISABLE;                  // ONE, ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA (sprites' default)
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
};

struct ColorMask {
    bool red = true, green = true, blue = true, alpha = true;
    bool operator==(const ColorMask& o) const = default;
    static ColorMask alphaOnly() { return {false, false, false, true}; }
};

// One vertex: position (node points before submission, target points after), colour, texture coordinate
// (0..1, v = 0 at the top row of the image).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

// A backend's texture or render target. Owned by a Texture2D.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer() = default;
    // Unique per renderer ever made, so a texture can tell a new renderer at an old address apart.
    uint64_t id() const { return id_; }

    // --- Transform stack: the current matrix maps node points to target points.
    void pushMatrix();
    void popMatrix();
    void multiplyMatrix(const AffineTransform& t);  // t is applied first, then the current matrix
    void loadIdentity();
    const AffineTransform& getMatrix() const { return stack_.back(); }
    void setMatrix(const AffineTransform& t) { stack_.back() = t; }
    size_t matrixDepth() const { return stack_.size(); }

    // --- Geometry in node points; the current matrix is applied here.
    // `texture` may be null for plain coloured geometry.
    void drawTriangles(const TextureHandle* texture, std::span<const Vertex> vertices,
                       std::span<const uint16_t> indices, const BlendFunc& blend);
    // Corners in the order bottom-left, bottom-right, top-right, top-left.
    void drawQuad(const TextureHandle* texture, const Vertex (&corners)[4], const BlendFunc& blend);
    // Vertex 0 is the centre; the rest go round the rim.
    void drawTriangleFan(const TextureHandle* texture, std::span<const Vertex> vertices,
                         const BlendFunc& blend);
    // Pairs of vertices, one segment each.
    void drawLines(std::span<const Vertex> vertices, float width, const BlendFunc& blend);

    // --- Render targets (RenderTexture). While a target is bound, the matrix starts at identity and
    // coordinates are the target's own points; end restores the previous target and matrix.
    void beginRenderTarget(TextureHandle* target, int width, int height);
    void endRenderTarget();
    bool isRenderingToTarget() const { return !targets_.empty(); }

    // --- Backend state.
    virtual void setColorMask(const ColorMask& mask) = 0;
    // Rectangle in window points, GL orientation (origin lower left).
    virtual void enableScissor(const Rect& windowRect) = 0;
    virtual void disableScissor() = 0;
    // Clears the current target (the window or the bound render target).
    virtual void clear(const Color4F& color) = 0;
    // RGBA8 pixels, straight alpha, first row at the top.
    virtual std::unique_ptr<TextureHandle> createTexture(const Image& image) = 0;
    virtual std::unique_ptr<TextureHandle> createRenderTarget(int width, int height) = 0;
    // The Director brackets its draw step with these.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

protected:
    // Vertices already in target points. Indices count triangles three at a time.
    virtual void submitTriangles(const TextureHandle* texture, std::span<const Vertex> vertices,
                                 std::span<const uint16_t> indices, const BlendFunc& blend) = 0;
    virtual void submitLines(std::span<const Vertex> vertices, float width, const BlendFunc& blend) = 0;
    // Null selects the window again.
    virtual void bindRenderTarget(TextureHandle* target, int width, int height) = 0;

private:
    uint64_t id_;
    struct Target {
        TextureHandle* handle;
        int width, height;
    };
    std::vector<AffineTransform> stack_{AffineTransform::IDENTITY};
    std::vector<Target> targets_;
    std::vector<Vertex> scratch_;
    std::vector<uint16_t> scratchIndices_;
};

}  // namespace lf
