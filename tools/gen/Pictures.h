// Drawing the pictures of the sample content, one routine per kind of the manifest.
#pragma once

#include <optional>
#include <string>

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

// The picture of `entry` at its listed size, or nullopt with `error` set for an unknown kind or style.
std::optional<Canvas> DrawPicture(const ManifestEntry& entry, Fonts& fonts, std::string& error);

}  // namespace lf::gen
