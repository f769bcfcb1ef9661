// The node tree: placement and transforms, children in z-order then arrival, enter/exit, clean-up, and
// the node-side entry points of actions and scheduled calls.
#include "Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Actions.h"
#include "Director.h"
#include "Log.h"
#include "Renderer.h"

namespace lf {
namespace {

// Numbers come from one counter shared by every parent, so a later add or reorder gets a higher
// number than its siblings hold. The first one handed out is 1, which leaves 0 for nodes that were
// never added.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::Node() = default;

// Children may outlive this node if someone else retains them, so parent_ is cleared before the
// release and cannot dangle. Neither onExit() nor cleanup() is called on them here.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    size_ = size;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

// --- Tree.

void Node::addChild(Node* child) {
    // Null is passed on as well, so the three-argument overload is the one place that checks and
    // logs. That overload is virtual, so an override sees every add.
    if (child)
        addChild(child, child->zOrder_, child->tag_);
    else
        addChild(child, 0, INVALID_TAG);
}

void Node::addChild(Node* child, int zOrder) {
    if (child)
        addChild(child, zOrder, child->tag_);
    else
        addChild(child, zOrder, INVALID_TAG);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        Log(LogLevel::Error, "Node::addChild: no child given");
        return;
    }
    // A child must leave its old parent first. A refused call leaves its z-order, tag and
    // reference count untouched.
    if (child->parent_) {
        Log(LogLevel::Error, "Node::addChild: the child already has a parent");
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // walks along parent_, such as nodeToWorldTransform(), endless.
    for (const Node* n = this; n; n = n->parent_)
        if (n == child) {
            Log(LogLevel::Error, "Node::addChild: a node cannot become its own descendant");
            return;
        }
    // This is the parent's own reference. removeChild() and removeAllChildrenWithCleanup() hand it
    // to the autorelease pool, and the destructor releases it.
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Entering comes last, so the handler already finds its parent, tag and z-order in place.
    // Under a parent that is not running, the child enters later, from the parent's onEnter().
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    child->retain();  // keep it while its exit handlers run
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);
    // The handlers above may have removed the child already. Looking it up again keeps the
    // parent's reference from being given up twice.
    if (it != children_.end() && child->parent_ == this) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->autorelease();  // freed when the frame ends, so callers up the stack stay safe
    }
    // Balances the retain at the top. A child held only by its parent goes from 1 to 2, stays at 2
    // when pooled, drops to 1 here and reaches 0 when the pool is cleared.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is emptied before any handler runs, so handlers cannot disturb the loop, and
    // children they add to this node go into the new list and stay. Each old child still has its
    // parent_ during onExit() and cleanup().
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
    for (Node* child : old) child->autorelease();
}

Node* Node::getChildByTag(int tag) const {
    // Going through getChildren() sorts first, so among equal tags the lowest z-order wins: with
    // tag 7 at z 2 and at z -1, the one at -1 is returned. Asking for INVALID_TAG finds the first
    // untagged child.
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Sorting is put off until the order is needed, so many adds cost one sort. Pairs of z-order and
// arrival (1,5), (0,7), (0,6) become (0,6), (0,7), (1,5).
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::setZOrder(int z) {
    // The parent has to be told, because its list must be marked for sorting. Without a parent the
    // value is just kept for a later addChild(child).
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh arrival number puts the child behind its equals even when zOrder is unchanged: with
    // A, B both at 0, reorderChild(A, 0) gives B, A.
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
}

// --- Geometry.

const AffineTransform& Node::nodeToParentTransform() const {
    // The matrix is rebuilt only after a setter has marked it. Any new field that affects
    // placement must call markTransformDirty() too, or the old matrix stays in use.
    if (transformDirty_) {
        double radians = double(rotation_) * std::numbers::pi / 180.0;
        float s = float(std::sin(radians)), c = float(std::cos(radians));
        Vec2 ap = getAnchorPointInPoints();
        // With the flag set, the anchor is pushed out by its own offset, so the corner of an
        // unscaled, unrotated node lands on the position. For size 10x20, anchor 0.5,0.5 and
        // position 0,0 the anchor sits at 5,10.
        Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
        // Scale, then turn clockwise, around the anchor; then move the anchor to the origin.
        AffineTransform t{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
        // The translation is chosen so that the anchor maps exactly onto origin. Size 10x20,
        // anchor 0.5,0.5, position 100,50 and 90 degrees give a=0, b=-1, c=1, d=0, so tx = 100 -
        // 10 = 90 and ty = 50 + 5 = 55; the anchor 5,10 then maps to 100,50.
        t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
        t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Concatenation runs from the node outwards, this node's transform applying first. Only the
    // local matrices are cached, so moving an ancestor needs no marking of its descendants.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(Vec2(), size_));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// --- Life cycle.

void Node::onEnter() {
    // Set before the children enter, so a child added by a handler enters at once through
    // addChild().
    running_ = true;
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) child->retain();
    for (Node* child : kids) {
        // Handlers can remove a child, make this node exit, or have entered the child already;
        // each case is skipped. The copied, retained list keeps the loop valid meanwhile.
        if (child->parent_ == this && running_ && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) child->retain();
    for (Node* child : kids) {
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
    // Cleared last, so isRunning() on this node is still true while its children exit.
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    // A retained copy is used because cleaning one child may change the list. Order does not
    // matter here, so the list is not sorted first.
    std::vector<Node*> kids = children_;
    for (Node* child : kids) child->retain();
    for (Node* child : kids) {
        child->cleanup();
        child->release();
    }
}

// --- Drawing.

void Node::visit(Renderer* renderer) {
    // An invisible node returns before its children are visited, so the whole subtree is hidden
    // whatever their own flags say.
    if (!visible_ || !renderer) return;
    renderer->pushMatrix();
    renderer->multiplyMatrix(nodeToParentTransform());
    visitChildren(renderer, true);
    draw(renderer);
    visitChildren(renderer, false);
    renderer->popMatrix();
}

void Node::draw(Renderer*) {}

void Node::visitChildren(Renderer* renderer, bool negativeZ) {
    // The matching children are copied and retained before drawing, so one removed by a sibling's
    // visit() is still drawn in this pass. A child at z 0 belongs to the second pass, above its
    // parent's own drawing.
    std::vector<Node*> kids;
    for (Node* child : getChildren())
        if ((child->zOrder_ < 0) == negativeZ) kids.push_back(child);
    for (Node* child : kids) child->retain();
    for (Node* child : kids) {
        child->visit(renderer);
        child->release();
    }
}

// --- Actions.

Action* Node::runAction(Action* action) {
    if (!action) {
        Log(LogLevel::Error, "Node::runAction: no action given");
        return nullptr;
    }
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this)
        Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    // A count of zero saves the call to the action manager.
    if (actionCount_) Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    if (actionCount_) Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return actionCount_ ? Director::getInstance()->getActionManager()->getActionByTag(tag, this) : nullptr;
}

// --- Scheduled calls.

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(fn), this, interval, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(fn), this, delay, key, 0);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllSelectors() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    // Only the flag that isActive() reads is changed; actions and scheduled calls stay registered
    // and can go on after resuming.
    paused_ = true;
}

void Node::resumeSchedulerAndActions() {
    paused_ = false;
}

}  // namespace lf
