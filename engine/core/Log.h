// The engine's one logging call, plus a capture for tests and a listener for the player's trace.
// Lines go to standard error on the desktop and to the Android log on Android.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

// printf-style; a trailing newline in the format is dropped so every call is one line.
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Outside text (a word from a script or an input file) as log and error lines quote it: in double
// quotes, cut to its first `limit` characters (never inside a UTF-8 character) and then "...", so a
// 10 MB word makes a short line.
inline constexpr std::size_t kQuoteLimit = 80;
std::string Quote(std::string_view text, std::size_t limit = kQuoteLimit);

// Receives every line after it is written (null to remove). Used by the headless player's trace.
void SetLogListener(std::function<void(const std::string&)> listener);

// While alive, collects every logged line (captures nest; each sees all lines written in its lifetime).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of captured lines that contain `text`.
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }

private:
    friend void Log(const char*, ...);
    std::vector<std::string> lines_;
};

}  // namespace lf
