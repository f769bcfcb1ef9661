// One finger on the screen, as the touch dispatcher hands it to layers and menus.
#pragma once

#include "Geometry.h"
#include "Ref.h"

namespace lf {

class Touch : public Ref {
public:
    int getID() const { return id_; }
    // Window points, origin at the top left.
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }
    Vec2 getStartLocationInView() const { return startView_; }
    // GL points, origin at the lower left.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    // Set by the dispatcher: the first call of a touch also sets the previous and start locations.
    void setTouchInfo(int id, const Vec2& viewPoint, bool first);

private:
    int id_ = 0;
    Vec2 view_, previousView_, startView_;
};

// Placeholder argument of the touch handlers.
class Event {};

// Passed to Layer::didAccelerate; the engine never sends accelerometer data.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

}  // namespace lf
