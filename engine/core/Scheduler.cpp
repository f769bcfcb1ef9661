// Per-frame updates and timers, in registration order.
#include "Scheduler.h"

#include <algorithm>
#include <memory>

#include "Actions.h"
#include "Node.h"

namespace lf {
namespace {
// Keeps callbacks in one list of entries, each tied to a node and a key, and runs the due ones
// when update is called. Removal only marks an entry dead; compact erases the marked ones, at once
// when idle or at the end of update when a pass is under way. That keeps the indices of the pass
// valid while callbacks schedule and unschedule.
const std::string kUpdateKey = "update";
}

void Scheduler::schedule(Callback fn, Node* target, float interval, const std::string& key, int repeat) {
    if (!target || !fn) return;
    for (Entry& e : entries_) {
        if (e.alive && e.target == target && e.key == key) {
            // Time already gathered is kept: a timer with 0.4 s elapsed that is set to 0.3 s is
            // due in the next pass that finds its node active.
            e.interval = std::max(0.0f, interval);
            e.repeatsLeft = repeat;
            // The running call keeps its own copy, so replacing it from inside that call is safe.
            e.fn = std::make_shared<Callback>(std::move(fn));
            return;
        }
    }
    entries_.push_back({target, key, std::make_shared<Callback>(std::move(fn)), std::max(0.0f, interval), 0.0,
                        repeat, true});
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (Entry& e : entries_) {
        if (e.alive && e.target == target && e.key == key) {
            e.alive = false;
            hasDead_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.alive && e.target == target && e.key == key; });
}

void Scheduler::scheduleUpdate(Node* target) {
    schedule([target](float dt) { target->update(dt); }, target, 0, kUpdateKey);
}

void Scheduler::unscheduleUpdate(Node* target) {
    unschedule(kUpdateKey, target);
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Entry& e : entries_) {
        if (e.alive && e.target == target) {
            e.alive = false;
            hasDead_ = true;
        }
    }
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (Entry& e : entries_) e.alive = false;
    hasDead_ = true;
    if (!updating_) compact();
}

size_t Scheduler::size() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void Scheduler::compact() {
    if (!hasDead_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    hasDead_ = false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries added by the calls below wait for the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // alive is tested first because a dead entry's node may already be gone. The timer of an
        // inactive node gathers no time.
        if (!e.alive || !e.target->isActive()) continue;
        float arg = dt;
        if (e.interval > 0) {
            e.elapsed += dt;
            if (e.elapsed + kTimeEpsilon < e.interval) continue;
            arg = float(e.elapsed);
            // With interval 0.5 and frames of 0.3, the second frame calls with 0.6 and carries 0.1
            // over. An entry runs at most once per pass; the clamp covers a call let through
            // slightly early by kTimeEpsilon.
            e.elapsed = std::max(0.0, e.elapsed - e.interval);
        }
        // Counted before the call, so an entry on its last run is already dead if its callback
        // schedules the same key, which then adds a new entry. A repeat of 2 runs at 2, 1 and 0:
        // three calls.
        if (e.repeatsLeft == 0) {
            e.alive = false;
            hasDead_ = true;
        } else if (e.repeatsLeft > 0) {
            --e.repeatsLeft;
        }
        // `e` may move when a call schedules more; the node stays alive until its call returns.
        std::shared_ptr<Callback> fn = e.fn;
        Node* target = e.target;
        target->retain();
        (*fn)(arg);
        target->release();
    }
    updating_ = false;
    compact();
}

}  // namespace lf
