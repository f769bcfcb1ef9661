// The player's tree dump: the running scene's whole node tree as one JSON object, with each node's
// class, registered name, picture or text and its box in window points, so that an automated
// play-through can find a button by its picture and tap the centre of its box.
#pragma once

#include <cstdint>
#include <string>

namespace lf {
class Node;
}  // namespace lf

namespace lf::play {

// The tree now, as written for "--dump-tree F:FILE" at the end of frame `frame`.
std::string DumpTree(int64_t frame);

// The C++ class of `node` without its namespaces ("CMainMenuLayer", "Menu").
std::string ClassName(const Node& node);

}  // namespace lf::play
