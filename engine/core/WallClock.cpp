// The wall clock the game reads, either the real one or one the player pinned to the game clock, and
// the seed of the game's random numbers: the time unless the player fixed one.
#include "engine/core/WallClock.h"

#include <cstdlib>

#include "engine/core/Director.h"

namespace lf {
namespace {

struct Pin {
    std::time_t start = 0;
    double gameSecondsAtPin = 0;
};
std::optional<Pin> g_pin;
std::optional<long> g_seed;

}  // namespace

std::time_t wallTime() {
    if (!g_pin) return std::time(nullptr);
    const double gameSeconds = Director::getInstance()->getTotalTime() - g_pin->gameSecondsAtPin;
    return g_pin->start + static_cast<std::time_t>(gameSeconds);
}

void pinWallTime(std::optional<std::time_t> start) {
    if (!start) {
        g_pin.reset();
        return;
    }
    g_pin = Pin{*start, Director::getInstance()->getTotalTime()};
}

void seedGameRandom() {
    srand48(g_seed ? *g_seed : static_cast<long>(wallTime()));
}

void setRandomSeed(std::optional<long> seed) {
    g_seed = seed;
}

}  // namespace lf
