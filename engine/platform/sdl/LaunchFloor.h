// The least a launch can do, for measuring the game's launch against it (bench/launch): start SDL's
// video, open the window (hidden headless, shown in a window), make the renderer the game makes
// (OpenGL, accelerated, render targets), clear one frame (or draw a picture on it), present it in a
// window, and read it back and write it as a PNG, as the player does for its first frame's picture. It
// is its own library on SDL alone, so that the program it runs in loads nothing the floor does not need.
#pragma once

namespace lf {

struct LaunchFloorOptions {
    bool window = false;  // shown in a window; else hidden on the offscreen driver
    // Also draw one window-sized picture first, which is what drawing anything at all costs the software
    // rasteriser (it compiles the shaders of textured drawing on first use).
    bool texture = false;
    // Draw this picture instead of the flat one: the player's first picture as raw RGBA rows of the
    // window's size (ToRawPicture), so that the floor shows, reads back and encodes what the player does.
    const char* picture = nullptr;
    const char* png = nullptr;  // where the frame read back is written; null: not read back
};

// The window's size, the player's design size.
constexpr int kLaunchFloorWidth = 1280, kLaunchFloorHeight = 720;

// 0 when the frame was made (and written, when asked), 1 when SDL failed or the picture is not one.
int RunLaunchFloor(const LaunchFloorOptions& options);

// The picture in `image` (a PNG, such as the player's first screenshot) as the raw RGBA rows that
// LaunchFloorOptions::picture reads; 0 when written, 1 when it cannot be read, is not of the window's
// size, or cannot be written.
int ToRawPicture(const char* image, const char* raw);

}  // namespace lf
