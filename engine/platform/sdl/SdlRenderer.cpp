// SDL_Renderer backend of the engine's Renderer. Geometry arrives in target points (GL orientation)
// and is flipped and scaled here into SDL pixels, collected into one vertex batch per texture and
// blend mode, and handed to SDL_RenderGeometry when that state changes or the frame ends.
#include "SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "engine/platform/sdl/PngEncode.h"
#endif

namespace lf {

// A texture or render target of this renderer. When the renderer goes first, it destroys the SDL
// texture and leaves the handle empty, so a Texture2D that outlives it holds nothing dangling.
class SdlRenderer::Texture : public TextureHandle {
public:
    // Registers the handle in live_, so the renderer's destructor can reach every texture still in
    // existence and orphan it.
    Texture(SdlRenderer* owner, SDL_Texture* texture) : owner_(owner), texture_(texture) {
        owner_->live_.insert(this);
    }
    ~Texture() override {
        // An orphaned handle has no owner and its SDL texture is already destroyed, so nothing is
        // left to release.
        if (owner_ == nullptr) return;
        // Queued vertices that sample this texture must be drawn while it still exists. flush
        // clears batchTexture_ afterwards, so no later batch compares against a dead pointer.
        if (owner_->batchTexture_ == texture_) owner_->flush();
        // Destroying the bound target sends drawing back to the window first. Otherwise target_
        // would dangle and toPixels would go on mapping points for a target that is gone.
        if (owner_->target_ == texture_) owner_->bindRenderTarget(nullptr, 0, 0);
        owner_->live_.erase(this);
        SDL_DestroyTexture(texture_);
    }
    // Called by ~SdlRenderer for each live handle. It does not erase itself from live_, because
    // the caller is iterating that set and clears it afterwards.
    void orphan() {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        owner_ = nullptr;
    }
    SDL_Texture* get() const { return texture_; }

private:
    SdlRenderer* owner_;
    SDL_Texture* texture_;
};

namespace {

SDL_BlendFactor toSdl(BlendFactor f) {
    switch (f) {
        case BlendFactor::ZERO:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::ONE:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SRC_COLOR:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::ONE_MINUS_SRC_COLOR:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SRC_ALPHA:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DST_COLOR:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::ONE_MINUS_DST_COLOR:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        case BlendFactor::DST_ALPHA:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler can still warn when a new enumerator has no case.
    return SDL_BLENDFACTOR_ONE;
}

// GL's glBlendFunc applies one pair of factors to colour and alpha alike; the game's render textures
// depend on that (the overlay's alpha is what the spotlight edits). A masked-off channel group keeps
// the destination: (zero, one).
SDL_BlendMode blendMode(const BlendFunc& blend, const ColorMask& mask) {
    // One enabled colour channel enables the whole colour group, because SDL's composed modes tell
    // only colour from alpha. setColorMask warns about such partial masks.
    const bool colour = mask.red || mask.green || mask.blue;
    const SDL_BlendFactor src = toSdl(blend.src), dst = toSdl(blend.dst);
    // With only alpha enabled and the pair (SRC_ALPHA, ONE), colour gets (ZERO, ONE) and stays as
    // it was, while alpha becomes source alpha times itself plus the destination alpha.
    return SDL_ComposeCustomBlendMode(colour ? src : SDL_BLENDFACTOR_ZERO, colour ? dst : SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_ADD, mask.alpha ? src : SDL_BLENDFACTOR_ZERO,
                                      mask.alpha ? dst : SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

}  // namespace

// Goes through SDL's driver list once per wanted name, so opengl wins over opengles2 whatever
// order SDL lists them in. A driver that is listed but fails to start is noted in `tried`, and the
// search goes on.
std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, const Size& logicalSize, bool vsync) {
    // Without an explicit driver hint SDL batches on its own; with our choice we must ask for it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // The software renderer cannot do custom blend modes (the dark room needs them): GL drivers only.
    std::string tried;
    for (const char* wanted : {"opengl", "opengles2"}) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || std::strcmp(info.name, wanted) != 0) continue;
            // The index i pins SDL to exactly the driver whose name matched; -1 would let SDL
            // choose for itself.
            if (SDL_Renderer* r = SDL_CreateRenderer(window, i, flags)) {
                // The constructor is private, so std::make_unique cannot reach it. From here the
                // SdlRenderer owns r and destroys it.
                return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, logicalSize));
            }
            tried += std::string(wanted) + ": " + SDL_GetError() + "; ";
        }
    }
    Log(LogLevel::Error, "Renderer: no OpenGL or OpenGL ES 2 renderer (%s)",
        tried.empty() ? "none available" : tried.c_str());
    return nullptr;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Size& logicalSize)
    : renderer_(renderer), logical_(logicalSize) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) driver_ = info.name;
    // Room for 1024 quads at four vertices and six indices each. flush empties the vectors with
    // clear(), which keeps their capacity, so later batches reuse the memory.
    vertices_.reserve(4096);
    indices_.reserve(6144);
    // Sets scale and offsets at once, so points map properly even for drawing done before the
    // first beginFrame.
    updateWindowFit();
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer, since SDL_DestroyRenderer frees the textures that belong to
    // it and destroying them afterwards would touch freed memory. Geometry still queued is
    // discarded, not drawn.
    for (Texture* t : live_) t->orphan();
    live_.clear();
    SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::fitInto(const Size& logical, float width, float height, float& scale, float& offsetX,
                          float& offsetY) {
    // An empty window (minimised) or area keeps scale 1, so points never divide by zero.
    scale = (logical.width > 0 && logical.height > 0 && width > 0 && height > 0)
                ? std::min(width / logical.width, height / logical.height)
                : 1.0f;
    // Centres the picture, with floor keeping the offset on a whole pixel. A 960x640 area in
    // 1920x1440 gets scale min(2, 2.25) = 2, offsetX 0 and offsetY (1440 - 1280) / 2 = 80.
    offsetX = std::floor((width - logical.width * scale) / 2);
    offsetY = std::floor((height - logical.height * scale) / 2);
}

