// Writing of the player's trace lines.
#include "player/PlayerTrace.h"

#include "engine/core/Audio.h"
#include "player/JsonWriter.h"

namespace lf::play {

// Keeps the path before trying to open, because failed() puts path_ into the message it builds
// when the open does not succeed.
bool PlayerTrace::open(const std::string& path, std::string& error) {
    path_ = path;
    if (out_.open(path)) return true;
    failed(error);
    return false;
}

bool PlayerTrace::failed(std::string& error) const {
    if (!out_.failed()) return false;
    error = "cannot write the trace file " + path_ + ": " + out_.error();
    return true;
}

// The object is returned still open, so each record method adds its own keys and then hands it to
// write(). Until setFrame() is called, the frame is -1.
JsonWriter PlayerTrace::begin(const char* type) const {
    JsonWriter json;
    json.beginObject().key("frame").value(frame_).key("type").value(type);
    return json;
}

// With no file open the record is dropped, so the record methods need no check of their own.
// Otherwise it closes the object begin() opened, ends the line and marks it as pending for
// flush().
void PlayerTrace::write(JsonWriter& json) {
    if (!out_.isOpen()) return;
    out_.write(json.endObject().str());
    out_.write("\n");
    pending_ = true;
}

void PlayerTrace::version(std::string_view version) {
    JsonWriter json = begin("version");
    json.key("version").value(version);
    write(json);
}

void PlayerTrace::event(const std::vector<std::string>& words) {
    JsonWriter json = begin("event");
    json.key("words").beginArray();
    for (const std::string& word : words) json.value(word);
    json.endArray();
    write(json);
}

void PlayerTrace::log(LogLevel level, std::string_view text) {
    JsonWriter json = begin("log");
    json.key("text").value(text);
    // After the text, so a reader of the earlier log records finds them as they were.
    json.key("level").value(LogLevelName(level));
    write(json);
}

void PlayerTrace::host(int32_t status) {
    JsonWriter json = begin("host");
    json.key("status").value(static_cast<int64_t>(status));
    write(json);
}

void PlayerTrace::audio(const AudioOp& op) {
    JsonWriter json = begin("audio");
    json.key("op").value(op.op);
    // Each operation carries the fields that mean something for it.
    const std::string& name = op.op;
    // For example, "effect-play" gets file, loop and id, "effect-stop" just id, and "music-volume"
    // just volume. An operation matching none of these tests is written with its name alone.
    bool play = name == "music-play" || name == "effect-play";
    if (play || name == "preload" || name == "unload") json.key("file").value(op.file);
    if (play) json.key("loop").value(op.loop);
    if (name == "effect-play" || name == "effect-stop") json.key("id").value(op.id);
    if (name == "music-volume" || name == "effect-volume") json.key("volume").value(op.volume);
    write(json);
}

void PlayerTrace::scene(std::string_view name) {
    JsonWriter json = begin("scene");
    json.key("name").value(name);
    write(json);
}

// A call with no new line since the last one skips the file flush but still checks for failure.
bool PlayerTrace::flush(std::string& error) {
    if (pending_) out_.flush();
    pending_ = false;
    return !failed(error);
}

// The check follows the close, so an error the file reports while closing is passed on as well.
bool PlayerTrace::close(std::string& error) {
    if (out_.isOpen()) out_.close();
    return !failed(error);
}

}  // namespace lf::play
