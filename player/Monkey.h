// The player's monkey: random input from a seed (touches, drags, taps on what the node tree shows as
// touchable, back keys, trips to the background, and opening the game again when it ended itself), the
// same actions for the same seed and game, written down as an input timeline so that "--input" replays
// a run that found a fault.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "player/InputTimeline.h"
#include "player/ScratchText.h"

namespace lf::play {

class Monkey {
public:
    Monkey(uint64_t seed, Size window);

    // The actions of `frame`. `touchables` gives the boxes a finger can hit now (window points from the
    // top-left corner); it is asked only when a tap aims at one.
    std::vector<InputAction> actionsFor(int64_t frame, const std::function<std::vector<Rect>()>& touchables);

    // The game ended itself before `frame`: the monkey opens it again, as a player would, and goes on.
    InputAction relaunch(int64_t frame);

    // Every action chosen so far, one timeline line each.
    std::string timeline() const { return timeline_.read(); }
    // What a run that found a fault prints to the descriptor `out`: the seed, the frame, and the timeline
    // that replays it. Async-signal-safe: a fatal signal's handler calls it.
    void writeReport(int out, uint64_t seed, int64_t frame) const;

private:
    struct Gesture {
        enum class Kind { Tap, Press, Drag, Background } kind;
        int64_t end = 0;  // the frame that finishes it
        Vec2 at, to;      // the finger now, and where a drag goes
    };

    int Between(int low, int high);  // inclusive
    Vec2 PointIn(const Rect& box);
    void Add(std::vector<InputAction>& out, int64_t frame, InputAction::Kind kind, Vec2 at = Vec2());
    void Start(std::vector<InputAction>& out, int64_t frame,
               const std::function<std::vector<Rect>()>& touchables);
    void Continue(std::vector<InputAction>& out, int64_t frame);

    std::mt19937_64 random_;
    Size window_;
    std::optional<Gesture> gesture_;
    ScratchText timeline_;  // a run of millions of frames writes megabytes of it
};

}  // namespace lf::play
