// `lanternfly`: the game. Without --headless it opens a window; with it, it plays on the fixed-step
// clock for automated play-throughs. Everything it does is in player/Player.h.
#include <string>
#include <vector>

#include "player/Player.h"

int main(int argc, char** argv) {
    return lf::play::PlayerMain(std::vector<std::string>(argv + 1, argv + argc));
}
