// The player's --seed and --now: what the game's random numbers and wall clock read, on the fixed-step
// clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/WallClock.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "player/Player.h"

namespace {

using lf::play::PlayerOptions;

// Checks how ApplySeedAndClock turns the player's options into process-wide state: the generator
// behind lrand48 and the wall time the game reads. FirstRandomAfterSeed gets the expected number
// by seeding that same generator, so a test has to take its own draw first. The fixture keeps an
// engine whose steps move the game clock, and it clears the seed and the pinned time after each
// test because both outlive the engine.
long FirstRandomAfterSeed(long seed) {
    srand48(seed);
    return lrand48();
}

class PlayerClock : public testing::Test {
protected:
    void TearDown() override {
        lf::setRandomSeed(std::nullopt);
        lf::pinWallTime(std::nullopt);
    }
    lf::HeadlessEngine engine_;
};

TEST_F(PlayerClock, SeedIsTheGivenOneElseOneHeadlessElseTheWallTime) {
    const struct {
        const char* label;
        bool headless;
        std::optional<long> seed;
        long expected;
    } cases[] = {
        {"given", false, 42, 42},
        {"given headless", true, -7, -7},
        {"headless without one", true, std::nullopt, 1},
        {"windowed without one: the (pinned) time", false, std::nullopt, 1700000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerOptions options;
        options.headless = c.headless;
        options.seed = c.seed;
        // The last row has no seed and expects this time as its seed, so the clock must be pinned
        // before the seed is chosen.
        options.now = 1700000000;
        lf::play::ApplySeedAndClock(options);
        const long drawn = lrand48();
        EXPECT_EQ(drawn, FirstRandomAfterSeed(c.expected));
        // The game seeding again later (as its menu does) gets the same numbers.
        lf::seedGameRandom();
        EXPECT_EQ(lrand48(), drawn);
    }
}

TEST_F(PlayerClock, NowIsTheWallTimeAtFrameZeroAndAdvancesWithTheGameClock) {
    PlayerOptions options;
    options.now = 1700000000;
    lf::play::ApplySeedAndClock(options);
    EXPECT_EQ(lf::wallTime(), 1700000000);
    // Sixty steps make a second: 59 leave the whole-second reading unchanged and the next one
    // completes it.
    engine_.step(59);
    EXPECT_EQ(lf::wallTime(), 1700000000);
    engine_.step(1);
    EXPECT_EQ(lf::wallTime(), 1700000001);
    engine_.advance(3600);
    EXPECT_EQ(lf::wallTime(), 1700003601);

    options.now.reset();  // back to the real time
    lf::play::ApplySeedAndClock(options);
    EXPECT_GT(lf::wallTime(), 1700003601);
}

}  // namespace
