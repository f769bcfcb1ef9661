// The player's state dump: one JSON object describing the running scene, its layers, the interpreter's
// state and every named node of the script layer, so that automated play-throughs can check what the
// player would see and what the story knows at a given frame.
#pragma once

#include <cstdint>
#include <string>

namespace lf::play {

// The state now, as written for "--dump-state F:FILE" at the end of frame `frame`.
std::string DumpState(int64_t frame);

}  // namespace lf::play
