// Parsing of the input timeline. Every field is read strictly so that a mistyped line is reported with
// its number instead of being played as something else.
#include "player/InputTimeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace lf::play {
namespace {

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The last frame a line may name: a tap ends on the frame after its own.
constexpr int64_t kLastFrame = std::numeric_limits<int64_t>::max() - 1;

// A frame number's problem, or empty when it is one.
std::string FrameProblem(std::string_view word, int64_t& frame) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, frame);
    if (ptr != end || word[0] == '-' || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return Quote(word) + " is not a frame number";
    if (ec != std::errc() || frame > kLastFrame)
        return Quote(word) + " is out of range: frames are 0 to " + std::to_string(kLastFrame);
    return {};
}

// What separates the words of a line.
constexpr std::string_view kBlanks = " \t\v\f\r";

// The line starting at `start`; `start` moves past its end. Line feeds, carriage returns and both
// together each end a line.
std::string_view NextLine(std::string_view text, std::size_t& start) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    return line;
}

}  // namespace

std::string_view KeptKeyName(const std::string& name) {
    static std::set<std::string, std::less<>> names;  // the node of each name never moves
    return *names.insert(name).first;
}

std::optional<std::vector<InputAction>> ParseInputTimeline(std::string_view text, std::string& error) {
    using Kind = InputAction::Kind;
    // A byte order mark that an editor put before the first line is not part of it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<InputAction> actions;
    // Read in place, word by word: the actions are the only copy of the file that is made, sized for a
    // line each and a second action for each tap.
    std::size_t taps = 0;
    for (std::size_t at = 0; (at = text.find("tap", at)) != std::string_view::npos; ++at) ++taps;
    actions.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1 + taps);
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::string_view line = NextLine(text, start);
        line = line.substr(0, line.find('#'));
        words.clear();
        for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;) {
            const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
            words.push_back(line.substr(at, end - at));
            at = line.find_first_not_of(kBlanks, end);
        }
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
        const std::string_view name = words[1];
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
        std::string keyName;
        if (form->kind == Kind::Key && words.size() > 2) {
            keyName = words[2];
            for (std::size_t i = 3; i < words.size(); ++i) (keyName += ' ') += words[i];
            words.resize(3);
        }
        if (words.size() - 2 != form->args)
            return fail(Quote(name) + " takes " + std::to_string(form->args) + " value(s), got " +
                        std::to_string(words.size() - 2));
        action.kind = form->kind;
        if (form->args == 2) {
            if (!ParseNumber(words[2], action.x) || !ParseNumber(words[3], action.y) ||
                !std::isfinite(action.x) || !std::isfinite(action.y))
                return fail(Quote(std::string(words[2]) + " " + std::string(words[3])) +
                            " is not a point X Y");
        } else if (form->kind == Kind::Key) {
            const std::string sdlName = SdlKeyName(keyName);
            if (sdlName.empty()) return fail(Quote(keyName) + " is not a key name");
            action.key = KeptKeyName(sdlName);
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
    const auto earlier = [](const InputAction& a, const InputAction& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.line < b.line;
    };
    // No two actions share a frame and a line, so sorting in place keeps file order within a frame.
    if (!std::is_sorted(actions.begin(), actions.end(), earlier))
        std::sort(actions.begin(), actions.end(), earlier);
    return actions;
}

}  // namespace lf::play
