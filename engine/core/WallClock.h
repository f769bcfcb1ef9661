// The wall clock and the random seed the game reads. Save dates, the daily check and the seed of the
// game's random generator (srand48/lrand48) come from here, so the player can pin them and a headless
// run repeats exactly.
#pragma once

#include <ctime>
#include <optional>

namespace lf {

// Seconds since the epoch: the real time, or the pinned time plus the game clock's seconds since it
// was pinned (see pinWallTime).
std::time_t wallTime();

// From now on wallTime() reads `start` at the current game time and advances with the game clock.
// The director's clock (its total time) is the game clock. nullopt returns to the real time.
void pinWallTime(std::optional<std::time_t> start);

// Seeds the game's random generator: with the seed fixed by setRandomSeed when there is one, else with
// wallTime().
void seedGameRandom();
void setRandomSeed(std::optional<long> seed);

}  // namespace lf
