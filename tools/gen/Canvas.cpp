// Painting for the content generator. Everything is drawn in floating point and converted to 8-bit RGBA
// only when saved, so layered translucent shapes do not band.
#include "tools/gen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace lf::gen {

namespace {

// Paints into a float pixel array in which colour and alpha are kept apart. Most shapes supply a
// signed distance function and a bounding box to Shape, which turns distance into coverage and
// passes it to Blend. Glow, gradients, text and scaled pictures compute their own coverage or
// colour but go through Blend too, so they share its clipping and compositing. Vignette, Grain and
// the alpha methods change stored pixels directly, so they affect only what was painted before
// them. ToSurface copies the result out and leaves the canvas usable.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // t is the position of the nearest point along the segment, held to its ends. From (0,0) to
    // (10,0), the point (13,4) gives t = 1.3, clamped to 1, and so a distance of 5 from the far
    // end. A segment of no length counts as its start point, which avoids dividing by zero.
    float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Signed distance to a rectangle with rounded corners (negative inside).
float RoundedBox(float px, float py, float x, float y, float w, float h, float r) {
    float cx = x + w / 2, cy = y + h / 2;
    // Folding around the centre lets one corner stand for all four. qx and qy tell how far the
    // point lies beyond the inner box that remains after shrinking each side by r.
    float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures points beyond the inner box and the min term those within it. For a 100 x
    // 40 box at the origin with r = 10, the centre gives -10 - 10 = -20, while (99,39) gives about
    // 12.7 - 10 = 2.7, outside the rounded corner.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

// t is not clamped: 0 gives x, 1 gives y, and values beyond that range extrapolate. Alpha is mixed
// like the colour channels.
Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Hex(unsigned rgb, float a) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// The fonts belong to this object, so it has to be destroyed before TTF_Quit, and pointers from
// at() end with it.
Fonts::~Fonts() {
    for (auto& [size, font] : open_) TTF_CloseFont(font);
}

TTF_Font* Fonts::at(int size) {
    auto it = open_.find(size);
    if (it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    // Only successful opens are kept, so a size that failed is tried again on the next call.
    if (font) open_[size] = font;
    return font;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// Source-over compositing for straight alpha. Pixels off the canvas are dropped, which lets
// callers draw across the edges. White at alpha 0.5 over opaque black gives outA = 1 and grey 0.5;
// over a fully transparent pixel, keep is 0 and the colour stays pure white at alpha 0.5.
void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = c.a * coverage;
    if (sa <= 0) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    float keep = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

void Canvas::Shape(const std::function<float(float, float)>& sdf, Rgba colour, float x0, float y0, float x1,
                   float y1) {
    // The box grows by a pixel on each side for the soft edge and is then clipped to the canvas.
    // Anything the distance function places outside the box is cut off, so callers must pass one
    // that encloses the shape.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            float d = sdf(x + 0.5f, y + 0.5f);
            // Distance is taken at the pixel centre: -0.5 or less is full coverage, 0 (the edge
            // runs through the centre) is half, and 0.5 or more is none.
            float coverage = Clamp01(0.5f - d);
            if (coverage > 0) Blend(x, y, colour, coverage);
        }
    }
}

void Canvas::Rect(float x, float y, float w, float h, Rgba colour, float radius) {
    Shape([=](float px, float py) { return RoundedBox(px, py, x, y, w, h, radius); }, colour, x, y, x + w,
          y + h);
}

void Canvas::Frame(float x, float y, float w, float h, float thickness, Rgba colour, float radius) {
    Shape(
        [=](float px, float py) {
            // Turns the filled box into a band that lies wholly inside its outline. With thickness
            // 4, distances 0 and -4 both give 0, the two edges, and -2 gives -2, the middle.
            return std::fabs(RoundedBox(px, py, x, y, w, h, radius) + thickness / 2) - thickness / 2;
        },
        colour, x, y, x + w, y + h);
}

void Canvas::Circle(float cx, float cy, float radius, Rgba colour) {
    Shape([=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; }, colour, cx - radius,
          cy - radius, cx + radius, cy + radius);
}

// The band is centred on the radius, unlike Frame: radius 50 with thickness 6 covers 47 to 53.
void Canvas::Ring(float cx, float cy, float radius, float thickness, Rgba colour) {
    Shape(
        [=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - radius) - thickness / 2; },
        colour, cx - radius - thickness, cy - radius - thickness, cx + radius + thickness,
        cy + radius + thickness);
}

// Distance to a segment gives the line round ends that reach half the thickness past both points.
// Equal end points draw a dot.
void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
    float pad = thickness;
    Shape([=](float px, float py) { return SegmentDistance(px, py, x0, y0, x1, y1) - thickness / 2; }, colour,
          std::min(x0, x1) - pad, std::min(y0, y1) - pad, std::max(x0, x1) + pad, std::max(y0, y1) + pad);
}

