// The script linter's checks. The command words and what each command reads come from the interpreter's
// own command table, and callback names from the play scene's table, so the linter knows exactly what
// the game knows.
#include "lint/ScriptLint.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/FileRead.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/XmlScan.h"
#include "lint/CatalogLint.h"
#include "play/ScriptSceneCallbacks.h"
#include "script/ScriptCommands.h"
#include "script/ScriptLimits.h"

namespace lf::lint {

std::string NormaliseLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {

// The letters of a word for comparing spellings: code points, with each Hangul syllable taken apart
// into its initial, medial and (if any) final jamo, so that "대샤" is one letter away from "대사" and
// two from "대기".
std::u32string SpellingLetters(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        std::size_t j = i + 1;
        for (int k = 0; k < extra && j < text.size(); ++k, ++j)
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        i = j;
        constexpr char32_t kFirstSyllable = 0xAC00, kLastSyllable = 0xD7A3;
        if (cp < kFirstSyllable || cp > kLastSyllable) {
            out.push_back(cp);
            continue;
        }
        const char32_t index = cp - kFirstSyllable;
        out.push_back(0x1100 + index / 588);                      // initial consonant
        out.push_back(0x1161 + index % 588 / 28);                 // vowel
        if (index % 28 != 0) out.push_back(0x11A7 + index % 28);  // final consonant
    }
    return out;
}

// The edit distance of `a` and `b`, or `limit` when it is `limit` or more: the rows stop once every
// cell of one reaches it. `cells` counts the cells filled.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b, std::size_t limit,
                         std::size_t& cells) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        cells += b.size();
        if (least >= limit) return limit;
    }
    return std::min(row[b.size()], limit);
}

// Candidates taken apart into letters once, for many searches.
class SpellingIndex {
public:
    explicit SpellingIndex(const std::vector<std::string_view>& candidates) : words_(candidates) {
        for (std::string_view word : candidates) {
            letters_.push_back(SpellingLetters(word));
            longest_ = std::max(longest_, word.size());
        }
    }

    // NearestWord's answer. A search that would fill more than `budget` cells gives up with no answer
    // (rather than a worse one); `budget` then holds what is left.
    std::string_view Nearest(std::string_view word, std::size_t& budget) const {
        // A word far longer than every candidate is near none, and its distances would take long to measure.
        if (word.size() > 2 * longest_) return {};
        const std::u32string target = SpellingLetters(word);
        std::string_view best;
        std::size_t bestDistance = SIZE_MAX;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const std::u32string& letters = letters_[i];
            // The lengths alone differ by the best distance or more: no nearer.
            const std::size_t gap = letters.size() > target.size() ? letters.size() - target.size()
                                                                   : target.size() - letters.size();
            if (gap >= bestDistance) continue;
            std::size_t cells = 0;
            const std::size_t distance = EditDistance(target, letters, bestDistance, cells);
            if (cells > budget) {
                budget = 0;
                return {};
            }
            budget -= cells;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = words_[i];
            }
        }
        return best;
    }

private:
    std::vector<std::string_view> words_;
    std::vector<std::u32string> letters_;
    std::size_t longest_ = 0;
};

// How many edit-distance cells one reading of a file may spend on finding nearest names: far more than
// a story's typos need, and a fraction of a second, so that a file of thousands of distinct misspelt
// names is still read at once (its later findings then name no nearest).
constexpr std::size_t kNearestBudget = 50'000'000;

