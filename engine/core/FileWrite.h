// The writer of the files the game and its tools hand to people and programs (the player's trace, dumps
// and recordings, the tools' reports and graphs): every write, flush and close is checked, so a full
// disk or a device that refuses bytes is reported instead of leaving a short file behind in silence.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace lf {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // closes without reporting: call close() to know
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file; false (see error()) when it cannot be opened for writing.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // Buffered; after the first failure nothing more is written.
    void write(std::string_view bytes);
    // Hands what is buffered to the system; false once any write has failed.
    bool flush();
    // Flushes and closes; false when anything since open() failed, the close included.
    bool close();
    bool failed() const { return error_ != 0; }
    // What went wrong first, as the system says it ("No space left on device"); empty when nothing did.
    std::string error() const;

private:
    void fail();
    std::FILE* file_ = nullptr;
    int error_ = 0;  // errno of the first failure
};

// The whole of `bytes` as the file at `path`; false, with the reason in `reason` when given, when the
// file cannot be opened, written or closed.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason = nullptr);

}  // namespace lf
