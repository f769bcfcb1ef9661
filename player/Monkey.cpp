// The monkey's choices. Points are whole window points so that the written timeline replays exactly.
#include "player/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace lf::play {
namespace {

const char* KindWord(InputAction::Kind kind) {
    switch (kind) {
        case InputAction::Kind::TouchBegin:
            return "touch-begin";
        case InputAction::Kind::TouchMove:
            return "touch-move";
        case InputAction::Kind::TouchEnd:
            return "touch-end";
        case InputAction::Kind::Back:
            return "back";
        case InputAction::Kind::Background:
            return "background";
        case InputAction::Kind::Foreground:
            return "foreground";
        case InputAction::Kind::Relaunch:
            // Key and HostData end here: the monkey does not choose them, so they have no word.
            return "relaunch";
        default:
            return "";
    }
}

bool HasPoint(InputAction::Kind kind) {
    return kind == InputAction::Kind::TouchBegin || kind == InputAction::Kind::TouchMove ||
           kind == InputAction::Kind::TouchEnd;
}

}  // namespace

Monkey::Monkey(uint64_t seed, Size window) : random_(seed), window_(window) {}

int Monkey::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// A whole point in the part of `box` that the window shows: in a window 640 wide, a box at x 600
// of width 100 gives 600 to 639. The window must be at least one point each way, since clamp needs
// its low bound not above its high one.
Vec2 Monkey::PointIn(const Rect& box) {
    // Kept inside the window: a box may reach beyond it.
    const float left = std::clamp(box.origin.x, 0.0f, window_.width - 1);
    const float top = std::clamp(box.origin.y, 0.0f, window_.height - 1);
    const float right = std::clamp(box.origin.x + box.size.width - 1, left, window_.width - 1);
    const float bottom = std::clamp(box.origin.y + box.size.height - 1, top, window_.height - 1);
    // A box of width 1 at x 10.5 holds no whole point: ceil gives 11 but int(right) gives 10. The
    // max lifts the high end to 11, because Between needs low <= high.
    return Vec2(float(Between(int(std::ceil(left)), std::max(int(std::ceil(left)), int(right)))),
                float(Between(int(std::ceil(top)), std::max(int(std::ceil(top)), int(bottom)))));
}

// The one place where an action is made, so the returned actions and the written timeline cannot
// differ. The casts to int lose nothing, as the points are already whole.
void Monkey::Add(std::vector<InputAction>& out, int64_t frame, InputAction::Kind kind, Vec2 at) {
    InputAction& action = out.emplace_back();
    action.frame = frame;
    action.kind = kind;
    action.x = at.x;
    action.y = at.y;
    std::string line = std::to_string(frame) + " " + KindWord(kind);
    if (HasPoint(kind)) line += " " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
    line += "\n";
    timeline_.append(line);
}

// Called with no gesture under way. One draw of 0 to 99 picks the kind: 45 in 100 aim a tap at a
// touchable box, 20 tap anywhere, 10 press, 15 drag, 7 press back and 3 go to the background.
// Adding, removing or reordering a draw changes what every later choice of the same seed gives.
void Monkey::Start(std::vector<InputAction>& out, int64_t frame,
                   const std::function<std::vector<Rect>()>& touchables) {
    using K = InputAction::Kind;
    const Rect window(0, 0, window_.width, window_.height);
    const int choice = Between(0, 99);
    if (choice < 45) {  // a tap on something touchable, or anywhere when nothing is
        const std::vector<Rect> boxes = touchables();
        // The index is drawn only when there are boxes, so the sequence of draws also depends on
        // what the game shows.
        const Rect box = boxes.empty() ? window : boxes[std::size_t(Between(0, int(boxes.size()) - 1))];
        gesture_ = Gesture{Gesture::Kind::Tap, frame + 1, PointIn(box), {}};
        Add(out, frame, K::TouchBegin, gesture_->at);
    } else if (choice < 65) {
        gesture_ = Gesture{Gesture::Kind::Tap, frame + 1, PointIn(window), {}};
        Add(out, frame, K::TouchBegin, gesture_->at);
    } else if (choice < 75) {  // held still
        gesture_ = Gesture{Gesture::Kind::Press, frame + Between(10, 90), PointIn(window), {}};
        Add(out, frame, K::TouchBegin, gesture_->at);
    } else if (choice < 90) {
        // Braces evaluate left to right, so the end frame, the start and the goal are drawn in
        // that order.
        gesture_ = Gesture{Gesture::Kind::Drag, frame + Between(3, 40), PointIn(window), PointIn(window)};
        Add(out, frame, K::TouchBegin, gesture_->at);
    } else if (choice < 97) {
        // Back is over at once: gesture_ stays empty and the next frame may start something new.
        Add(out, frame, K::Back);
    } else {
        gesture_ = Gesture{Gesture::Kind::Background, frame + Between(1, 120), {}, {}};
        Add(out, frame, K::Background);
    }
}