// Turns TinyXML's positions (a row, and a column counted in characters with tab stops of 4, byte-order
// marks taking none) into byte offsets, and offsets into lines and byte columns. The linter asks for
// positions in file order, so it walks each line once however many elements it holds.
class SourceMap {
public:
    explicit SourceMap(std::string_view text) : text_(text) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') starts_.push_back(i + 1);
        }
    }

    std::string_view Text() const { return text_; }

    bool HasRow(int row) const { return row >= 1 && static_cast<std::size_t>(row) <= starts_.size(); }

    // The offset of TinyXML's (row, column), both from 1; the start of the text for a row it lacks.
    std::size_t OffsetOf(int row, int column) {
        if (!HasRow(row)) return 0;
        const int target = std::max(column - 1, 0);
        if (row != row_ || target < column_) {
            row_ = row;
            column_ = 0;
            offset_ = starts_[static_cast<std::size_t>(row - 1)];
        }
        const std::size_t lineEnd = LineEnd(static_cast<std::size_t>(row - 1));
        auto zeroWidth = [&](std::size_t at) {
            return at + 2 < lineEnd && Byte(at) == 0xef &&
                   ((Byte(at + 1) == 0xbb && Byte(at + 2) == 0xbf) ||
                    (Byte(at + 1) == 0xbf && (Byte(at + 2) == 0xbe || Byte(at + 2) == 0xbf)));
        };
        while (offset_ < lineEnd && (column_ < target || zeroWidth(offset_))) {
            const unsigned char c = Byte(offset_);
            if (c == '\t') {
                column_ = (column_ / kTabSize + 1) * kTabSize;
                ++offset_;
            } else if (zeroWidth(offset_)) {
                offset_ += 3;
            } else {
                const std::size_t step = c >= 0xc2 && c <= 0xdf   ? 2
                                         : c >= 0xe0 && c <= 0xef ? 3
                                         : c >= 0xf0 && c <= 0xf4 ? 4
                                                                  : 1;
                offset_ = std::min(offset_ + step, lineEnd);
                ++column_;
            }
        }
        return offset_;
    }

    SourceRange RangeOf(std::size_t begin, std::size_t end) const {
        const auto [line, column] = LineAndColumn(begin);
        const auto [endLine, endColumn] = LineAndColumn(std::max(begin, end));
        return {line, column, endLine, endColumn};
    }

private:
    static constexpr int kTabSize = 4;  // TinyXML's default

    unsigned char Byte(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }

    std::size_t LineEnd(std::size_t index) const {
        return index + 1 < starts_.size() ? starts_[index + 1] - 1 : text_.size();
    }

    std::pair<int, int> LineAndColumn(std::size_t offset) const {
        offset = std::min(offset, text_.size());
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
        const std::size_t index = static_cast<std::size_t>(after - starts_.begin()) - 1;
        return {static_cast<int>(index + 1), static_cast<int>(offset - starts_[index] + 1)};
    }

    std::string_view text_;
    std::vector<std::size_t> starts_;  // offset of each line's first byte
    int row_ = 0;                      // where the last walk stopped
    int column_ = 0;
    std::size_t offset_ = 0;
};

const SpellingIndex& CommandWords() {
    static const SpellingIndex index = [] {
        std::vector<std::string_view> all;
        for (const ScriptCommandInfo& info : ScriptCommandTable()) all.push_back(info.word);
        return SpellingIndex(all);
    }();
    return index;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A number argument is sound when the whole text is the number; "12a" or "" read as something the
// author did not write.
bool ParsesWhole(const std::string& text, bool integer) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    if (integer) {
        long value = std::strtol(begin, &end, 10);
        if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    } else {
        std::strtod(begin, &end);
    }
    if (end == begin) return false;
    while (*end != '\0' && IsBlank(*end)) ++end;
    return *end == '\0';
}

std::string_view ArgKindName(ScriptArg kind) {
    switch (kind) {
        case ScriptArg::PictureFile:
            return "picture";
        case ScriptArg::SoundFile:
            return "sound";
        case ScriptArg::FontFile:
            return "font";
        default:
            return "file";
    }
}

using lf::Quote;

struct ScriptReference {
    std::string from;
    std::string to;
    std::string_view command;
    int line;
    SourceRange range;
};

// An event that bears on the dialogue window.
struct WindowStep {
    enum class Kind { Removed, Made, Call, Dialogue, None };  // None: what a script without either does
    Kind kind;
    int line;
    SourceRange range;   // the command word
    std::string target;  // the called script
};

class Linter {
public:
    explicit Linter(const LintInput& input) : input_(input) {}

