// Steps every running action once per frame, in the order the actions were started. Actions of nodes
// that are not in the running scene, or are paused, wait. An action and its node are retained while it
// runs; actions stopped during a pass are skipped at once and released after it.
#pragma once

#include <cstddef>
#include <vector>

namespace lf {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;

    void update(float dt);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Action* action;  // retained; null once removed
        Node* target;    // retained
    };
    void drop(Entry& entry);
    void compact();
    std::vector<Entry> entries_;
    bool updating_ = false;
    bool hasDead_ = false;
};

}  // namespace lf
