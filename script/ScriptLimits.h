// How much of the script's state a save file holds. The save files' readers refuse more than this, so
// the commands that store these texts refuse them first, the save writers never write more, and the
// linter reports a script that asks for more: whatever is saved reads back.
#pragma once

#include <cstddef>
#include <cstdint>

// Variable names are shorter than this many bytes ("ValueData_%d.dat" stores each name's length).
inline constexpr std::uint32_t kVariableNameLimit = 1024;

// The largest "ValueData_%d.dat": a 4-byte count, then for each variable its name's length (4 bytes),
// the name and its value (4 bytes).
inline constexpr std::uint64_t kVariableFileLimit = std::uint64_t(4) << 20;
inline constexpr std::uint64_t kVariableFileHeaderBytes = 4;
constexpr std::uint64_t SavedVariableBytes(std::size_t nameBytes) {
    return 8 + nameBytes;
}

// Bookmarks are shorter than this many bytes: a slot stores the bookmark's scene as its name.
inline constexpr std::uint32_t kBookmarkLimit = 4096;
