// The player's `--record FILE`: every input of a window session written as the input timeline that
// replays it headless (`--input FILE`), frame by frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileWrite.h"
#include "engine/core/TouchDispatcher.h"

namespace lf::play {

// The timeline line for an input queued for `frame` ("12 touch-begin 640 360", "30 key F5"); a kind the
// timeline cannot replay (a cancelled touch, the menu key) becomes a comment saying so.
std::string TimelineLine(int64_t frame, TouchDispatcher::Input input, const Vec2& point,
                         const std::string& key);

struct PlayerOptions;

// The command that replays a recording of a run with `options` headless: `program`, every option that
// changes play (resources, writable directory, window size, seed, clock, start, author tools) and the
// recording as the input; the frame count comes from the recording's last line. Words are quoted for a
// POSIX shell where they need it.
std::string ReplayCommand(const PlayerOptions& options, const std::string& program);

// The frame count of a recording: its last line ("# 300 frames") in a file whose first line says that
// lanternfly recorded it. Null for any other file, and for a recording cut short before its last line.
std::optional<int64_t> RecordedFrames(std::string_view text);

class InputRecorder {
public:
    // False (and a one-line `error`) when the file cannot be created. `replay` is the command line that
    // replays it, written at the top as a comment.
    bool open(const std::string& path, const std::string& replay, std::string& error);
    bool isOpen() const { return out_.isOpen(); }
    // The frame that the inputs queued from now on are delivered in.
    void setFrame(int64_t frame) { frame_ = frame; }
    void input(TouchDispatcher::Input input, const Vec2& point, const std::string& key);
    // "background" or "foreground".
    void lifeCycle(const char* action);
    // Ends the file with the number of frames the session ran, and closes it.
    void finish(int64_t frames);
    // False, with a one-line `error`, once the file could not take a line (a full disk).
    bool good(std::string& error) const;

private:
    void write(const std::string& line);
    OutputFile out_;
    std::string path_;
    bool failed_ = false;
    int64_t frame_ = 0;
};

}  // namespace lf::play
