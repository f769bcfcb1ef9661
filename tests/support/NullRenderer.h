// A renderer that takes every call and draws nothing. Tests and benchmarks derive from it and override
// only the calls they record.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Renderer.h"

namespace lf::test {

class NullRenderer : public Renderer {
public:
    void setColorMask(const ColorMask&) override {}
    void enableScissor(const Rect&) override {}
    void disableScissor() override {}
    void clear(const Color4F&) override {}
    std::unique_ptr<TextureHandle> createTexture(const Image&) override {
        return std::make_unique<TextureHandle>();
    }
    std::unique_ptr<TextureHandle> createRenderTarget(int, int) override {
        return std::make_unique<TextureHandle>();
    }
    void beginFrame() override {}
    void endFrame() override {}

protected:
    void submitTriangles(const TextureHandle*, std::span<const Vertex>, std::span<const uint16_t>,
                         const BlendFunc&) override {}
    void submitLines(std::span<const Vertex>, float, const BlendFunc&) override {}
    void bindRenderTarget(TextureHandle*, int, int) override {}
};

}  // namespace lf::test
