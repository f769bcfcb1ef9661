// Touch dispatch: menus claim touches that begin on their items; all other touches go to the
// touch-enabled layers of the running scene. Receivers are collected before a delivery and checked again
// just before each call, so handlers may change the tree freely.
#include "TouchDispatcher.h"

#include <functional>

#include "Director.h"
#include "Layer.h"
#include "Menu.h"
#include "Scene.h"
#include "Touch.h"

namespace lf {
namespace {

// Layers in tree order (parents before children, children by z-order then arrival).
void collectLayers(Node* node, std::vector<Layer*>& layers) {
    if (auto* layer = dynamic_cast<Layer*>(node)) layers.push_back(layer);
    for (Node* child : node->getChildren()) collectLayers(child, layers);
}

std::vector<Layer*> runningLayers() {
    std::vector<Layer*> layers;
    if (Scene* scene = Director::getInstance()->getRunningScene()) collectLayers(scene, layers);
    return layers;
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    reset();
}

void TouchDispatcher::queue(Pending event, bool observed) {
    if (observed && observer_) observer_(event.kind, event.view, event.key);
    queue_.push_back(std::move(event));
}

void TouchDispatcher::touchBegan(float x, float y, int id) {
    queue({Kind::Began, {x, y}, id});
}
void TouchDispatcher::touchMoved(float x, float y, int id) {
    queue({Kind::Moved, {x, y}, id});
}
void TouchDispatcher::touchEnded(float x, float y, int id) {
    queue({Kind::Ended, {x, y}, id});
}
void TouchDispatcher::touchCancelled(float x, float y, int id) {
    queue({Kind::Cancelled, {x, y}, id});
}
void TouchDispatcher::backKey() {
    queue({Kind::Back, {}, 0});
}
void TouchDispatcher::menuKey() {
    queue({Kind::Menu, {}, 0});
}
void TouchDispatcher::keyPressed(const std::string& name) {
    queue({Kind::Key, {}, 0, name});
    if (name == "Escape" || name == "Backspace" || name == "AC Back") queue({Kind::Back, {}, 0}, false);
    if (name == "Menu") queue({Kind::Menu, {}, 0}, false);
}

void TouchDispatcher::dispatchPending() {
    // Events queued by handlers wait for the next frame.
    std::vector<Pending> events;
    events.swap(queue_);
    for (const Pending& e : events) deliver(e);
}

void TouchDispatcher::reset() {
    queue_.clear();
    if (selectedItem_) selectedItem_->unselected();
    releaseClaim();
    touchDown_ = false;
    if (touch_) {
        touch_->release();
        touch_ = nullptr;
    }
}

void TouchDispatcher::releaseClaim() {
    if (selectedItem_) selectedItem_->release();
    if (claimingMenu_) claimingMenu_->release();
    selectedItem_ = nullptr;
    claimingMenu_ = nullptr;
}

void TouchDispatcher::deliver(const Pending& e) {
    if (e.kind == Kind::Back || e.kind == Kind::Menu || e.kind == Kind::Key) {
        std::vector<Layer*> layers = runningLayers();
        for (Layer* l : layers) l->retain();
        for (Layer* l : layers) {
            if (l->isRunning() && l->isKeypadEnabled()) {
                if (e.kind == Kind::Back)
                    l->keyBackClicked();
                else if (e.kind == Kind::Menu)
                    l->keyMenuClicked();
                else
                    l->keyPressed(e.key);
            }
            l->release();
        }
        return;
    }

    if (e.kind == Kind::Began && touchDown_ && e.id == touchId_) {
        // The same finger again: its end was lost (focus change, dropped event), so cancel the old touch
        // rather than ignore every touch from now on.
        deliver({Kind::Cancelled, touch_->getLocationInView(), e.id});
    }
    if (e.kind == Kind::Began) {
        if (touchDown_) return;  // one touch at a time
        touchDown_ = true;
        touchId_ = e.id;
    } else if (!touchDown_ || e.id != touchId_) {
        return;
    }
    if (!touch_) touch_ = new Touch();
    touch_->setTouchInfo(e.id, e.view, e.kind == Kind::Began);
    const Vec2 location = touch_->getLocation();
    const bool last = e.kind == Kind::Ended || e.kind == Kind::Cancelled;

    if (e.kind == Kind::Began) {
        // The topmost menu that has an item under the finger claims the touch.
        std::vector<Layer*> layers = runningLayers();
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            auto* menu = dynamic_cast<Menu*>(*it);
            if (!menu || !menu->canClaimTouches()) continue;
            if (MenuItem* item = menu->itemForTouch(location)) {
                claimingMenu_ = menu;
                claimingMenu_->retain();
                selectedItem_ = item;
                selectedItem_->retain();
                item->selected();
                return;
            }
        }
    }

    if (claimingMenu_) {
        Menu* menu = claimingMenu_;
        const bool usable = menu->canClaimTouches();
        MenuItem* under = usable ? menu->itemForTouch(location) : nullptr;
        if (e.kind == Kind::Moved) {
            if (under != selectedItem_) {
                if (selectedItem_) {
                    selectedItem_->unselected();
                    selectedItem_->release();
                }
                selectedItem_ = under;
                if (under) {
                    under->retain();
                    under->selected();
                }
            }
            return;
        }
        // Released or cancelled: activate only when lifted on the highlighted item.
        MenuItem* item = selectedItem_;
        if (item) item->retain();
        menu->retain();
        releaseClaim();
        touchDown_ = false;
        if (item) {
            item->unselected();
            if (e.kind == Kind::Ended && under == item && item->isEnabled()) item->activate();
            item->release();
        }
        menu->release();
        return;
    }

    std::vector<Layer*> layers = runningLayers();
    std::vector<Touch*> touches{touch_};
    static Event event;
    touch_->retain();
    for (Layer* l : layers) l->retain();
    for (Layer* l : layers) {
        // Checked again at the call: an earlier handler may have removed or disabled it.
        if (l->isRunning() && l->isTouchEnabled() && !dynamic_cast<Menu*>(l)) {
            switch (e.kind) {
                case Kind::Began:
                    l->touchesBegan(touches, &event);
                    break;
                case Kind::Moved:
                    l->touchesMoved(touches, &event);
                    break;
                case Kind::Ended:
                    l->touchesEnded(touches, &event);
                    break;
                case Kind::Cancelled:
                    l->touchesCancelled(touches, &event);
                    break;
                default:
                    break;
            }
        }
        l->release();
    }
    touch_->release();
    if (last) touchDown_ = false;
}

}  // namespace lf
