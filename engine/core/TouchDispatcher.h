// Touch and key input. Platforms (and tests) queue events in window points with the origin at the top
// left; the Director delivers the queue at the start of the next frame. One touch at a time: a touch
// that begins while another is down is ignored (the same id beginning again cancels the old touch, whose
// end was lost). A touch that begins on an item of a menu that can claim it goes to that menu only
// (topmost menu first); every other touch goes to every touch-enabled layer of the running scene
// (visible or not), in tree order. The back key and named keys go to every keypad-enabled layer.
#pragma once

#include <functional>
#include <string>
#include <utility>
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
    // A key by its desktop name (SDL's key names: "H", "F5", "Escape"), as the desktop window delivers
    // it: the named key, then the back key for "Escape", "Backspace" and "AC Back", the menu key for
    // "Menu". Platforms and headless injection both come through here, so they deliver keys alike.
    void keyPressed(const std::string& name);

    // What was queued: a touch phase at a window point, the back or menu key, or a named key.
    enum class Input { Began, Moved, Ended, Cancelled, Back, Menu, Key };
    // Sees every input as a platform or a test queues it (a named key once, not again as the back or
    // menu key it also becomes), so that a session can be recorded. Null removes it.
    using InputObserver = std::function<void(Input input, const Vec2& point, const std::string& key)>;
    void setInputObserver(InputObserver observer) { observer_ = std::move(observer); }

    // Delivers everything queued (the Director's first step of a frame).
    void dispatchPending();
    // Forgets the queue and the touch in progress (cancelling a claimed menu item).
    void reset();
    bool hasPending() const { return !queue_.empty(); }
    bool isTouchDown() const { return touchDown_; }

private:
    using Kind = Input;
    struct Pending {
        Pending(Kind kind, Vec2 view, int id, std::string key = {})
            : kind(kind), view(view), id(id), key(std::move(key)) {}
        Kind kind;
        Vec2 view;
        int id;
        std::string key;  // Kind::Key
    };
    void queue(Pending event, bool observed = true);
    void deliver(const Pending& event);
    void releaseClaim();

    std::vector<Pending> queue_;
    InputObserver observer_;
    Touch* touch_ = nullptr;  // retained
    bool touchDown_ = false;
    int touchId_ = 0;
    Menu* claimingMenu_ = nullptr;      // retained while it holds the touch
    MenuItem* selectedItem_ = nullptr;  // retained while highlighted
};

}  // namespace lf
