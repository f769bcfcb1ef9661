// The player's trace: one JSON object a line, each with the frame it happened in and its type: "event"
// (the words the dispatcher runs), "log" (with its level), "host" (a status posted to the host), "audio" and
// "scene" (the running scene after a switch), after a first "version" record that says which player
// wrote it. Start-up, before frame 0, is frame -1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "player/JsonWriter.h"

namespace lf {
struct AudioOp;
}

namespace lf::play {

class PlayerTrace {
public:
    // False (and a one-line `error`) when the file cannot be created.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return out_.isOpen(); }
    void setFrame(int64_t frame) { frame_ = frame; }

    void version(std::string_view version);
    void event(const std::vector<std::string>& words);
    void log(LogLevel level, std::string_view text);
    void host(int32_t status);
    void audio(const AudioOp& op);
    void scene(std::string_view name);
    // Writes what is buffered; the player calls it every frame so a crash loses at most one frame. False,
    // with a one-line `error`, once the file could not take a line.
    bool flush(std::string& error);
    // Flushes and closes; false and `error` as for flush().
    bool close(std::string& error);

private:
    // A line's object with its frame and type, left open for the rest; write() closes it.
    JsonWriter begin(const char* type) const;
    void write(JsonWriter& json);

    bool failed(std::string& error) const;

    OutputFile out_;
    std::string path_;
    int64_t frame_ = -1;
    bool pending_ = false;
};

}  // namespace lf::play
