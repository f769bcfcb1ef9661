// The node tree: placement (position, anchor, size, scale, rotation), look (opacity, colour, visibility),
// children ordered by z-order then arrival, enter/exit notifications, actions and scheduled calls.
// Children are retained by their parent; every other pointer between nodes is borrowed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Ref.h"

namespace lf {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- Placement. Rotation is in degrees, positive turns clockwise on screen.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Fraction of the content size (0,0 = lower left, 1,1 = upper right).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return size_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    // The x scale (the common value when both are equal).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // When set, the position places the lower-left corner and the anchor is only the centre of scaling
    // and rotation (scenes and layers work this way).
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // --- Look. Opacity and colour apply to this node's own drawing only; nothing cascades to children.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    virtual uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    virtual const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // --- Tree.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    // First child with the tag, in child order; null if none.
    Node* getChildByTag(int tag) const;
    // Sorted by z-order, then order of arrival. Iterate a copy if the loop may change the tree.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    void reorderChild(Node* child, int zOrder);
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- Geometry.
    // This node's space to its parent's.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    // The transformed content rectangle's axis-aligned box, in the parent's coordinates.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;

    // --- Life cycle. onEnter runs parent first, onExit children first.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops this node's actions and scheduled calls, and those of its children.
    virtual void cleanup();

    // --- Drawing. visit() applies the transform, draws children below z 0, this node, then the rest.
    virtual void visit(Renderer* renderer);
    virtual void draw(Renderer* renderer);
    // Visits the children with z < 0 (negativeZ) or z >= 0 (!negativeZ), in order.
    void visitChildren(Renderer* renderer, bool negativeZ);

    // --- Actions.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const { return actionCount_; }

    // --- Scheduled calls (run only while the node is in the running scene and not paused).
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls fn every `interval` seconds (0 = every frame). Rescheduling a key changes its interval.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, const std::string& key) { schedule(std::move(fn), 0, key); }
    // Calls fn once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();

    // Pauses this node's actions and scheduled calls (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const { return paused_; }
    // Running and not paused: actions step and scheduled calls run.
    bool isActive() const { return running_ && !paused_; }

private:
    friend class ActionManager;
    void sortChildren() const;
    void markTransformDirty() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    int zOrder_ = 0;
    int tag_ = INVALID_TAG;
    unsigned arrival_ = 0;  // order of arrival among siblings, breaks z-order ties
    unsigned actionCount_ = 0;
    void* userData_ = nullptr;
    Node* parent_ = nullptr;               // borrowed
    mutable std::vector<Node*> children_;  // retained
    mutable bool childrenDirty_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

}  // namespace lf
