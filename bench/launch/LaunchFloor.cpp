// The floor of launch (engine/platform/sdl/LaunchFloor.h), as a program of its own.
//
//     launch_floor [--window] [--texture] [--png FILE]
#include <cstdio>
#include <cstring>

#include "engine/platform/sdl/LaunchFloor.h"

int main(int argc, char** argv) {
    lf::LaunchFloorOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            options.window = true;
        } else if (std::strcmp(argv[i], "--texture") == 0) {
            options.texture = true;
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            options.png = argv[++i];
        } else {
            std::fprintf(stderr, "usage: launch_floor [--window] [--texture] [--png FILE]\n");
            return 2;
        }
    }
    return lf::RunLaunchFloor(options);
}
