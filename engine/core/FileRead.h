// The one whole-file reader. Every file the game or its tools read at once goes through it: resources,
// fonts, save files, the player's input, the linter's script and the generator's manifest.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace lf {

enum class FileStatus : std::uint8_t {
    Read,        // the bytes are all there
    Missing,     // nothing under the name
    NotAFile,    // a directory, or a pipe or device where only regular files are wanted
    Unreadable,  // there, but opening or reading it failed
    TooLarge,    // larger than the limit; not read
};

struct FileReadOptions {
    // A larger file is refused unread with TooLarge.
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    // Also read pipes and devices, to their end (waiting for their writer). Off, only a regular file is
    // opened, and opening never waits, so a pipe under the name cannot stall the caller.
    bool streams = false;
    // Only the first bytes of a regular file (its size is still held against the limit): a header.
    std::uint64_t head = std::numeric_limits<std::uint64_t>::max();
};

// The whole file at `path`; nullopt when it is not read, with the reason in `status` when given.
std::optional<std::string> ReadWholeFile(const std::string& path, const FileReadOptions& options = {},
                                         FileStatus* status = nullptr);

// What reading `path` as a regular file would meet, without reading it: Read when it can be opened.
FileStatus ProbeFile(const std::string& path);

// Why a file was not read, as messages say it: "no such file", "not a regular file" (a directory,
// a pipe or a device), "cannot be opened or read", "larger than LIMIT" (in MB or bytes).
std::string FileStatusText(FileStatus status, std::uint64_t limit = 0);

}  // namespace lf
