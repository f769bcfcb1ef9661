// Painters of the lockpick, drug-mixing, box-piece and gear puzzles' pictures, and of the items they
// take and give. Each reads its variant from the row's style.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

void LockpickPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void DrugMixPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void BoxPuzzlePicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void GearPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void PuzzleItemPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
