// The small interface each backend implements (engine/platform/headless, engine/platform/sdl): image
// decoding, font measuring and rendering, audio, drawing, what stands in for vibration, and the event pump.
// The core only sees these interfaces; a backend installs its services with Platform::setCurrent() at
// start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"

namespace lf {

class AudioBackend;
class Renderer;

// RGBA8, straight alpha, rows top to bottom, width*height*4 bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    }
};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Decodes PNG/JPEG/... bytes; nullopt for data it cannot decode.
    virtual std::optional<Image> decode(std::string_view bytes) = 0;
    // The size of the picture the bytes hold, nullopt where decode() would fail. This decodes the whole
    // picture; a codec that knows the size sooner says so.
    virtual std::optional<Size> measure(std::string_view bytes) {
        const std::optional<Image> image = decode(bytes);
        if (!image) return std::nullopt;
        return Size(float(image->width), float(image->height));
    }
    // The size of the picture in the file at `path` (a full path) when the codec knows it without the
    // file being read, as one that has measured the file before may; nullopt otherwise.
    virtual std::optional<Size> knownSize(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
};

// Fonts are named by full file path; sizes are in pixels (= points). Implementations cache open fonts.
class FontService {
public:
    virtual ~FontService() = default;
    // Advance width of one line of UTF-8 text (no line breaks); nullopt when the font cannot be used.
    virtual std::optional<float> lineWidth(const std::string& fontPath, int size, std::string_view text) = 0;
    // Distance between two baselines; nullopt when the font cannot be used.
    virtual std::optional<float> lineHeight(const std::string& fontPath, int size) = 0;
    // One line as white glyphs whose alpha is the coverage; height = lineHeight.
    virtual std::optional<Image> renderLine(const std::string& fontPath, int size, std::string_view text) = 0;
    // Why a file that is there cannot be used as a font ("the file is cut short"); empty when it can be,
    // or when there is no file.
    virtual std::string fontProblem(const std::string& fontPath) = 0;
};

// What a desktop has instead of a phone's vibration motor: a game controller's rumble, and the window's
// picture, which a visible cue may move.
class Feedback {
public:
    virtual ~Feedback() = default;
    // Rumbles the connected game controllers for `milliseconds`; false when none can rumble.
    virtual bool rumble(int milliseconds) = 0;
    // Shows the whole picture moved by `offset` window points (x to the right, y down); zero puts it back.
    virtual void setPictureOffset(const Vec2& offset) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual ImageCodec* imageCodec() = 0;
    virtual FontService* fontService() = 0;
    virtual AudioBackend* audioBackend() = 0;
    // Null when nothing is drawn (headless without screenshots).
    virtual Renderer* renderer() = 0;
    // Null where nothing is felt or shown (headless).
    virtual Feedback* feedback() { return nullptr; }
    // Feeds window, touch and key events into the engine (TouchDispatcher, Application); returns false
    // once the platform wants to quit.
    virtual bool pumpEvents() = 0;

    // The installed platform (null until one is installed). setCurrent also hands the audio backend to
    // AudioEngine and the renderer to the Director; the platform stays owned by its creator.
    static Platform* current();
    static void setCurrent(Platform* platform);
};

}  // namespace lf
