// Painters of the first five puzzles' pictures: the dial, the two keypads, the light buttons and the
// wires. Each reads its variant from the row's style.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

void DialPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void KeypadPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void LightsPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void WirePicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
