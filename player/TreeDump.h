// The player's tree dump: the running scene's whole node tree as one JSON object, with each node's
// class, registered name, picture or text and its box in window points, so that an automated
// play-through can find a button by its picture and tap the centre of its box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace lf {
class Node;
}  // namespace lf

namespace lf::play {

// The tree now, as written for "--dump-tree F:FILE" at the end of frame `frame`.
std::string DumpTree(int64_t frame);

// The boxes a finger can hit now, in window points from the top-left corner as the dump gives them:
// every enabled item of a touch-enabled menu and every touch-enabled layer, in visible subtrees only.
std::vector<Rect> TouchableBoxes();

// The C++ class of `node` without its namespaces ("CMainMenuLayer", "Menu").
std::string ClassName(const Node& node);

}  // namespace lf::play
