// What the painters of the sample pictures share: the house colours of captions and frames, and a
// manifest row's caption lines.
#pragma once

#include <cstddef>
#include <string>

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

inline const Rgba kGold = Hex(0xd8b060);
inline const Rgba kWhite = Hex(0xf2eee8);
inline const Rgba kInk = Hex(0x000000, 0.9f);

// Caption line `i` of a manifest row, empty where the row has fewer.
inline std::string Caption(const ManifestEntry& e, std::size_t i = 0) {
    return i < e.lines.size() ? e.lines[i] : "";
}

}  // namespace lf::gen
