// The least a launch can do, for measuring the game's launch against it (bench/launch): start SDL's
// video, open the window (hidden headless, shown in a window), make the renderer the game makes
// (OpenGL, accelerated, render targets), clear one frame, present it in a window, and read it back and
// write it as a PNG, as the player does for its first frame's picture. It is its own library on SDL
// alone, so that the program it runs in loads nothing the floor does not need.
#pragma once

namespace lf {

struct LaunchFloorOptions {
    bool window = false;  // shown in a window; else hidden on the offscreen driver
    // Also draw one window-sized picture first, which is what drawing anything at all costs the software
    // rasteriser (it compiles the shaders of textured drawing on first use).
    bool texture = false;
    const char* png = nullptr;  // where the frame read back is written; null: not read back
};

// 0 when the frame was made (and written, when asked), 1 when SDL failed.
int RunLaunchFloor(const LaunchFloorOptions& options);

}  // namespace lf
