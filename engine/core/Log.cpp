// Logging: one formatted line to stderr (or the Android log), then to the captures and the listener;
// from a loading thread, at its join.
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "LoadingThread.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace lf {
namespace {

// Turns a printf-style call into one line and hands it to the output, the live captures and the
// listener. Log() asks wanted() first, then Format() builds the text and Write() passes it on, so
// WriteLogLine() runs at once or, for a loading thread, at its join. The shared state sits in
// function-local statics, built on first use, so logging also works while other files' globals are
// still being constructed.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}

std::function<void(LogLevel, const std::string&)>& listener() {
    static std::function<void(LogLevel, const std::string&)> fn;
    return fn;
}

std::optional<LogLevel>& outputLevel() {
    static std::optional<LogLevel> least = LogLevel::Debug;
    return least;
}

bool written(LogLevel level) {
    // The empty optional must be ruled out before it is dereferenced. The comparison relies on the
    // enum's order: with the least level at Warning, Info is held back and Error passes.
    return outputLevel() && level >= *outputLevel();
}

// Whether a line of `level` goes anywhere: a line nobody reads is not even formatted.
bool wanted(LogLevel level) {
    // Decided when Log() is called, not when the line is written: a loading thread's line that
    // nobody wanted then stays lost, even if a capture starts before the join.
    return written(level) || !captures().empty() || listener();
}

std::string Format(const char* fmt, va_list args) {
    va_list copy;
    // Reading a va_list uses it up, so the measuring pass gets a copy and args stays whole for the
    // writing pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    // A negative length is a formatting error and 0 an empty text; both give an empty line, which
    // is still written.
    if (length > 0) {
        // The extra byte holds the zero vsnprintf() puts at the end and is cut off again: "abc"
        // measures 3, is written into 4 bytes and ends as 3.
        line.resize(size_t(length) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(size_t(length));
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

void Write(LogLevel level, std::string line);

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void WriteLogLine(LogLevel level, std::string line) {
    if (written(level)) {
#ifdef __ANDROID__
        // Indexed by the level's number, so the order must match LogLevel: Warning is 2 and picks
        // ANDROID_LOG_WARN.
        static constexpr android_LogPriority kPriority[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO,
                                                            ANDROID_LOG_WARN, ANDROID_LOG_ERROR};
        // The line goes through "%s" because its text may hold percent signs, which must not be
        // read as a format again.
        __android_log_print(kPriority[static_cast<int>(level)], "lanternfly", "%s", line.c_str());
#else
        const std::string_view name = LogLevelName(level);
        std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(), line.c_str());
#endif
    }
    for (LogCapture* capture : captures()) {
        // Both vectors grow together, since linesAtLeast() pairs a line with its level by index.
        capture->lines_.push_back(line);
        capture->levels_.push_back(level);
    }
    if (listener()) listener()(level, line);
}

void Log(LogLevel level, const char* fmt, ...) {
    if (!wanted(level)) return;
    va_list args;
    va_start(args, fmt);
    std::string line = Format(fmt, args);
    va_end(args);
    Write(level, std::move(line));
}

void Log(const char* fmt, ...) {
    if (!wanted(LogLevel::Info)) return;
    va_list args;
    va_start(args, fmt);
    std::string line = Format(fmt, args);
    va_end(args);
    Write(LogLevel::Info, std::move(line));
}

namespace {

// A loading thread's lines are written at its join, in their order among its other reports.
void Write(LogLevel level, std::string line) {
    // The lambda owns the line, as it may run long after Log() has returned; mutable lets it move
    // that line out, which works because a report runs once.
    ReportInOrder([level, line = std::move(line)]() mutable { WriteLogLine(level, std::move(line)); });
}

}  // namespace

void SetLogListener(std::function<void(LogLevel, const std::string&)> fn) {
    listener() = std::move(fn);
}

void SetLogOutputLevel(std::optional<LogLevel> least) {
    outputLevel() = least;
}

std::optional<LogLevel> LogLevelNamed(std::string_view name) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (LogLevelName(level) == name) return level;
    }
    return std::nullopt;
}

LogCapture::LogCapture() {
    // The list holds this object's address, which is why a capture cannot be copied and must take
    // itself out on destruction.
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(captures(), this);
}

std::vector<std::string> LogCapture::linesAtLeast(LogLevel level) const {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (levels_[i] >= level) found.push_back(lines_[i]);
    }
    return found;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    // Adds one per matching line, however often the text occurs in it.
    for (const std::string& line : lines_) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::string Quote(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    // Each round takes one character: its first byte, then the continuation bytes (top bits 10)
    // that belong to it. With limit 2, a two-byte letter followed by "ab" stops at byte 3 of 4, so
    // the letter and "a" are kept and the dots are added.
    for (std::size_t characters = 0; end < text.size() && characters < limit; ++characters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    std::string out = "\"";
    out.append(text.substr(0, end));
    out += end < text.size() ? "\"..." : "\"";
    return out;
}

}  // namespace lf
