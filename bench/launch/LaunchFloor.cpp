// The floor of launch (engine/platform/sdl/LaunchFloor.h), as a program of its own.
//
//     launch_floor [--window] [--texture | --picture RAW] [--png FILE]
//     launch_floor --to-raw PICTURE.png RAW     (not timed: makes the RAW that --picture reads)
#include <cstdio>
#include <cstring>

#include "engine/platform/sdl/LaunchFloor.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--to-raw") == 0) return lf::ToRawPicture(argv[2], argv[3]);
    lf::LaunchFloorOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            options.window = true;
        } else if (std::strcmp(argv[i], "--texture") == 0) {
            options.texture = true;
        } else if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc) {
            options.picture = argv[++i];
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            options.png = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: launch_floor [--window] [--texture | --picture RAW] [--png FILE]\n"
                         "       launch_floor --to-raw PICTURE.png RAW\n");
            return 2;
        }
    }
    return lf::RunLaunchFloor(options);
}
