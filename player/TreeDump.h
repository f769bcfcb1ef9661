// The player's tree dump: the running scene's whole node tree as one JSON object, with each node's
// class, registered name, picture or text and its box in window points, so that an automated
// play-through can find a button by its picture and tap the centre of its box.
#pragma once

#include <cstdint>
#include <optional>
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

// The picture the tree dump gives `node`: a sprite's or row piece's file, a menu item's normal picture.
std::optional<std::string> DumpImage(const Node& node);

// The box the tree dump gives `node`: its content rectangle through every transform up to the window
// (the scene's fit included), in window points from the top-left corner, as the input timeline's points.
Rect DumpBox(const Node& node);

// The C++ class of `node` without its namespaces ("CMainMenuLayer", "Menu").
std::string ClassName(const Node& node);

}  // namespace lf::play
