// The recording's lines: each delivered input and life-cycle change written, as the input timeline
// spells it, and flushed at once, so that a session that ends abruptly keeps what was played.
#include "player/InputRecorder.h"

#include <charconv>

#include "player/PlayerOptions.h"

namespace lf::play {
namespace {

std::string Number(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

std::string TimelineLine(int64_t frame, TouchDispatcher::Input input, const Vec2& point,
                         const std::string& key) {
    const std::string at = std::to_string(frame) + " ";
    const std::string where = " " + Number(point.x) + " " + Number(point.y);
    using Input = TouchDispatcher::Input;
    switch (input) {
        case Input::Began:
            return at + "touch-begin" + where;
        case Input::Moved:
            return at + "touch-move" + where;
        case Input::Ended:
            return at + "touch-end" + where;
        case Input::Cancelled:
            return "# " + at + "touch-cancel" + where + " (the timeline has no cancel; not replayed)";
        case Input::Back:
            return at + "back";
        case Input::Menu:
            return "# " + at + "menu (the timeline has no menu key; not replayed)";
        case Input::Key:
            return at + "key " + key;
    }
    return "";
}

bool InputRecorder::open(const std::string& path, const std::string& replay, std::string& error) {
    path_ = path;
    failed_ = !out_.open(path);
    if (!failed_)
        write(std::string("# recorded by lanternfly ") + kPlayerVersion + " --record; replay: " + replay);
    return good(error);
}

bool InputRecorder::good(std::string& error) const {
    if (!failed_) return true;
    error = "cannot write the recording " + path_ + ": " + out_.error();
    return false;
}

void InputRecorder::input(TouchDispatcher::Input input, const Vec2& point, const std::string& key) {
    write(TimelineLine(frame_, input, point, key));
}

void InputRecorder::lifeCycle(const char* action) {
    write(std::to_string(frame_) + " " + action);
}

void InputRecorder::finish(int64_t frames) {
    write("# " + std::to_string(frames) + " frames");
    if (out_.isOpen() && !out_.close()) failed_ = true;
}

void InputRecorder::write(const std::string& line) {
    if (!out_.isOpen()) return;
    out_.write(line);
    out_.write("\n");
    // A session ended by closing the window or a crash keeps what was played.
    if (!out_.flush()) failed_ = true;
}

}  // namespace lf::play
