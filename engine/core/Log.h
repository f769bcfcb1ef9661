// The engine's one logging call, plus a capture for tests and a listener for the player's trace.
// Lines go to standard error on the desktop, led by their level, and to the Android log on Android.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

// How much a line matters: Debug traces the game's course, Info reports what it did, Warning something
// it could not do and went on without (a damaged file, a missing picture), Error a fault in the program or
// the machine that loses a feature (no window, a save that cannot be written).
enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

// printf-style; a trailing newline in the format is dropped so every call is one line. A loading thread's
// lines are written when it is joined (LoadingThread.h).
void Log(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The same at Info.
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Outside text (a word from a script or an input file) as log and error lines quote it: in double
// quotes, cut to its first `limit` characters (never inside a UTF-8 character) and then "...", so a
// 10 MB word makes a short line.
inline constexpr std::size_t kQuoteLimit = 80;
std::string Quote(std::string_view text, std::size_t limit = kQuoteLimit);

// Receives every line after it is written (null to remove). Used by the headless player's trace.
void SetLogListener(std::function<void(LogLevel, const std::string&)> listener);

// The least level written to standard error (or the Android log); nullopt writes nothing there. Lines
// below it still reach the captures and the listener, so a trace keeps every level. Default: Debug.
void SetLogOutputLevel(std::optional<LogLevel> least);
// The level named "debug", "info", "warning" or "error"; nullopt for any other text.
std::optional<LogLevel> LogLevelNamed(std::string_view name);

// While alive, collects every logged line (captures nest; each sees all lines written in its lifetime).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The captured lines of `level` or above, so a test can fail on an unexpected warning.
    std::vector<std::string> linesAtLeast(LogLevel level) const;
    // Number of captured lines that contain `text`.
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    friend void WriteLogLine(LogLevel level, std::string line);
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;  // one per line
};

}  // namespace lf
