// Pictures of the history screen: the scroll list's bar and the rows of the scene list.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

// The list's scroll bar, cut by the list into a top cap (rows 0-3), one body row (4) and a bottom cap
// (rows 5-8): a dark rounded strip with a light edge, readable over the light rows.
void ScrollBarPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
// A row of the scene list: a light card behind a black title (upper half) and script name (lower half).
void ListRowPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