void SdlRenderer::updateWindowFit() {
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    fitInto(logical_, float(outputW_), float(outputH_), scale_, offsetX_, offsetY_);
    // Added after the fit, so a shake moves the picture without changing its scale. Rounding keeps
    // the offset whole: 1.3 points at scale 2 is 2.6, so 3 pixels.
    offsetX_ += std::round(pictureOffset_.x * scale_);
    offsetY_ += std::round(pictureOffset_.y * scale_);
}

// The result depends on target_ at the time of the call, so queued vertices are already in the
// pixels of one particular target. This is why bindRenderTarget flushes before it changes target_.
void SdlRenderer::toPixels(const Vec2& p, float& x, float& y) const {
    if (target_ != nullptr) {
        x = p.x;
        // A target has one pixel per point and no offset, so only y is flipped: in a target 256
        // high, y 256 becomes row 0 and y 0 becomes 256.
        y = float(targetH_) - p.y;
    } else {
        x = offsetX_ + p.x * scale_;
        // With height 640, scale 2 and offsetY 80, the top point y 640 lands on pixel 80 and the
        // bottom point y 0 on 1360.
        y = offsetY_ + (logical_.height - p.y) * scale_;
    }
}

void SdlRenderer::setColorMask(const ColorMask& mask) {
    const bool colour = mask.red || mask.green || mask.blue;
    // Warns once per renderer, as a mask may be set many times a frame. All three colour channels
    // on, or all off, can be expressed exactly and pass silently.
    if (colour && !(mask.red && mask.green && mask.blue) && !warnedMask_) {
        warnedMask_ = true;
        Log(LogLevel::Warning, "Renderer: a colour mask of some colour channels is drawn as all of them");
    }
    // No flush is needed here: prepareBatch works the mask into the blend mode, so queued geometry
    // keeps its old mode and the next submission opens a new batch if the mode differs.
    mask_ = mask;
}

void SdlRenderer::enableScissor(const Rect& windowRect) {
    // SDL clips at draw time, so geometry queued under the old clip has to go out before the clip
    // changes.
    flush();
    (target_ ? targetScissor_ : windowScissor_) = true;
    (target_ ? targetClip_ : windowClip_) = windowRect;
    applyScissor();
}

void SdlRenderer::disableScissor() {
    flush();
    (target_ ? targetScissor_ : windowScissor_) = false;
    applyScissor();
}

