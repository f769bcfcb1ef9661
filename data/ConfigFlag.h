// The player's three settings packed for storage: music, effects, vibration, one byte each. As an
// integer the music flag is bits 0-7, the effect flag bits 8-15 and the vibration flag bits 16-23.
#pragma once

#include <cstdint>

struct ConfigFlag {
    std::uint8_t music = 1;
    std::uint8_t effect = 1;
    std::uint8_t vibration = 1;

    int pack() const { return music | effect << 8 | vibration << 16; }
    static ConfigFlag unpack(int packed) {
        return {static_cast<std::uint8_t>(packed & 0xff), static_cast<std::uint8_t>(packed >> 8 & 0xff),
                static_cast<std::uint8_t>(packed >> 16 & 0xff)};
    }
};
