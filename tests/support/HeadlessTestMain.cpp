// The main() of every test program: tests run without a display or a sound card, on SDL's offscreen
// video and dummy audio drivers, unless the environment already names other drivers. Setting them here
// rather than through ctest keeps a test binary run by hand behaving the same as under ctest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
