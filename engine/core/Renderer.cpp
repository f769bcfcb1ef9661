// The platform-neutral half of drawing: the transform and target stacks, and turning fans, quads and
// lines into transformed vertices for the backend.
#include "Renderer.h"

#include "Log.h"
#include "Platform.h"

namespace lf {

const BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};
// The factors are source first, then destination. Colours here are already multiplied by alpha, so
// the source counts in full; the next one multiplies while blending, so alpha 0.25 gives 0.25 of
// the source plus 0.75 of what is there.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};

Renderer::Renderer() {
    static uint64_t serial = 0;
    id_ = ++serial;
}

void Renderer::pushMatrix() {
    stack_.push_back(stack_.back());
}

void Renderer::popMatrix() {
    // The bottom entry is never popped, because the other matrix calls read stack_.back() without
    // checking.
    if (stack_.size() > 1)
        stack_.pop_back();
    else
        Log(LogLevel::Error, "Renderer: transform stack popped more often than pushed");
}

void Renderer::multiplyMatrix(const AffineTransform& t) {
    // The new transform applies before the current one, so a node's points go to its parent's
    // space first and then outwards.
    stack_.back() = t.concat(stack_.back());
}

void Renderer::loadIdentity() {
    stack_.back() = AffineTransform::IDENTITY;
}

void Renderer::drawTriangles(const TextureHandle* texture, std::span<const Vertex> vertices,
                             std::span<const uint16_t> indices, const BlendFunc& blend) {
    // All indices are checked before anything is submitted, so one bad index drops the whole call
    // rather than part of it.
    for (uint16_t i : indices)
        if (i >= vertices.size()) {
            Log(LogLevel::Error, "Renderer: triangle index %u outside %zu vertices", unsigned(i),
                vertices.size());
            return;
        }
    const AffineTransform& m = getMatrix();
    scratch_.assign(vertices.begin(), vertices.end());
    for (Vertex& v : scratch_) v.position = m.apply(v.position);
    // Vertices arrive already transformed, in a copy that leaves the caller's data untouched.
    // Leftover indices are cut off: 7 indices submit 6, two triangles.
    submitTriangles(texture, scratch_, indices.subspan(0, indices.size() - indices.size() % 3), blend);
}

void Renderer::drawQuad(const TextureHandle* texture, const Vertex (&corners)[4], const BlendFunc& blend) {
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order around the edge.
    static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, corners, kQuad, blend);
}

void Renderer::drawTriangleFan(const TextureHandle* texture, std::span<const Vertex> vertices,
                               const BlendFunc& blend) {
    // With 65535 vertices the highest index is 65534, which still fits in 16 bits.
    if (vertices.size() < 3 || vertices.size() > 65535) return;
    scratchIndices_.clear();
    // Every triangle starts at vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4.
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        scratchIndices_.push_back(0);
        scratchIndices_.push_back(uint16_t(i));
        scratchIndices_.push_back(uint16_t(i + 1));
    }
    std::vector<uint16_t> indices;
    // The indices sit in a local while drawTriangles() reads them, then are swapped back so the
    // buffer's memory is reused.
    indices.swap(scratchIndices_);
    drawTriangles(texture, vertices, indices, blend);
    scratchIndices_.swap(indices);
}

void Renderer::drawLines(std::span<const Vertex> vertices, float width, const BlendFunc& blend) {
    const AffineTransform& m = getMatrix();
    // Two vertices make one line, so an odd last one is dropped: 5 vertices draw 2 lines. The
    // width is passed on without the transform.
    scratch_.assign(vertices.begin(), vertices.end() - vertices.size() % 2);
    for (Vertex& v : scratch_) v.position = m.apply(v.position);
    submitLines(scratch_, width, blend);
}

void Renderer::beginRenderTarget(TextureHandle* target, int width, int height) {
    targets_.push_back({target, width, height});
    // Drawing into a target starts from the identity, so the transform in force outside does not
    // affect it. endRenderTarget() pops this entry, so pushes and pops in between must balance.
    pushMatrix();
    loadIdentity();
    bindRenderTarget(target, width, height);
}

void Renderer::endRenderTarget() {
    if (targets_.empty()) {
        Log(LogLevel::Error, "Renderer: endRenderTarget without beginRenderTarget");
        return;
    }
    targets_.pop_back();
    popMatrix();
    // Targets nest: ending an inner one binds the outer one again with its own size, and a null
    // target is bound only when none is left.
    if (targets_.empty())
        bindRenderTarget(nullptr, 0, 0);
    else
        bindRenderTarget(targets_.back().handle, targets_.back().width, targets_.back().height);
}

}  // namespace lf
