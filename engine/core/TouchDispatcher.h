// Touch and key input. Platforms (and tests) queue events in window points with the origin at the top
// left; the Director delivers the queue at the start of the next frame. One touch at a time: a touch
// that begins while another is down is ignored (the same id beginning again cancels the old touch, whose
// end was lost). A touch that begins on an item of a menu that can claim it goes to that menu only
// (topmost menu first); every other touch goes to every touch-enabled layer of the running scene
// (visible or not), in tree order. The back key goes to every keypad-enabled layer.
#pragma once

#include <vector>

#include "Geometry.h"

namespace lf {

class Layer;
class Menu;
class MenuItem;
class Touch;

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    void touchBegan(float x, float y, int id = 0);
    void touchMoved(float x, float y, int id = 0);
    void touchEnded(float x, float y, int id = 0);
    void touchCancelled(float x, float y, int id = 0);
    void backKey();
    void menuKey();

    // Delivers everything queued (the Director's first step of a frame).
    void dispatchPending();
    // Forgets the queue and the touch in progress (cancelling a claimed menu item).
    void reset();
    bool hasPending() const { return !queue_.empty(); }
    bool isTouchDown() const { return touchDown_; }

private:
    enum class Kind { Began, Moved, Ended, Cancelled, Back, Menu };
    struct Pending {
        Kind kind;
        Vec2 view;
        int id;
    };
    void deliver(const Pending& event);
    void releaseClaim();

    std::vector<Pending> queue_;
    Touch* touch_ = nullptr;  // retained
    bool touchDown_ = false;
    int touchId_ = 0;
    Menu* claimingMenu_ = nullptr;      // retained while it holds the touch
    MenuItem* selectedItem_ = nullptr;  // retained while highlighted
};

}  // namespace lf
