// Logging: one formatted line to stderr (or the Android log), then to the captures and the listener.
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace lf {
namespace {

std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}

std::function<void(const std::string&)>& listener() {
    static std::function<void(const std::string&)> fn;
    return fn;
}

}  // namespace

void Log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        line.resize(size_t(length) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(size_t(length));
    }
    va_end(args);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, "lanternfly", "%s", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
    for (LogCapture* capture : captures()) capture->lines_.push_back(line);
    if (listener()) listener()(line);
}

void SetLogListener(std::function<void(const std::string&)> fn) {
    listener() = std::move(fn);
}

LogCapture::LogCapture() {
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(captures(), this);
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const std::string& line : lines_) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::string Quote(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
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
