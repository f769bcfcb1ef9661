// The recording's lines: each delivered input and life-cycle change written, as the input timeline
// spells it, and flushed at once, so that a session that ends abruptly keeps what was played.
#include "player/InputRecorder.h"

#include <charconv>
#include <filesystem>
#include <string_view>

#include "player/PlayerOptions.h"

namespace lf::play {
namespace {

std::string Number(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "0";
}

// A word as a POSIX shell reads it back: bare when it holds only characters no shell treats specially,
// else in single quotes (a quote inside written as '\'').
std::string ShellWord(const std::string& word) {
    const bool bare = !word.empty() && word.find_first_not_of(
                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                           "0123456789_-+=.,/:@%") == std::string::npos;
    if (bare) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

constexpr std::string_view kRecordedBy = "# recorded by lanternfly ";

}  // namespace

std::string ReplayCommand(const PlayerOptions& options, const std::string& program) {
    std::string command = ShellWord(program) + " --headless";
    for (const std::string& root : options.resourceRoots) command += " --resources " + ShellWord(root);
    command += " --writable " + ShellWord(options.writablePath);
    command +=
        " --window " + std::to_string(options.windowWidth) + "x" + std::to_string(options.windowHeight);
    command += " --seed " + std::to_string(options.seed.value_or(1));
    if (options.now) command += " --now " + std::to_string(*options.now);
    if (!options.startScene.empty()) command += " --start-scene " + ShellWord(options.startScene);
    // The start line's file was checked to be the story's script, which the roots find by its name.
    if (options.startAtLine > 0) command += " --start-at ko.xml:" + std::to_string(options.startAtLine);
    if (options.author) command += " --author";
    // From any working directory, as the roots and the save directory are.
    std::error_code error;
    const std::filesystem::path recording = std::filesystem::absolute(options.recordFile, error);
    return command + " --input " + ShellWord(error ? options.recordFile : recording.string());
}

std::optional<int64_t> RecordedFrames(std::string_view text) {
    // A byte order mark an editor put before the first line is skipped, as the timeline's reader does.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!text.starts_with(kRecordedBy)) return std::nullopt;
    std::size_t end = text.find_last_not_of("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::size_t start = text.find_last_of("\r\n", end) + 1;  // npos + 1: the first line
    const std::string_view last(text.data() + start, end + 1 - start);
    constexpr std::string_view kHead = "# ", kTail = " frames";
    if (last.size() <= kHead.size() + kTail.size() || !last.starts_with(kHead) || !last.ends_with(kTail))
        return std::nullopt;
    int64_t frames = 0;
    const char* first = last.data() + kHead.size();
    const char* past = last.data() + last.size() - kTail.size();
    auto [ptr, ec] = std::from_chars(first, past, frames);
    if (ec != std::errc() || ptr != past || frames < 0) return std::nullopt;
    return frames;
}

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
    if (!failed_) write(std::string(kRecordedBy) + kPlayerVersion + " --record; replay: " + replay);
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
