// The `lanternfly` player: runs the game in a window or headless on the fixed-step clock, feeds it a
// timeline of inputs, and records a trace, state dumps and screenshots for automated play-throughs.
#pragma once

#include <string>
#include <vector>

#include "player/PlayerOptions.h"

namespace lf::play {

// Parses the command line and plays; returns the process's exit code (0 normal end, 2 bad arguments
// or input file).
int PlayerMain(const std::vector<std::string>& args);

// Plays with parsed options; returns the exit code.
int RunPlayer(const PlayerOptions& options);

// Fixes the game's random seed (--seed; 1 headless without it, so headless runs repeat) and seeds the
// generator, and pins the wall clock to --now at the current game time. RunPlayer does this before
// launch and undoes it at the end.
void ApplySeedAndClock(const PlayerOptions& options);

}  // namespace lf::play
