// Parsing of the input timeline. Every field is read strictly so that a mistyped line is reported with
// its number instead of being played as something else.
#include "player/InputTimeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace lf::play {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The last frame a line may name: a tap ends on the frame after its own.
constexpr int64_t kLastFrame = std::numeric_limits<int64_t>::max() - 1;

// A frame number's problem, or empty when it is one.
std::string FrameProblem(const std::string& word, int64_t& frame) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, frame);
    if (ptr != end || word[0] == '-' || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return Quote(word) + " is not a frame number";
    if (ec != std::errc() || frame > kLastFrame)
        return Quote(word) + " is out of range: frames are 0 to " + std::to_string(kLastFrame);
    return {};
}

// Line feeds, carriage returns and both together each end a line.
std::string UnixLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<InputAction>> ParseInputTimeline(const std::string& text, std::string& error) {
    using Kind = InputAction::Kind;
    std::vector<InputAction> actions;
    std::istringstream lines(UnixLineEnds(text));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty()) continue;
        auto fail = [&](const std::string& problem) {
            error = std::to_string(number) + ": " + problem;
            return std::nullopt;
        };
        InputAction action;
        action.line = number;
        if (std::string problem = FrameProblem(words[0], action.frame); !problem.empty())
            return fail(problem);
        if (words.size() < 2) return fail("no action after the frame number");
        const std::string& name = words[1];
        struct Form {
            const char* name;
            Kind kind;
            std::size_t args;
        };
        static const Form kForms[] = {
            {"touch-begin", Kind::TouchBegin, 2},
            {"touch-move", Kind::TouchMove, 2},
            {"touch-end", Kind::TouchEnd, 2},
            {"tap", Kind::TouchBegin, 2},
            {"back", Kind::Back, 0},
            {"key", Kind::Key, 1},
            {"host-data", Kind::HostData, 1},
            {"background", Kind::Background, 0},
            {"foreground", Kind::Foreground, 0},
            {"relaunch", Kind::Relaunch, 0},
        };
        const Form* form = nullptr;
        for (const Form& candidate : kForms) {
            if (name == candidate.name) form = &candidate;
        }
        if (form == nullptr) return fail("unknown action " + Quote(name));
        // Some key names have spaces ("Page Up", "Left Shift"): the rest of the line is the name.
        if (form->kind == Kind::Key && words.size() > 3) {
            for (std::size_t i = 3; i < words.size(); ++i) words[2] += " " + words[i];
            words.resize(3);
        }
        if (words.size() - 2 != form->args)
            return fail(Quote(name) + " takes " + std::to_string(form->args) + " value(s), got " +
                        std::to_string(words.size() - 2));
        action.kind = form->kind;
        if (form->args == 2) {
            if (!ParseNumber(words[2], action.x) || !ParseNumber(words[3], action.y) ||
                !std::isfinite(action.x) || !std::isfinite(action.y))
                return fail(Quote(words[2] + " " + words[3]) + " is not a point X Y");
        } else if (form->kind == Kind::Key) {
            action.key = SdlKeyName(words[2]);
            if (action.key.empty()) return fail(Quote(words[2]) + " is not a key name");
        } else if (form->args == 1 && !ParseNumber(words[2], action.value)) {
            return fail(Quote(words[2]) + " is not a 32-bit integer");
        }
        actions.push_back(action);
        if (name == "tap") {
            action.kind = Kind::TouchEnd;
            action.frame += 1;
            actions.push_back(action);
        }
    }
    std::stable_sort(actions.begin(), actions.end(), [](const InputAction& a, const InputAction& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.line < b.line;
    });
    return actions;
}

}  // namespace lf::play
