// Painters of the first five puzzles' pictures (the dial, the two keypads, the light buttons, the wires)
// and of the shadow every puzzle lays over the play scene. Each reads its variant from the row's style.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

void PuzzleShadow(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void DialPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void KeypadPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void LightsPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void WirePicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