// Needs gesture_ set. Before the end frame a tap, a press or a trip to the background adds nothing
// and a drag adds one move; at the end frame the closing action is added and the gesture cleared.
void Monkey::Continue(std::vector<InputAction>& out, int64_t frame) {
    using K = InputAction::Kind;
    Gesture& g = *gesture_;
    if (g.kind == Gesture::Kind::Background) {
        if (frame < g.end) return;
        Add(out, frame, K::Foreground);
    } else if (frame < g.end) {
        if (g.kind != Gesture::Kind::Drag) return;
        // The share of the remaining way grows as frames run out, so the steps are about even. A
        // drag from x 0 to 90, begun at frame 10 with end 13, moves a third to 30 at frame 11,
        // half of the rest to 60 at frame 12, and lifts at 90 at frame 13.
        const float share = 1.0f / float(g.end - frame + 1);
        g.at = Vec2(std::round(g.at.x + (g.to.x - g.at.x) * share),
                    std::round(g.at.y + (g.to.y - g.at.y) * share));
        Add(out, frame, K::TouchMove, g.at);
        return;
    } else {
        Add(out, frame, K::TouchEnd, g.kind == Gesture::Kind::Drag ? g.to : g.at);
    }
    gesture_.reset();
}

std::vector<InputAction> Monkey::actionsFor(int64_t frame,
                                            const std::function<std::vector<Rect>()>& touchables) {
    std::vector<InputAction> out;
    // Gestures never overlap: a new one gets its 15 in 100 chance only on a frame that began with
    // none open.
    if (gesture_) {
        Continue(out, frame);
    } else if (Between(0, 99) < 15) {
        Start(out, frame, touchables);
    }
    return out;
}

InputAction Monkey::relaunch(int64_t frame) {
    // A finger or a trip to the background of the closed game does not carry over.
    gesture_.reset();
    // Add wants a list, and going through it puts the relaunch in the timeline too, so a replay
    // reopens the game at the same frame.
    std::vector<InputAction> out;
    Add(out, frame, InputAction::Kind::Relaunch);
    return out.front();
}

void Monkey::writeReport(int out, uint64_t seed, int64_t frame) const {
    // Numbers are written by hand: nothing here may allocate or take a lock.
    auto put = [out](const char* text) {
        std::size_t size = 0;
        while (text[size] != '\0') ++size;
        (void)!::write(out, text, size);
    };
    // Digits are filled in from the end of the buffer. The largest uint64_t has 20, so with a sign
    // and the terminator 22 of the 24 bytes are used; the do loop makes 0 print as "0".
    auto number = [&put](uint64_t value, bool negative) {
        char digits[24];
        char* at = digits + sizeof digits;
        *--at = '\0';
        do {
            *--at = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (negative) *--at = '-';
        put(at);
    };
    put("lanternfly: monkey seed ");
    number(seed, false);
    put(" found a fault at frame ");
    // Adding 1 before negating keeps the lowest int64_t from overflowing. For -1, the frame before
    // any input, it gives 0 + 1 = 1, printed with the sign.
    number(frame < 0 ? uint64_t(-(frame + 1)) + 1 : uint64_t(frame), frame < 0);
    put("; this input timeline (--input) replays it:\n");
    timeline_.writeTo(out);
    put("lanternfly: end of the monkey's input timeline\n");
}

}  // namespace lf::play
