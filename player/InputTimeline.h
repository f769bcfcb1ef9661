// The player's input timeline: what the player's finger, the back key and the host do, frame by frame.
// One action a line, "#" starts a comment: "F touch-begin X Y", "F touch-move X Y", "F touch-end X Y",
// "F tap X Y" (begin at F, end at F + 1), "F back", "F key NAME", "F host-data V", "F background",
// "F foreground", "F relaunch".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lf::play {

struct InputAction {
    enum class Kind {
        TouchBegin,
        TouchMove,
        TouchEnd,
        Back,
        Key,
        HostData,
        Background,
        Foreground,
        Relaunch
    };
    int64_t frame = 0;
    Kind kind = Kind::Back;
    float x = 0, y = 0;  // window points from the top-left corner
    int32_t value = 0;   // host-data
    std::string key;     // key: SDL's name for it ("H", "F5", "Escape")
    int line = 0;        // where it came from
};

// The actions sorted by frame, in file order within a frame (a tap's end takes its line's place in the
// following frame). Null and a one-line `error` ("LINE: problem") for a malformed line.
std::optional<std::vector<InputAction>> ParseInputTimeline(const std::string& text, std::string& error);

}  // namespace lf::play
