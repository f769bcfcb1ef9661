// Painters of the last puzzles' and the ending's pictures: spot the difference, the door kick and the
// credits. Each reads its variant from the row's style.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

void SpotPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void KickPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void CreditsPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
