// The pictures of the save and load screen: its backdrop, the top bar, the slot rows with their numbers
// and the empty thumbnail.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

// Each sets `ok` false for a style it does not know.
void ScreenBackdrop(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void TopBar(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void SlotRow(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void SlotNumber(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
void EmptyThumbnail(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
