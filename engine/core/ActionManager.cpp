// Runs every action once per frame in start order; removals during a pass are deferred.
#include "ActionManager.h"

#include <algorithm>

#include "Actions.h"
#include "Log.h"
#include "Node.h"

namespace lf {

// Keeps a list of action and node pairs and steps them each frame. Removal goes through drop,
// which nulls the entry's action and leaves the entry in place; compact erases such entries once
// no pass is running, so the indexes update works with stay valid. Each live entry holds one
// reference on its action and one on its node, and counts once in the node's actionCount_.
void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    if (action->getTarget()) {
        Log(LogLevel::Error, "ActionManager: an action can run on one node at a time");
        return;
    }
    action->retain();
    target->retain();
    ++target->actionCount_;
    entries_.push_back({action, target});
    action->startWithTarget(target);
}

void ActionManager::drop(Entry& entry) {
    Action* action = entry.action;
    Node* target = entry.target;
    // The entry is marked dead before stop and the releases run, so code they trigger cannot find
    // it and drop it twice.
    entry.action = nullptr;
    hasDead_ = true;
    --target->actionCount_;
    action->stop();
    action->release();
    target->release();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (e.action == action) {
            drop(e);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : entries_) {
        if (e.action && e.target == target && e.action->getTag() == tag) {
            drop(e);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& e : entries_)
        if (e.action && e.target == target) drop(e);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_)
        if (e.action) drop(e);
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (e.action && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return target->actionCount_;
}

void ActionManager::compact() {
    if (!hasDead_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.action == nullptr; });
    hasDead_ = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions started by the steps below first step in the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Action* action = entries_[i].action;
        if (!action || !entries_[i].target->isActive()) continue;
        // The step may remove this very action, which gives up the list's reference; this one
        // keeps the object alive until the step has returned.
        action->retain();
        action->step(dt);
        // The entry is indexed afresh because a step may add actions and reallocate the vector.
        // The comparison skips an action that its own step already removed.
        if (entries_[i].action == action && action->isDone()) drop(entries_[i]);
        action->release();
    }
    updating_ = false;
    compact();
}

}  // namespace lf