// The outline closes itself from the last point to the first. Fewer than three points draw
// nothing.
void Canvas::Polygon(const std::vector<SDL_FPoint>& points, Rgba colour) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const SDL_FPoint& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    Shape(
        [&points](float px, float py) {
            float best = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const SDL_FPoint& a = points[i];
                const SDL_FPoint& b = points[j];
                best = std::min(best, SegmentDistance(px, py, a.x, a.y, b.x, b.y));
                // Counts the edges crossed by a ray to the right; an odd count means inside, so
                // areas that overlap twice become holes. Comparing both ends with > counts a
                // shared corner once and skips horizontal edges, which would divide by zero.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside ? -best : best;
        },
        colour, minX, minY, maxX, maxY);
}

void Canvas::Glow(float cx, float cy, float radius, Rgba colour) {
    int x0 = std::max(0, static_cast<int>(cx - radius)),
        x1 = std::min(width_, static_cast<int>(cx + radius) + 1);
    int y0 = std::max(0, static_cast<int>(cy - radius)),
        y1 = std::min(height_, static_cast<int>(cy + radius) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float t = 1 - std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            // Squaring makes the glow fall off quickly near the centre and fade out gently:
            // halfway to the radius only a quarter of the colour's alpha is left.
            if (t > 0) Blend(x, y, colour, t * t);
        }
    }
}

void Canvas::VerticalGradient(float y0, float y1, Rgba top, Rgba bottom) {
    int iy0 = std::max(0, static_cast<int>(y0)), iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        // The mix is taken at the row's centre. Blending at full coverage still respects the
        // colours' own alpha, so a translucent gradient tints what lies below it.
        Rgba c = Mix(top, bottom, y1 > y0 ? (y + 0.5f - y0) / (y1 - y0) : 0);
        for (int x = 0; x < width_; ++x) Blend(x, y, c, 1);
    }
}

void Canvas::Vignette(float strength) {
    float cx = width_ / 2.0f, cy = height_ / 2.0f, reach = std::hypot(cx, cy);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float t = std::hypot(x - cx, y - cy) / reach;
            // reach is the distance from centre to corner, so with strength 0.5 the corners keep
            // half their brightness and points halfway there 0.875. Alpha is untouched.
            float k = 1 - strength * t * t;
            Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
            p.r *= k, p.g *= k, p.b *= k;
        }
    }
}

void Canvas::Grain(float amount, unsigned seed) {
    unsigned state = seed * 2654435761u + 1;
    for (Rgba& p : pixels_) {
        // The sequence relies on unsigned arithmetic wrapping around, and the same seed gives the
        // same grain. The lowest bits of such a generator repeat after short periods, so the
        // number is taken from higher ones.
        state = state * 1664525u + 1013904223u;
        float n = ((state >> 8) & 0xffff) / 65535.0f - 0.5f;
        // n runs from -0.5 to 0.5, so an amount of 0.1 shifts a channel by at most 0.05 either
        // way. One value for all three channels keeps the grain free of colour, and the factor p.a
        // leaves transparent pixels unchanged.
        float k = n * amount * p.a;
        p.r = Clamp01(p.r + k), p.g = Clamp01(p.g + k), p.b = Clamp01(p.b + k);
    }
}