    LintResult Run() {
        // Most files have no carriage return; they are parsed in place, without a copy.
        std::string text = NormaliseLineEnds(input_.text);
        const std::size_t size = text.size();
        lf::PadForXmlParser(text);  // before the map looks at the bytes: padding may move them
        SourceMap map(std::string_view(text.data(), size));
        map_ = &map;
        // The parser recurses per element: a file nested too deep is one that does not parse.
        if (std::optional<std::size_t> deep = lf::XmlTooDeepAt(text)) {
            const lf::XmlPosition at = lf::XmlPositionOf(text, *deep);
            Add(map.RangeOf(*deep, *deep + 1), Severity::Error,
                "XML does not parse (column " + std::to_string(at.column) + "): " + lf::kXmlTooDeepMessage +
                    "; the game loads no script from this file");
            return std::move(result_);
        }
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        const std::string_view xml = std::string_view(text).substr(0, size);
        if (document.Error()) {
            lf::XmlPosition at{document.ErrorRow(), document.ErrorCol()};
            std::string why = document.ErrorDesc();
            // Errors with no place of their own (an empty document) have a row of 0 and no range.
            SourceRange range;
            if (map.HasRow(at.line)) {
                const std::size_t offset = map.OffsetOf(at.line, at.column);
                range = map.RangeOf(offset, offset + 1);
            }
            // A NUL byte or a broken character reference is reported where it is, not at line 0.
            if (std::optional<lf::XmlBadCharacter> cause = lf::XmlErrorCause(xml, at)) {
                at = lf::XmlPositionOf(xml, cause->offset);
                why = std::move(cause->what);
                range = map.RangeOf(cause->offset, cause->offset + 1);
            }
            Add(at.line, range, Severity::Error,
                "XML does not parse (column " + std::to_string(at.column) + "): " + why +
                    "; the game loads no script from this file");
            return std::move(result_);
        }
        // References the parser takes but reads as no character: "&#0;" ends the text there.
        if (std::optional<lf::XmlBadCharacter> bad = lf::XmlBadCharacterAt(xml))
            Add(map.RangeOf(bad->offset, bad->offset + 1), Severity::Warning,
                bad->what + "; the game reads no character for it");
        const TiXmlElement* root = document.FirstChildElement("ELM");
        if (root == nullptr) {
            Add({1, 0, 0, 0}, Severity::Error, "no ELM element: the game loads no script from this file");
            return std::move(result_);
        }
        result_.parsed = true;
        for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
             element = element->NextSiblingElement()) {
            if (element->ValueStr() == "SCRIPT") {
                ReadScript(*element);
            } else {
                Ignored(*element, "ELM");
            }
        }
        CheckReferences();
        CheckReachable();
        CheckDialogueWindows();
        std::stable_sort(result_.findings.begin(), result_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return std::move(result_);
    }

private:
    // Reported at `line`: the line of the element's start tag, where the linter has always put it.
    void Add(int line, const SourceRange& range, Severity severity, std::string message,
             std::string_view suggestion = {}) {
        result_.findings.push_back({line, severity, std::move(message), range, std::string(suggestion)});
    }

    void Add(const SourceRange& range, Severity severity, std::string message,
             std::string_view suggestion = {}) {
        Add(range.line, range, severity, std::move(message), suggestion);
    }

    std::size_t Offset(const TiXmlBase& node) { return map_->OffsetOf(node.Row(), node.Column()); }

    // The start tag of an element.
    SourceRange TagRange(const TiXmlElement& element) {
        const std::size_t begin = Offset(element);
        const std::size_t end = lf::XmlMarkupEnd(map_->Text(), begin);
        return map_->RangeOf(begin, end == std::string_view::npos ? begin + 1 : end);
    }

    // A TXT's text as it stands in the file (trailing blanks left out), or its tag when it has none.
    SourceRange WordRange(const TiXmlElement& txt) {
        const TiXmlNode* child = txt.FirstChild();
        if (child == nullptr || child->ToText() == nullptr) return TagRange(txt);
        const std::string_view text = map_->Text();
        const std::size_t begin = Offset(*child);
        std::size_t end =
            text.compare(begin, 9, "<![CDATA[") == 0 ? lf::XmlMarkupEnd(text, begin) : text.find('<', begin);
        if (end == std::string_view::npos) end = text.size();
        while (end > begin && IsBlank(text[end - 1])) --end;
        return map_->RangeOf(begin, end);
    }

