// Rectangle tests and affine transform arithmetic.
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lf {

// Supplies the shared constants and the arithmetic behind rectangles and affine transforms. The
// rectangle code compares minimum and maximum edges, so it expects widths and heights that are not
// negative.
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const AffineTransform AffineTransform::IDENTITY{};

float Vec2::length() const {
    // hypot avoids the overflow of squaring large floats, such as 3e20.
    return std::hypot(x, y);
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // The comparisons are strict, so rectangles that only touch, 0 to 10 and 10 to 20, do
    // intersect.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect AffineTransform::apply(const Rect& r) const {
    // A rotation can carry any corner to the outside, so all four are needed: a 10 by 10 square
    // turned 45 degrees gets a box about 14.14 wide.
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // Order matters: scaling by 2, then moving by 3 gives tx = 3; moving first gives 3 * 2 = 6.
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0, has no inverse; IDENTITY avoids
    // dividing by zero.
    if (det == 0) return IDENTITY;
    float inv = 1 / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    double radians = double(degrees) * std::numbers::pi / 180.0;
    float s = float(std::sin(radians)), co = float(std::cos(radians));
    // With y up, clockwise maps (1, 0) to (cos, -sin).
    return {co, -s, s, co, 0, 0};
}

}  // namespace lf
