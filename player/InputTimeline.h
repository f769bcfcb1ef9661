// The player's input timeline: what the player's finger, the back key and the host do, frame by frame.
// One action a line, "#" starts a comment: "F touch-begin X Y", "F touch-move X Y", "F touch-end X Y",
// "F tap X Y" (begin at F, end at F + 1), "F back", "F key NAME", "F host-data V", "F background",
// "F foreground", "F relaunch".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf::play {

// One line's action. Kept small: a timeline of millions of lines is held whole.
struct InputAction {
    enum class Kind : std::uint8_t {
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
    float x = 0, y = 0;    // window points from the top-left corner
    int32_t value = 0;     // host-data
    int line = 0;          // where it came from
    std::string_view key;  // key: SDL's name for it ("H", "F5", "Escape"), stored once for all lines
    Kind kind = Kind::Back;
};

// The lasting copy of a key name for InputAction::key.
std::string_view KeptKeyName(const std::string& name);

// The largest input file the player reads: 32 MiB, some 20 hours of recorded play or a monkey's
// 4 million frames, held as at most about 350 MB of actions.
inline constexpr std::uint64_t kInputFileLimit = std::uint64_t(32) << 20;

// The actions sorted by frame, in file order within a frame (a tap's end takes its line's place in the
// following frame); a UTF-8 byte order mark before the first line is skipped. Null and a one-line
// `error` ("LINE: problem") for a malformed line.
std::optional<std::vector<InputAction>> ParseInputTimeline(std::string_view text, std::string& error);

}  // namespace lf::play
