// Text that only grows, such as the monkey's input timeline of a run of millions of frames: kept in a
// scratch file that has no name (so nothing is left behind, however the process ends), with the newest
// bytes in a small buffer, so that the text takes no memory however long it gets. Where no scratch
// file can be made, the text stays in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lf::play {

class ScratchText {
public:
    ScratchText();
    ~ScratchText();
    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;

    void append(std::string_view text);
    // The whole text.
    std::string read() const;
    // Writes the whole text to the descriptor `out` with async-signal-safe calls only, so that a fatal
    // signal's handler can print it.
    void writeTo(int out) const;

private:
    void spill();
    int file_ = -1;              // the scratch file, or -1: all in buffer_
    bool full_ = false;          // the file took no more: the rest stays in buffer_
    std::uint64_t spilled_ = 0;  // bytes in the file
    std::string buffer_;         // the bytes after them
};

}  // namespace lf::play
