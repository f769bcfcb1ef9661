// Touch locations in view and GL coordinates.
#include "Touch.h"

#include "Director.h"

namespace lf {
namespace {
// Stores view points and flips them only when read: in a window 480 high, view y 100 becomes GL y
// 380.
Vec2 toGL(const Vec2& view) {
    return {view.x, Director::getInstance()->getWinSize().height - view.y};
}
}  // namespace

Vec2 Touch::getLocation() const {
    return toGL(view_);
}
Vec2 Touch::getPreviousLocation() const {
    return toGL(previousView_);
}
Vec2 Touch::getStartLocation() const {
    return toGL(startView_);
}

void Touch::setTouchInfo(int id, const Vec2& viewPoint, bool first) {
    id_ = id;
    // Read before view_ is overwritten; a first call makes previous equal to current, so getDelta
    // starts at zero.
    previousView_ = first ? viewPoint : view_;
    if (first) startView_ = viewPoint;
    view_ = viewPoint;
}

}  // namespace lf
