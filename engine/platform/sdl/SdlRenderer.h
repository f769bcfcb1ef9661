// The engine's Renderer on SDL_Renderer (opengl, else opengles2): geometry goes out through
// SDL_RenderGeometry, batched while texture and blend state stay the same; render textures are SDL
// target textures; blend functions and colour masks become SDL custom blend modes.
// The engine's window size (logical points) is fitted uniformly into the window's output pixels.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace lf {

class SdlRenderer : public Renderer {
public:
    // On an existing window, which must outlive the renderer. logicalSize is the engine's
    // window size in points. Null, after one log line, when no accelerated renderer can be made.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, const Size& logicalSize, bool vsync);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setColorMask(const ColorMask& mask) override;
    void enableScissor(const Rect& windowRect) override;
    void disableScissor() override;
    void clear(const Color4F& color) override;
    std::unique_ptr<TextureHandle> createTexture(const Image& image) override;
    std::unique_ptr<TextureHandle> createRenderTarget(int width, int height) override;
    void beginFrame() override;
    // Flushes; presents too unless presenting is off.
    void endFrame() override;

    // Shows the back buffer (endFrame does it when presentOnEndFrame is on).
    void present();
    void setPresentOnEndFrame(bool present) { presentOnEnd_ = present; }
    // Off: geometry meant for the window is dropped (render targets are still drawn), so a headless
    // frame costs no pixel work unless a picture is wanted.
    void setWindowDrawing(bool draw) { windowDrawing_ = draw; }
    bool isWindowDrawing() const { return windowDrawing_; }
    // Moves the whole picture in the window by `offset` points (y down), in whole pixels, from the next
    // frame on; the bars it uncovers stay black. A shake for the eye.
    void setPictureOffset(const Vec2& offset) { pictureOffset_ = offset; }

    // The window's back buffer as RGBA, rows top to bottom, in output pixels. Call before present.
    std::optional<Image> readPixels();
    // The pixels of a render target made by this renderer.
    std::optional<Image> readTarget(const TextureHandle* target);

    const Size& getLogicalSize() const { return logical_; }
    // The SDL render driver in use ("opengl", "opengles2", ...).
    const std::string& driverName() const { return driver_; }
    // SDL_RenderGeometry calls of the last completed frame (batching shows here).
    int drawCallsLastFrame() const { return lastDrawCalls_; }
    // Textures uploaded since the renderer was made (a label that does not change uploads once).
    int texturesCreated() const { return texturesCreated_; }

    // Writes RGBA pixels to a PNG file; false on failure, with the reason in `reason` when given.
    static bool savePng(const Image& image, const std::string& path, std::string* reason = nullptr);
    // The uniform fit of a logical area into width x height: point * scale + offset (whole pixels).
    static void fitInto(const Size& logical, float width, float height, float& scale, float& offsetX,
                        float& offsetY);

protected:
    void submitTriangles(const TextureHandle* texture, std::span<const Vertex> vertices,
                         std::span<const uint16_t> indices, const BlendFunc& blend) override;
    void submitLines(std::span<const Vertex> vertices, float width, const BlendFunc& blend) override;
    void bindRenderTarget(TextureHandle* target, int width, int height) override;

private:
    class Texture;
    friend class Texture;
    SdlRenderer(SDL_Renderer* renderer, const Size& logicalSize);
    // Maps a point of the current target (GL orientation) to SDL pixels of that target.
    void toPixels(const Vec2& p, float& x, float& y) const;
    // Starts a new batch when texture or blend mode differ from the open one.
    void prepareBatch(SDL_Texture* texture, const BlendFunc& blend);
    void flush();
    void applyScissor();
    void updateWindowFit();
    bool dropping() const { return target_ == nullptr && !windowDrawing_; }

    SDL_Renderer* renderer_;  // owned
    std::string driver_;
    Size logical_;
    // Window fit: output pixel = offset + logical point * scale (y measured from the top).
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    Vec2 pictureOffset_;  // points, added to the fit's offset
    int outputW_ = 0, outputH_ = 0;
    // The bound render target (null: the window) and its size in pixels.
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    ColorMask mask_;
    // Scissor of the window and of the bound target (a target starts unclipped).
    bool windowScissor_ = false, targetScissor_ = false;
    Rect windowClip_, targetClip_;
    bool clipEmpty_ = false;  // the clip rectangle has no area: draw nothing
    // The open batch.
    SDL_Texture* batchTexture_ = nullptr;
    int batchMode_ = 0;  // SDL_BlendMode
    bool batchOpen_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::set<Texture*> live_;  // textures to destroy with the renderer
    bool presentOnEnd_ = true;
    bool windowDrawing_ = true;
    bool warnedMask_ = false;
    bool warnedGeometry_ = false;
    int drawCalls_ = 0, lastDrawCalls_ = 0;
    int texturesCreated_ = 0;
};

}  // namespace lf