    // The value of the NAME attribute, between its quotes.
    SourceRange NameRange(const TiXmlElement& script) {
        for (const TiXmlAttribute* attribute = script.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            if (attribute->NameTStr() != "NAME") continue;
            const std::string_view text = map_->Text();
            const std::size_t quote = text.find_first_of("\"'", Offset(*attribute));
            if (quote == std::string_view::npos) break;
            const std::size_t close = text.find(text[quote], quote + 1);
            return map_->RangeOf(quote + 1, close == std::string_view::npos ? quote + 1 : close);
        }
        return TagRange(script);
    }

    void Ignored(const TiXmlElement& element, std::string_view parent) {
        Add(TagRange(element), Severity::Warning,
            "element <" + element.ValueStr() + "> in <" + std::string(parent) + "> is not read");
    }

    void ReadScript(const TiXmlElement& element) {
        const char* nameAttribute = element.Attribute("NAME");
        std::string name = nameAttribute != nullptr ? nameAttribute : "";
        // The tag before its attribute: the map walks on through a line, never back.
        const std::size_t begin = Offset(element);
        const SourceRange nameRange = NameRange(element);
        OutlineScript* outline = nullptr;
        if (input_.outline) {
            outline = &result_.outline.emplace_back();
            outline->name = name;
            outline->nameRange = nameRange;
            const std::size_t end = lf::XmlNodeEnd(map_->Text(), begin);
            outline->element =
                map_->RangeOf(begin, end == std::string_view::npos ? map_->Text().size() : end);
        }
        if (nameAttribute == nullptr) Add(element.Row(), nameRange, Severity::Warning, "SCRIPT without NAME");
        auto [it, inserted] = scripts_.try_emplace(name, element.Row(), nameRange);
        if (!inserted) {
            if (outline != nullptr) outline->kept = false;
            Add(element.Row(), nameRange, Severity::Warning,
                "duplicate SCRIPT name " + Quote(name) + " (first at line " +
                    std::to_string(it->second.first) + "): this one is dropped");
            return;
        }
        result_.scripts.push_back(name);
        scriptSteps_ = &windowSteps_[name];
        for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            if (child->ValueStr() == "EVT") {
                ReadEvent(name, *child);
                if (outline != nullptr) {
                    OutlineEvent& event = outline->events.emplace_back();
                    event.tag = eventTag_;
                    for (std::size_t i = 0; i < words_.size(); ++i)
                        event.words.push_back(
                            {std::move(words_[i]), ranges_[i]});  // checked: the next event refills them
                }
            } else {
                Ignored(*child, "SCRIPT");
            }
        }
    }

    void ReadEvent(const std::string& script, const TiXmlElement& event) {
        words_.clear();
        ranges_.clear();
        lines_.clear();
        eventTag_ = TagRange(event);
        for (const TiXmlElement* child = event.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            if (child->ValueStr() != "TXT") {
                Ignored(*child, "EVT");
                continue;
            }
            const char* text = child->GetText();
            words_.emplace_back(text != nullptr ? text : "");
            ranges_.push_back(WordRange(*child));
            lines_.push_back(child->Row());
        }
        if (words_.empty()) {
            Add(eventTag_, Severity::Warning, "empty EVT: it has no TXT, nothing runs");
            return;
        }
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if (words_[i].empty())
                Add(lines_[i], ranges_[i], Severity::Warning,
                    i == 0 ? std::string("empty TXT as command word: the event does nothing")
                           : "empty TXT (argument " + std::to_string(i) + ")");
        }
        if (words_[0].empty()) return;
        const ScriptCommandInfo* info = FindScriptCommand(words_[0]);
        if (info == nullptr) {
            const std::string_view nearest = Nearest(words_[0]);
            Add(lines_[0], ranges_[0], Severity::Error,
                "unknown command word " + Quote(words_[0]) +
                    (nearest.empty() ? std::string() : " (nearest: " + Quote(nearest) + ")") +
                    "; the event is skipped",
                nearest);
            return;
        }
        std::size_t given = words_.size() - 1;
        if (given < info->argCount) {
            Add(eventTag_, Severity::Error,
                Quote(info->word) + " reads " + std::to_string(info->argCount) +
                    " arguments, this event has " + std::to_string(given));
        } else if (given > info->argCount && !info->trailingWords) {
            Add(lines_[info->argCount + 1], ranges_[info->argCount + 1], Severity::Warning,
                Quote(info->word) + " reads " + std::to_string(info->argCount) + " arguments; " +
                    std::to_string(given - info->argCount) + " more are ignored");
        }
        std::span<const ScriptArg> kinds = info->Args();
        for (std::size_t i = 0; i < kinds.size() && i < given; ++i)
            CheckArgument(script, *info, kinds[i], words_[i + 1], lines_[i + 1], ranges_[i + 1], i + 1);
        CheckShakeCount(*info);
        NoteWindowStep(*info);
        NoteItems(*info);
        CheckSavedText(*info);
    }

    // What an event does to the dialogue window, for the check after all scripts are read.
    void NoteWindowStep(const ScriptCommandInfo& info) {
        using Kind = WindowStep::Kind;
        std::vector<WindowStep>& steps = *scriptSteps_;
        switch (info.command) {
            case ScriptCommand::ALLDCG:
                steps.push_back({Kind::Removed, lines_[0], ranges_[0], {}});
                break;
            case ScriptCommand::WindowSkin:
                steps.push_back({Kind::Made, lines_[0], ranges_[0], {}});
                break;
            case ScriptCommand::Lines:
            case ScriptCommand::LinesContinue:
                steps.push_back({Kind::Dialogue, lines_[0], ranges_[0], {}});
                break;
            // The calls that run another script at once, before the rest of this one.
            case ScriptCommand::CallScript:
            case ScriptCommand::ScriptClean:
            case ScriptCommand::Condition:
            case ScriptCommand::ConditionElse:
            case ScriptCommand::Language: {
                std::span<const ScriptArg> kinds = info.Args();
                for (std::size_t i = 0; i < kinds.size() && i + 1 < words_.size(); ++i) {
                    if (kinds[i] == ScriptArg::ScriptName)
                        steps.push_back({Kind::Call, lines_[0], ranges_[0], words_[i + 1]});
                }
                break;
            }
            default:
                break;
        }
    }

    // What running `script` leaves the window as: its last step that removes or makes it, a call's
    // included (a condition's script counts as called, so that a branch that sets the window up is
    // trusted).
    WindowStep::Kind WindowEffect(const std::string& script, std::set<std::string>& open) {
        using Kind = WindowStep::Kind;
        auto known = windowEffects_.find(script);
        if (known != windowEffects_.end()) return known->second;
        if (!open.insert(script).second) return Kind::None;  // a loop: no effect of its own
        Kind effect = Kind::None;
        for (const WindowStep& step : windowSteps_[script]) {
            if (step.kind == Kind::Removed || step.kind == Kind::Made) effect = step.kind;
            if (step.kind == Kind::Call) {
                const Kind called = WindowEffect(step.target, open);
                if (called != Kind::None) effect = called;
            }
        }
        open.erase(script);
        return windowEffects_[script] = effect;
    }

    // "ALLDCG" removes every node, the dialogue window too; only "대사창스킨" makes the window again
    // ("대사창보이기" fades the one there is). Dialogue in between shows without its window.
    void CheckDialogueWindows() {
        using Kind = WindowStep::Kind;
        const auto word = [](ScriptCommand command) {
            return Quote(ScriptCommandTable()[std::size_t(command)].word);
        };
        for (const std::string& script : result_.scripts) {
            int removedAt = 0;
            for (const WindowStep& step : windowSteps_[script]) {
                Kind kind = step.kind;
                if (kind == Kind::Call) {
                    std::set<std::string> open = {script};
                    kind = WindowEffect(step.target, open);
                    if (kind == Kind::None) continue;
                }
                if (kind == Kind::Removed) {
                    removedAt = step.line;
                } else if (kind == Kind::Made) {
                    removedAt = 0;
                } else if (removedAt > 0) {
                    Add(step.line, step.range, Severity::Warning,
                        "dialogue after " + word(ScriptCommand::ALLDCG) + " (line " +
                            std::to_string(removedAt) +
                            "), which removed the dialogue window: it shows without one until " +
                            word(ScriptCommand::WindowSkin) + " makes the window again");
                    removedAt = 0;
                }
            }
        }
    }

    // The items the event names, for the item catalog's check.
    void NoteItems(const ScriptCommandInfo& info) {
        if (info.command == ScriptCommand::CallFunction && words_.size() > 1) {
            for (const CallbackItem& gift : kCallbackItems) {
                if (gift.callback == words_[1]) result_.items.insert(gift.item);
            }
        }
        std::span<const ScriptArg> kinds = info.Args();
        for (std::size_t i = 0; i < kinds.size() && i + 1 < words_.size(); ++i) {
            if (kinds[i] != ScriptArg::VariableName) continue;
            const std::string& name = words_[i + 1];
            constexpr std::string_view kItem = "item_";
            if (name.starts_with(kItem) && name.size() > kItem.size() &&
                name.find_first_not_of("0123456789", kItem.size()) == std::string::npos)
                result_.items.insert(ScriptToInt(name.substr(kItem.size())));
            // The number follows the name, or the operator after it in a condition.
            const std::size_t value =
                i + 2 +
                (info.command == ScriptCommand::Condition || info.command == ScriptCommand::ConditionElse);
            if ((name == "gettingItem" || name == "selectedItem") && value < words_.size() &&
                info.command != ScriptCommand::Arithmetic)
                result_.items.insert(ScriptToInt(words_[value]));
        }
    }

    // What a save holds of the script's state (script/ScriptLimits.h): the game refuses to store a
    // longer variable name or bookmark, and any new variable once the variables would pass what the
    // variable file holds.
    void CheckSavedText(const ScriptCommandInfo& info) {
        if (words_.size() < 2) return;
        const std::string& text = words_[1];
        if (info.command == ScriptCommand::BookMark && text.size() >= kBookmarkLimit) {
            Add(lines_[1], ranges_[1], Severity::Error,
                "bookmark of " + std::to_string(text.size()) +
                    " bytes: a save holds bookmarks shorter than " + std::to_string(kBookmarkLimit) +
                    " bytes, so the game does not store it");
        }
        if (info.command != ScriptCommand::Variable && info.command != ScriptCommand::GlobalVariable) return;
        if (text.size() >= kVariableNameLimit) {
            Add(lines_[1], ranges_[1], Severity::Error,
                "variable name of " + std::to_string(text.size()) + " bytes (" + Quote(text, 40) +
                    "): a save holds names shorter than " + std::to_string(kVariableNameLimit) +
                    " bytes, so the game does not store it");
            return;
        }
        if (!storedVariables_.insert(text).second) return;
        savedVariableBytes_ += SavedVariableBytes(text.size());
        if (savedVariableBytes_ > kVariableFileLimit && !variablesOverflowReported_) {
            variablesOverflowReported_ = true;
            Add(lines_[1], ranges_[1], Severity::Error,
                "the script's variables reach " + std::to_string(savedVariableBytes_) +
                    " bytes here, more than the " + std::to_string(kVariableFileLimit) +
                    " bytes a save holds: the game stores no new variable from here on");
        }
    }

    // The game runs a shake of any count, but thousands of shakes in a few seconds are each shorter than
    // a frame and show as noise: such a count is a slip ("-2147483649" reads as 2147483647).
    void CheckShakeCount(const ScriptCommandInfo& info) {
        constexpr std::int32_t kReasonableShakes = 1000;
        const std::size_t index = info.command == ScriptCommand::ShakeScreen    ? 2
                                  : info.command == ScriptCommand::ShakePicture ? 3
                                                                                : 0;
        if (index == 0 || index >= words_.size()) return;
        const std::int32_t count = ScriptToInt(words_[index]);
        if (count > kReasonableShakes)
            Add(lines_[index], ranges_[index], Severity::Warning,
                Quote(info.word) + " argument " + std::to_string(index) + ": " + std::to_string(count) +
                    " shakes is beyond reason (more than " + std::to_string(kReasonableShakes) + ")");
    }

    void CheckArgument(const std::string& script, const ScriptCommandInfo& info, ScriptArg kind,
                       const std::string& word, int line, const SourceRange& range, std::size_t index) {
        std::string where = Quote(info.word) + " argument " + std::to_string(index);
        switch (kind) {
            case ScriptArg::Integer:
            case ScriptArg::Real:
                if (!ParsesWhole(word, kind == ScriptArg::Integer)) {
                    char reads[32];
                    if (kind == ScriptArg::Integer) {
                        std::snprintf(reads, sizeof reads, "%d", static_cast<int>(ScriptToInt(word)));
                    } else {
                        std::snprintf(reads, sizeof reads, "%g", static_cast<double>(ScriptToFloat(word)));
                    }
                    Add(line, range, Severity::Error,
                        where + ": " + Quote(word) + " is not " +
                            (kind == ScriptArg::Integer ? "an integer" : "a number") + " (reads as " +
                            std::string(reads) + ")");
                }
                break;
            case ScriptArg::Flag:
                if (word.size() != 1)
                    Add(line, range, Severity::Warning,
                        where + ": flag " + Quote(word) + " is not one letter, so it counts as not set");
                break;
            case ScriptArg::ScriptName:
                // A bookmark names where a saved game resumes, not a script that is queued.
                if (info.command != ScriptCommand::BookMark)
                    references_.push_back({script, word, info.word, line, range});
                break;
            case ScriptArg::PictureFile:
            case ScriptArg::SoundFile:
            case ScriptArg::FontFile:
                if (!word.empty() && input_.resourceExists && !FileExists(word))
                    Add(line, range, Severity::Error,
                        where + ": " + std::string(ArgKindName(kind)) + " file " + Quote(word) +
                            " is in none of the resource roots");
                break;
            case ScriptArg::CallbackName:
                if (!IsScriptSceneCallback(word))
                    Add(line, range, Severity::Error,
                        "the play scene registers no callback " + Quote(word) +
                            ": the script continues at once");
                break;
            default:
                break;
        }
    }

    bool FileExists(const std::string& name) {
        auto it = files_.find(name);
        if (it == files_.end()) it = files_.emplace(name, input_.resourceExists(name)).first;
        return it->second;
    }

    std::string_view Nearest(const std::string& word) {
        auto it = nearest_.find(word);
        if (it == nearest_.end())
            it = nearest_.emplace(word, CommandWords().Nearest(word, nearestBudget_)).first;
        return it->second;
    }

    void CheckReferences() {
        const SpellingIndex scriptNames({result_.scripts.begin(), result_.scripts.end()});
        std::set<std::tuple<std::string, std::string, std::string_view>> seen;
        for (const ScriptReference& reference : references_) {
            bool exists = scripts_.contains(reference.to);
            if (!exists) {
                std::string_view nearest = scriptNames.Nearest(reference.to, nearestBudget_);
                Add(reference.line, reference.range, Severity::Error,
                    Quote(reference.command) + " names script " + Quote(reference.to) +
                        ", which no SCRIPT has" +
                        (nearest.empty() ? std::string() : " (nearest: " + Quote(nearest) + ")"),
                    nearest);
            }
            if (seen.emplace(reference.from, reference.to, reference.command).second)
                result_.edges.push_back(
                    {reference.from, reference.to, std::string(reference.command), exists});
        }
    }

    void CheckReachable() {
        std::unordered_map<std::string, std::vector<const std::string*>> calls;
        for (const ScriptEdge& edge : result_.edges) {
            if (edge.toExists) calls[edge.from].push_back(&edge.to);
        }
        std::set<std::string> reached;
        std::deque<std::string> pending;
        auto reach = [&](const std::string& name) {
            if (scripts_.contains(name) && reached.insert(name).second) pending.push_back(name);
        };
        reach("Game_First");
        for (const std::string& start : input_.startScripts) reach(start);
        while (!pending.empty()) {
            std::string name = std::move(pending.front());
            pending.pop_front();
            for (const std::string* to : calls[name]) reach(*to);
        }
        for (const std::string& name : result_.scripts) {
            if (!reached.contains(name))
                Add(scripts_[name].first, scripts_[name].second, Severity::Warning,
                    "script " + Quote(name) +
                        " is reachable from no starting point (\"Game_First\" or a scene of the scene "
                        "catalog)");
        }
    }

    const LintInput& input_;
    SourceMap* map_ = nullptr;  // of the text being read
    LintResult result_;
    std::unordered_map<std::string, std::pair<int, SourceRange>> scripts_;  // kept name -> tag line, NAME
    std::vector<ScriptReference> references_;
    std::unordered_map<std::string, bool> files_;
    std::unordered_map<std::string, std::string_view> nearest_;
    std::unordered_map<std::string, std::vector<WindowStep>> windowSteps_;  // kept script -> its steps
    std::unordered_map<std::string, WindowStep::Kind> windowEffects_;
    std::vector<WindowStep>* scriptSteps_ = nullptr;  // the steps of the script being read
    std::size_t nearestBudget_ = kNearestBudget;
    std::vector<std::string> words_;   // the event being read, reused to spare allocations
    std::vector<SourceRange> ranges_;  // of each word
    std::vector<int> lines_;           // of each word's TXT tag
    SourceRange eventTag_;
    std::set<std::string> storedVariables_;  // every name "변수" and "글로벌변수" store
    std::uint64_t savedVariableBytes_ = kVariableFileHeaderBytes;  // what they take in a save
    bool variablesOverflowReported_ = false;
};

}  // namespace

