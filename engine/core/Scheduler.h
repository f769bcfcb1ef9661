// Per-frame updates and timers of nodes, run in the order they were first registered. A node's calls
// run only while it is in the running scene and not paused. Entries added during a pass first run in
// the next frame; entries removed during a pass are skipped at once and freed after it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lf {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // interval 0 = every frame (called with the frame's dt); otherwise once each time `interval`
    // seconds have gathered (called with the time since the last call). repeat < 0 = forever, otherwise
    // the call runs repeat + 1 times. Scheduling a key the target already has changes its interval and
    // keeps its place in the order.
    void schedule(Callback fn, Node* target, float interval, const std::string& key, int repeat = -1);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    // target->update(dt) every frame, under the key "update".
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    // Runs the due calls; the Director calls it once per frame.
    void update(float dt);
    size_t size() const;

private:
    struct Entry {
        Node* target;  // borrowed: a node unschedules itself when it goes away
        std::string key;
        std::shared_ptr<Callback> fn;
        double interval;
        double elapsed;
        int repeatsLeft;  // < 0 forever
        bool alive;
    };
    void compact();
    std::vector<Entry> entries_;
    bool updating_ = false;
    bool hasDead_ = false;
};

}  // namespace lf