int Canvas::Text(Fonts& fonts, const std::string& text, int size, float x, float cy, Rgba colour, Align align,
                 int maxWidth, Rgba outline) {
    if (text.empty()) return 0;
    TTF_Font* font = nullptr;
    int w = 0, h = 0;
    // Each step takes off about a tenth, 40, 36, 32, 28, and stops below 8. Text still too wide at
    // the last size tried is drawn anyway and overruns maxWidth.
    for (; size >= 8; size = size * 9 / 10) {
        font = fonts.at(size);
        if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
        if (maxWidth <= 0 || w <= maxWidth) break;
    }
    // Rendered in white because only the alpha is read, as coverage; the colour comes in through
    // Blend. That lets one rendering serve both outline and text.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return 0;
    // RGBA32 fixes the byte order as R, G, B, A on every platform, so byte 3 of a pixel is its
    // alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return 0;
    int left = static_cast<int>(std::lround(align == Align::Left     ? x
                                            : align == Align::Centre ? x - rgba->w / 2.0f
                                                                     : x - rgba->w));
    int top = static_cast<int>(std::lround(cy - rgba->h / 2.0f));
    auto stamp = [&](int dx, int dy, const Rgba& c) {
        for (int y = 0; y < rgba->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int xx = 0; xx < rgba->w; ++xx) {
                float coverage = row[xx * 4 + 3] / 255.0f;
                if (coverage > 0) Blend(left + xx + dx, top + y + dy, c, coverage);
            }
        }
    };
    // The outline is the text stamped at every offset within a disc of radius r, before the text
    // itself so that it stays underneath. Stamps are weak but add up: two at 0.35 cover 1 - 0.65 *
    // 0.65, about 0.58.
    if (outline.a > 0) {
        int r = std::max(1, size / 14);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r && (dx || dy))
                    stamp(dx, dy, WithAlpha(outline, outline.a * 0.35f));
    }
    stamp(0, 0, colour);
    int width = rgba->w;
    SDL_FreeSurface(rgba);
    return width;
}

void Canvas::Draw(const Canvas& other, int x, int y, int w, int h) {
    for (int ty = 0; ty < h; ++ty) {
        // Each target row averages a range of source rows: shrinking 100 rows to 40, row 1 takes
        // rows 2 to 4. When enlarging, the range would often be empty, and the max keeps it at one
        // row, so source pixels repeat.
        int sy0 = ty * other.height_ / h, sy1 = std::max(sy0 + 1, (ty + 1) * other.height_ / h);
        for (int tx = 0; tx < w; ++tx) {
            int sx0 = tx * other.width_ / w, sx1 = std::max(sx0 + 1, (tx + 1) * other.width_ / w);
            Rgba sum{0, 0, 0, 0};
            float weight = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Rgba& p = other.pixels_[static_cast<size_t>(sy) * other.width_ + sx];
                    // Colours are weighted by alpha so that transparent pixels do not darken
                    // edges: opaque white beside transparent black averages to white at alpha 0.5,
                    // not to grey.
                    sum.r += p.r * p.a, sum.g += p.g * p.a, sum.b += p.b * p.a, sum.a += p.a;
                    weight += 1;
                }
            }
            // A fully transparent area has no colour to recover and would divide by zero below.
            if (sum.a <= 0) continue;
            Rgba c{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / weight};
            Blend(x + tx, y + ty, c, 1);
        }
    }
}

void Canvas::MultiplyAlpha(float factor) {
    for (Rgba& p : pixels_) p.a = Clamp01(p.a * factor);
}

void Canvas::FadeAlpha(float y0, float y1) {
    for (int y = 0; y < height_; ++y) {
        // Multiplies the alpha already there, so repeated fades add up. From 100 to 200, row 149
        // keeps 0.505.
        float k = y < y0 ? 1 : Clamp01(1 - (y + 0.5f - y0) / (y1 - y0));
        for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y) * width_ + x].a *= k;
    }
}

SDL_Surface* Canvas::ToSurface() const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int y = 0; y < height_; ++y) {
        Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
            // Clamping comes first because a value outside 0 to 1 would not fit in a byte. Rows
            // are addressed by pitch, which may be wider than the pixels.
            row[x * 4 + 0] = static_cast<Uint8>(std::lround(Clamp01(p.r) * 255));
            row[x * 4 + 1] = static_cast<Uint8>(std::lround(Clamp01(p.g) * 255));
            row[x * 4 + 2] = static_cast<Uint8>(std::lround(Clamp01(p.b) * 255));
            row[x * 4 + 3] = static_cast<Uint8>(std::lround(Clamp01(p.a) * 255));
        }
    }
    return surface;
}

}  // namespace lf::gen
