// The dark room's machine room, drawn for the torch's beam.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

// "machine" the machine room the beam sweeps.
void DarkRoomPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
