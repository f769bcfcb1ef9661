// A small RGBA painter for the content generator: antialiased shapes from distance functions, gradients,
// grain and text through SDL_ttf, composited with straight alpha so transparent pictures keep clean edges.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lf::gen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight (not premultiplied) alpha
};

Rgba Mix(const Rgba& x, const Rgba& y, float t);
inline Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}
// From 0xRRGGBB and an alpha.
Rgba Hex(unsigned rgb, float a = 1);

// The fonts of one generator run, opened once per size.
class Fonts {
public:
    explicit Fonts(std::string path) : path_(std::move(path)) {}
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    TTF_Font* at(int size);  // nullptr when the font cannot be opened
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::map<int, TTF_Font*> open_;
};

enum class Align { Left, Centre, Right };

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `colour` wherever the signed distance `sdf(x, y)` (negative inside, in pixels) says, with
    // one pixel of antialiasing, over the box [x0, x1) x [y0, y1).
    void Shape(const std::function<float(float, float)>& sdf, Rgba colour, float x0, float y0, float x1,
               float y1);
    void Rect(float x, float y, float w, float h, Rgba colour, float radius = 0);
    void Frame(float x, float y, float w, float h, float thickness, Rgba colour, float radius = 0);
    void Circle(float cx, float cy, float radius, Rgba colour);
    void Ring(float cx, float cy, float radius, float thickness, Rgba colour);
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgba colour);
    void Polygon(const std::vector<SDL_FPoint>& points, Rgba colour);
    // A soft round glow: `colour` at the centre fading to nothing at `radius`.
    void Glow(float cx, float cy, float radius, Rgba colour);
    void VerticalGradient(float y0, float y1, Rgba top, Rgba bottom);
    // Darkens towards the corners; strength 0..1.
    void Vignette(float strength);
    // Adds deterministic film grain of the given amplitude to opaque pixels.
    void Grain(float amount, unsigned seed);
    // Text with its baseline box centred vertically on `cy`; x is the left edge, centre or right edge
    // depending on `align`. Shrinks the size until the text fits `maxWidth` (0: no limit). Returns the
    // rendered width.
    int Text(Fonts& fonts, const std::string& text, int size, float x, float cy, Rgba colour, Align align,
             int maxWidth = 0, Rgba outline = {0, 0, 0, 0});
    // Composites `other` (scaled by box filtering to w x h) at (x, y).
    void Draw(const Canvas& other, int x, int y, int w, int h);
    void MultiplyAlpha(float factor);
    // Scales alpha from 1 at row y0 down to 0 at row y1 (and 0 below it).
    void FadeAlpha(float y0, float y1);

    // An SDL surface that shares no memory with the canvas (the caller frees it).
    SDL_Surface* ToSurface() const;

private:
    void Blend(int x, int y, const Rgba& c, float coverage);
    int width_, height_;
    std::vector<Rgba> pixels_;
};

}  // namespace lf::gen