std::string DotQuote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

std::string_view NearestWord(std::string_view word, const std::vector<std::string_view>& candidates) {
    std::size_t unbounded = SIZE_MAX;
    return SpellingIndex(candidates).Nearest(word, unbounded);
}

bool LintResult::hasError() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

LintResult LintScript(const LintInput& input) {
    return Linter(input).Run();
}

void UseResourceRoots(LintInput& input, std::vector<std::filesystem::path> roots) {
    namespace fs = std::filesystem;
    input.startScripts.clear();
    for (const fs::path& root : roots) {
        if (std::optional<std::string> catalog = lf::ReadWholeFile((root / "SceneInfo.xml").string())) {
            input.startScripts = SceneCatalogNames(*catalog);
            break;
        }
    }
    input.resourceExists = [roots = std::move(roots)](const std::string& name) {
        std::error_code error;
        for (const fs::path& root : roots) {
            if (fs::is_regular_file(root / name, error)) return true;
        }
        // As in the game, the system's NanumGothic stands in for the default font's name.
        return name == lf::LabelTTF::kDefaultFontName &&
               fs::is_regular_file(lf::LabelTTF::kSystemFontPath, error);
    };
}

std::vector<std::filesystem::path> DefaultResourceRoots(const std::filesystem::path& scriptFile) {
    const std::filesystem::path folder = scriptFile.parent_path();
    std::vector<std::filesystem::path> roots = {folder.empty() ? std::filesystem::path(".") : folder};
    for (const std::string& root : lf::FileUtils::bundledResourceRoots()) roots.emplace_back(root);
    return roots;
}

std::string FormatFinding(std::string_view fileName, const Finding& finding) {
    return std::string(fileName) + ":" + std::to_string(finding.line) +
           (finding.severity == Severity::Error ? ": error: " : ": warning: ") + finding.message;
}

std::string CallGraphDot(const LintResult& result) {
    std::string out = "digraph scripts {\n    node [shape=box];\n";
    for (const std::string& name : result.scripts) out += "    " + DotQuote(name) + ";\n";
    std::set<std::string> missing;
    for (const ScriptEdge& edge : result.edges) {
        out +=
            "    " + DotQuote(edge.from) + " -> " + DotQuote(edge.to) + " [label=" + DotQuote(edge.command);
        out += edge.toExists ? "];\n" : ", style=dashed, color=red];\n";
        if (!edge.toExists) missing.insert(edge.to);
    }
    for (const std::string& name : missing) out += "    " + DotQuote(name) + " [color=red, style=dashed];\n";
    return out + "}\n";
}

}  // namespace lf::lint
