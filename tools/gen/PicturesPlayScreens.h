// Painters of the play scene's screens: the inventory, the description overlay, the item popup, the
// system menu and the settings screen.
#pragma once

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"

namespace lf::gen {

// Backgrounds, panels and boxes of the screens (kind "screen").
void ScreenPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
// Screen buttons with a normal, pressed and disabled look, and the on/off switches (kind "control").
void ControlPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);
// The frames that mark the selected item and the item waiting for a partner (kind "focus").
void FocusPicture(Canvas& c, const ManifestEntry& e, Fonts& fonts, bool& ok);

}  // namespace lf::gen
