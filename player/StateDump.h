// The player's state dump: one JSON object describing the running scene, its layers, the interpreter's
// state and every named node of the script layer, so that automated play-throughs can check what the
// player would see and what the story knows at a given frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lf {
class Node;
class Sprite;
}  // namespace lf

namespace lf::play {

// What the dumps call a node: "progress" (a dialogue row piece), "label", "sprite", "menu",
// "menu-item", "layer" or "node".
const char* NodeKind(const Node& node);
// The sprite's picture file as the script named it (without its resource root); none for no sprite.
std::optional<std::string> ImageOf(const Sprite* sprite);
// A label's text, or a row piece's words; none for other nodes.
std::optional<std::string> NodeText(const Node& node);

// The state now, as written for "--dump-state F:FILE" at the end of frame `frame`.
std::string DumpState(int64_t frame);

}  // namespace lf::play
