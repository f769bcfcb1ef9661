// The PNG encoder of the game's pictures (screenshots, reference pictures), on libpng alone, so that the
// launch floor (LaunchFloor.h) writes its picture exactly as the player writes its own.
#pragma once

#include <string>

namespace lf {

// RGBA rows of `width` * 4 bytes, `height` of them, encoded in memory into `bytes`; false when libpng
// fails.
bool EncodePng(int width, int height, const unsigned char* rgba, std::string& bytes);

}  // namespace lf