// The window is always clipped to the logical area so that the bars of a resized window stay black.
void SdlRenderer::applyScissor() {
    // Worked out afresh on each call, so an empty clip stops blocking draws as soon as the scissor
    // or the target changes.
    clipEmpty_ = false;
    const bool on = target_ ? targetScissor_ : windowScissor_;
    if (target_ != nullptr && !on) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Rect r = on ? (target_ ? targetClip_ : windowClip_) : Rect(0, 0, logical_.width, logical_.height);
    if (target_ == nullptr) {  // never outside the logical area
        const float x0 = std::max(r.getMinX(), 0.f), y0 = std::max(r.getMinY(), 0.f);
        const float x1 = std::min(r.getMaxX(), logical_.width), y1 = std::min(r.getMaxY(), logical_.height);
        r = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    float left, top, right, bottom;
    // The y flip makes the rectangle's maxY its top edge in pixels, so the top left corner is
    // (minX, maxY). With height 640, scale 2 and offsets 0 and 80, Rect(100, 100, 200, 50) becomes
    // x 200, y 1060, width 400, height 100.
    toPixels(Vec2(r.getMinX(), r.getMaxY()), left, top);
    toPixels(Vec2(r.getMaxX(), r.getMinY()), right, bottom);
    // Both edges are rounded before they are subtracted, so two clips that share an edge in points
    // meet on the same pixel, with neither gap nor overlap.
    const SDL_Rect clip{int(std::lround(left)), int(std::lround(top)),
                        int(std::lround(right) - std::lround(left)),
                        int(std::lround(bottom) - std::lround(top))};
    if (clip.w <= 0 || clip.h <= 0) {
        clipEmpty_ = true;  // nothing may be drawn; SDL would take an empty rectangle as no clipping
        // SDL keeps its previous clip here. It does no harm to submitted geometry, because
        // submitTriangles and submitLines return early while clipEmpty_ is set.
        return;
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::clear(const Color4F& color) {
    if (dropping()) return;
    // Sends out what was queued before the clear, so that it is wiped. Left in the batch, it would
    // be drawn on top of the cleared picture.
    flush();
    // Clamps before scaling, so the cast to Uint8 cannot wrap: 1.5 gives 255, and 0.5 gives 127.5,
    // rounded to 128.
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    if (target_ != nullptr) {
        SDL_SetRenderDrawColor(renderer_, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
        SDL_RenderClear(renderer_);
        return;
    }
    // The window: bars black, the logical area in the colour.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // SDL_RenderClear ignores the clip rectangle, so this reaches the bars as well.
    SDL_RenderClear(renderer_);
    // For black the clear above has already done the whole job, and the second fill is skipped.
    if (color.r > 0 || color.g > 0 || color.b > 0) {
        const SDL_FRect area{offsetX_, offsetY_, logical_.width * scale_, logical_.height * scale_};
        // Unlike the clear, a fill obeys the clip, so the clip is lifted to cover the whole
        // logical area and applyScissor restores it below.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, byte(color.r), byte(color.g), byte(color.b), 255);
        SDL_RenderFillRectF(renderer_, &area);
        applyScissor();
    }
}

std::unique_ptr<TextureHandle> SdlRenderer::createTexture(const Image& image) {
    if (!image.valid()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    // Four bytes per RGBA pixel with no row padding, so the pitch is width * 4. If the upload
    // fails, the texture made just before is destroyed below, after SDL's error has been logged.
    if (t == nullptr || SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4) != 0) {
        Log(LogLevel::Error, "Renderer: cannot make a %dx%d texture (%s)", image.width, image.height,
            SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++texturesCreated_;
    return std::make_unique<Texture>(this, t);
}

std::unique_ptr<TextureHandle> SdlRenderer::createRenderTarget(int width, int height) {
    SDL_Texture* t = width > 0 && height > 0 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                                                 SDL_TEXTUREACCESS_TARGET, width, height)
                                             : nullptr;
    if (t == nullptr) {
        Log(LogLevel::Error, "Renderer: cannot make a %dx%d render target (%s)", width, height,
            SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // A new target starts transparent, not with whatever the driver left in it.
    flush();
    // Switches SDL only and leaves target_ alone, so target_ still names the target to go back to
    // once the new texture is cleared.
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    // Switching targets affects SDL's clip, so the one that belongs to target_ is set again.
    applyScissor();
    return std::make_unique<Texture>(this, t);
}

void SdlRenderer::beginFrame() {
    // Reads the output size every frame, so a resized window or a new picture offset takes effect
    // at the start of the next frame.
    updateWindowFit();
    // The window's clip is kept in points and has to be turned into pixels again after a new fit.
    // With a target bound this waits until bindRenderTarget returns to the window.
    if (target_ == nullptr) applyScissor();
}

void SdlRenderer::endFrame() {
    // Comes before the counter is read, so the frame's last batch is counted in lastDrawCalls_.
    flush();
    lastDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
    if (presentOnEnd_ && windowDrawing_) present();
}

void SdlRenderer::present() {
    flush();
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::prepareBatch(SDL_Texture* texture, const BlendFunc& blend) {
    // The current mask is part of the mode, so a change of mask splits a batch just as a change of
    // blend function does.
    const int mode = int(blendMode(blend, mask_));
    if (batchOpen_ && (texture != batchTexture_ || mode != batchMode_)) flush();
    batchTexture_ = texture;
    batchMode_ = mode;
    batchOpen_ = true;
}

void SdlRenderer::flush() {
    // Done before the empty check, so a batch that was opened but received no vertices is closed
    // too.
    batchOpen_ = false;
    if (vertices_.empty()) return;
    const auto mode = SDL_BlendMode(batchMode_);
    // SDL_RenderGeometry takes its blend mode from the texture when there is one, and from the
    // renderer's draw state when there is none.
    if (batchTexture_ != nullptr) {
        SDL_SetTextureBlendMode(batchTexture_, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0 &&
        !warnedGeometry_) {
        warnedGeometry_ = true;
        Log(LogLevel::Error, "Renderer: drawing failed (%s)", SDL_GetError());
    }
    ++drawCalls_;
    // The batch is dropped even when drawing failed, so bad geometry is not retried and cannot
    // pile up in memory.
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

void SdlRenderer::submitTriangles(const TextureHandle* texture, std::span<const Vertex> vertices,
                                  std::span<const uint16_t> indices, const BlendFunc& blend) {
    if (dropping() || clipEmpty_ || vertices.empty()) return;
    SDL_Texture* t = nullptr;
    if (texture != nullptr) {
        // The cast is unchecked: the handle has to be a Texture of this class.
        t = static_cast<const Texture*>(texture)->get();
        if (t == nullptr) return;  // its renderer is gone
    }
    prepareBatch(t, blend);
    // Read after prepareBatch, which may flush and so empty vertices_. Taken earlier, the base
    // could point past the vertices of the new batch.
    const int base = int(vertices_.size());
    for (const Vertex& v : vertices) {
        SDL_Vertex& out = vertices_.emplace_back();
        toPixels(v.position, out.position.x, out.position.y);
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord = SDL_FPoint{v.texCoord.x, v.texCoord.y};
    }
    // The base class has checked the indices against the vertices.
    for (uint16_t i : indices) indices_.push_back(base + i);
}

// Lines become thin quads: SDL draws lines one pixel wide and in one colour only.
void SdlRenderer::submitLines(std::span<const Vertex> vertices, float width, const BlendFunc& blend) {
    if (dropping() || clipEmpty_ || vertices.size() < 2) return;
    prepareBatch(nullptr, blend);
    // The width is in points, so it grows with the window's scale but not in a target. It never
    // falls below one pixel: 0.25 points at scale 2 is 0.5, raised to 1, so half is 0.5.
    const float half = std::max(width * (target_ ? 1.f : scale_), 1.f) / 2;
    // Each pair of vertices is a separate line, not a strip, and an odd last vertex is ignored.
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
        float x0, y0, x1, y1;
        toPixels(vertices[i].position, x0, y0);
        toPixels(vertices[i + 1].position, x1, y1);
        const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        // A line of no length has no direction, and dividing by len would give NaN corners.
        if (len <= 0) continue;
        // The line's normal, half a width long. For dx 10, dy 0 and half 1 it is (0, 1), so the
        // corners lie one pixel to either side of the line.
        const float nx = -dy / len * half, ny = dx / len * half;
        const Color4B& c0 = vertices[i].color;
        const Color4B& c1 = vertices[i + 1].color;
        const SDL_Color s0{c0.r, c0.g, c0.b, c0.a}, s1{c1.r, c1.g, c1.b, c1.a};
        const int base = int(vertices_.size());
        vertices_.push_back(SDL_Vertex{{x0 + nx, y0 + ny}, s0, {0, 0}});
        vertices_.push_back(SDL_Vertex{{x0 - nx, y0 - ny}, s0, {0, 0}});
        vertices_.push_back(SDL_Vertex{{x1 - nx, y1 - ny}, s1, {0, 0}});
        vertices_.push_back(SDL_Vertex{{x1 + nx, y1 + ny}, s1, {0, 0}});
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal from the first corner to the third.
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void SdlRenderer::bindRenderTarget(TextureHandle* target, int width, int height) {
    flush();
    SDL_Texture* t = target ? static_cast<Texture*>(target)->get() : nullptr;
    target_ = t;
    targetW_ = width;
    targetH_ = height;
    if (t != nullptr) {
        int w = 0, h = 0;
        // The texture's real size replaces the caller's numbers, because toPixels flips y by
        // targetH_ and a wrong height would shift the whole picture.
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        targetW_ = w;
        targetH_ = h;
    }
    // The window's scissor has its own fields, so it survives the time spent in a target and
    // applyScissor brings it back on return.
    targetScissor_ = false;
    SDL_SetRenderTarget(renderer_, t);
    applyScissor();
}

std::optional<Image> SdlRenderer::readPixels() {
    flush();
    // SDL reads from whatever target is bound, so the window is bound for the read. target_ stays
    // unchanged and is bound again below.
    if (target_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    Image image;
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    const bool ok = image.valid() && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                          image.rgba.data(), image.width * 4) == 0;
    if (target_ != nullptr) {
        SDL_SetRenderTarget(renderer_, target_);
        applyScissor();
    }
    if (!ok) {
        Log(LogLevel::Error, "Renderer: cannot read the picture (%s)", SDL_GetError());
        return std::nullopt;
    }
    return image;
}

std::optional<Image> SdlRenderer::readTarget(const TextureHandle* target) {
    SDL_Texture* t = target ? static_cast<const Texture*>(target)->get() : nullptr;
    // Covers both a null handle and an orphaned one whose SDL texture is gone.
    if (t == nullptr) return std::nullopt;
    // Geometry already queued for this target has to reach it before its pixels are read.
    flush();
    Image image;
    SDL_QueryTexture(t, nullptr, nullptr, &image.width, &image.height);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    SDL_SetRenderTarget(renderer_, t);
    // The read covers the viewport, which is the whole target once it is bound.
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                                         image.width * 4) == 0;
    SDL_SetRenderTarget(renderer_, target_);
    applyScissor();
    if (!ok) {
        Log(LogLevel::Error, "Renderer: cannot read a render target (%s)", SDL_GetError());
        return std::nullopt;
    }
    return image;
}

#ifndef __EMSCRIPTEN__
// Encodes in memory first, so a picture that cannot be encoded never touches the file.
bool SdlRenderer::savePng(const Image& image, const std::string& path, std::string* reason) {
    std::string bytes;
    if (!image.valid() || !EncodePng(image.width, image.height, image.rgba.data(), bytes)) {
        if (reason != nullptr) *reason = "the picture cannot be encoded";
        return false;
    }
    if (WriteWholeFile(path, bytes, reason)) return true;
    // A short picture is not left behind; a device or pipe named as the file stays as it is.
    std::error_code error;
    // symlink_status looks at the name itself and does not follow a link, so a symbolic link is
    // left in place too. The error_code overloads report failure without throwing.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        std::filesystem::remove(path, error);
    return false;
}
#else
// A page takes its pictures from the canvas; the browser build has no PNG writer.
bool SdlRenderer::savePng(const Image&, const std::string& path, std::string* reason) {
    Log(LogLevel::Warning, "Screenshot: pictures are not written in a browser, %s not written", path.c_str());
    if (reason != nullptr) *reason = "pictures are not written in a browser";
    return false;
}
#endif

}  // namespace lf
