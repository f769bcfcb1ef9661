// The index of one open story. Offsets come from the linter's lines and byte columns, so every place
// the server reports is where the linter read the word; UTF-16 counting happens only at the edge.
#include "tools/lsp/StoryDocument.h"

#include <algorithm>

#include "engine/core/XmlScan.h"

namespace lf::lsp {
namespace {

// A continuation byte (0x80 to 0xbf) gets length 1, so a walk that adds this length moves on
// whatever byte it stands on.
std::size_t Utf8Length(unsigned char lead) {
    return lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the markup at `at` (a '<') is a start tag of `name`, as TinyXML would read it.
bool IsStartTag(std::string_view text, std::size_t at, std::string_view name) {
    // The name must be followed by '>', '/' or a blank: for TXT, a longer name such as <TXTA> does
    // not match, nor does a tag that the text breaks off right after its name.
    if (text.compare(at + 1, name.size(), name) != 0) return false;
    const std::size_t after = at + 1 + name.size();
    return after < text.size() && (text[after] == '>' || text[after] == '/' || IsBlank(text[after]));
}

}  // namespace

LineIndex::LineIndex(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF is passed as one break: "a\r\nb" gives the starts 0 and 3, not an extra line
        // between the two bytes.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\n' || text[i] == '\r') starts_.push_back(i + 1);
    }
}

std::size_t LineIndex::LineEnd(std::size_t index) const {
    if (index + 1 >= starts_.size()) return text_.size();
    std::size_t end = starts_[index + 1] - 1;
    if (end > starts_[index] && text_[end] == '\n' && text_[end - 1] == '\r') --end;
    return end;
}

std::size_t LineIndex::OffsetOf(Position position) const {
    if (position.line < 0) return 0;
    if (static_cast<std::size_t>(position.line) >= starts_.size()) return text_.size();
    const std::size_t line = static_cast<std::size_t>(position.line);
    const std::size_t end = LineEnd(line);
    std::size_t offset = starts_[line];
    // Steps over whole characters while counting UTF-16 units. A 4-byte character takes two, so a
    // position between its halves lands behind it: after one "a", characters 2 and 3 both give
    // offset 5. A negative character leaves the line's start.
    for (int units = 0; offset < end && units < position.character;) {
        const std::size_t length = Utf8Length(static_cast<unsigned char>(text_[offset]));
        units += length == 4 ? 2 : 1;
        offset = std::min(offset + length, end);
    }
    return offset;
}

std::size_t LineIndex::OffsetOf(int line, int column) const {
    if (line < 1) return 0;
    if (static_cast<std::size_t>(line) > starts_.size()) return text_.size();
    const std::size_t index = static_cast<std::size_t>(line - 1);
    // Columns are bytes here, so no walk is needed. Column 0 gives the line's start, and a column
    // past the line stops before its break.
    return std::min(starts_[index] + static_cast<std::size_t>(std::max(column - 1, 0)), LineEnd(index));
}

// Though const, this moves the shared walk_, so calls on one index must not run at the same time.
// With the walk at byte 1000 of a line that starts at 0, offset 900 is reached by 100 bytes back,
// while 300 begins again at the line's start.
Position LineIndex::PositionOf(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    // starts_ begins with 0, so `after` is past begin() and the subtraction cannot wrap.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(after - starts_.begin()) - 1;
    const std::size_t end = std::min(offset, LineEnd(line));
    // A place on the line of the last one is walked to from there, forward or back, when that is nearer
    // than the line's start: a story written on one long line is not walked again for each finding.
    if (line != walk_.line || (end < walk_.offset && end - starts_[line] < walk_.offset - end))
        walk_ = {line, starts_[line], 0};
    // A character counts once its first byte is before the offset (the text is well-formed UTF-8).
    while (walk_.offset < end) {
        const std::size_t length = Utf8Length(static_cast<unsigned char>(text_[walk_.offset]));
        walk_.units += length == 4 ? 2 : 1;
        walk_.offset = std::min(walk_.offset + length, text_.size());
    }
    while (walk_.offset > end) {
        // Continuation bytes are passed uncounted; the lead byte gives back the units its
        // character had added.
        const unsigned char c = static_cast<unsigned char>(text_[--walk_.offset]);
        if ((c & 0xc0) != 0x80) walk_.units -= Utf8Length(c) == 4 ? 2 : 1;
    }
    return {static_cast<int>(line), walk_.units};
}

Range LineIndex::RangeOf(const lint::SourceRange& range) const {
    const std::size_t begin = OffsetOf(range.line, range.column);
    if (range.column == 0) {
        // Only the line is known: the whole line, without its leading blanks.
        const std::size_t index = static_cast<std::size_t>(std::clamp(range.line, 1, LineCount()) - 1);
        std::size_t start = starts_[index];
        const std::size_t end = LineEnd(index);
        while (start < end && IsBlank(text_[start])) ++start;
        return RangeOf(start, end);
    }
    // An end that falls before the start is raised to it, which gives an empty range rather than a
    // reversed one.
    return RangeOf(begin, std::max(begin, OffsetOf(range.endLine, range.endColumn)));
}

// The members' declaration order matters: lines_ views text_, not the moved-from parameter, so
// text_ has to be built first. The maps and words then point into lint_.outline, which must stay
// unchanged for the document's life.
StoryDocument::StoryDocument(std::string uri, std::string text, lint::LintInput lint,
                             std::shared_ptr<const StoryNames> lastNames)
    : uri_(std::move(uri)), text_(std::move(text)), lines_(text_) {
    lint.text = text_;
    lint.outline = true;
    lint_ = lint::LintScript(lint);
    auto names = std::make_shared<StoryNames>();
    for (const lint::OutlineScript& script : lint_.outline) {
        if (!script.kept) continue;
        // emplace keeps the first entry, so of two kept scripts with one name the earlier is
        // found, here and in the names.
        scripts_.emplace(script.name, &script);
        names->scripts.emplace(script.name, script.nameRange.line);
        for (const lint::OutlineEvent& event : script.events) {
            for (std::size_t i = 0; i < event.words.size(); ++i) {
                const lint::OutlineWord& word = event.words[i];
                words_.push_back({Offset(word.range), EndOffset(word.range), &script, &event, i});
                if (i == 0) continue;
                const WordMeaning meaning = MeaningOf(event.words[0].text, i);
                if (!meaning.argument) continue;
                switch (meaning.kind) {
                    case ScriptArg::ScriptName:
                        // An index, not a pointer, since words_ still grows and may move its
                        // elements.
                        callers_[word.text].push_back(words_.size() - 1);
                        break;
                    case ScriptArg::VariableName:
                        // Only the commands that set a variable add its name; a name that other
                        // commands merely mention is not collected.
                        if (meaning.command->command == ScriptCommand::Variable ||
                            meaning.command->command == ScriptCommand::GlobalVariable)
                            names->variables.insert(word.text);
                        break;
                    case ScriptArg::NodeName:
                        names->nodes.insert(word.text);
                        break;
                    case ScriptArg::AnimationName:
                        if (meaning.command->command == ScriptCommand::AnimationCreate)
                            names->animations.insert(word.text);
                        break;
                    default:
                        break;
                }
            }
            // The command stores its own name as a variable.
            if (!event.words.empty() && event.words[0].text == "해피엔딩")
                names->variables.insert("해피엔딩");
        }
    }
    // A text that does not parse has no scripts: completion goes on with the names of the last one that did.
    names_ = !lint_.parsed && lastNames ? std::move(lastNames) : std::move(names);
}

// Takes the last word that begins at or before the offset, which needs words_ sorted by begin. A
// word at 10 to 14 answers for 10 through 14; where one word ends as the next begins, the later
// one wins.
const WordAt* StoryDocument::WordAtOffset(std::size_t offset) const {
    auto after = std::upper_bound(words_.begin(), words_.end(), offset,
                                  [](std::size_t at, const WordAt& word) { return at < word.begin; });
    if (after == words_.begin()) return nullptr;
    const WordAt& word = *(after - 1);
    return offset <= word.end ? &word : nullptr;
}

const lint::OutlineScript* StoryDocument::ScriptNameAt(std::size_t offset) const {
    for (const lint::OutlineScript& script : lint_.outline) {
        if (script.kept && Offset(script.nameRange) <= offset && offset <= EndOffset(script.nameRange))
            return &script;
    }
    return nullptr;
}

const lint::OutlineScript* StoryDocument::Script(const std::string& name) const {
    auto it = scripts_.find(name);
    return it == scripts_.end() ? nullptr : it->second;
}

// The pointers live as long as the document. A name that no script defines can still have callers.
std::vector<const WordAt*> StoryDocument::Callers(const std::string& script) const {
    std::vector<const WordAt*> out;
    auto it = callers_.find(script);
    if (it == callers_.end()) return out;
    for (std::size_t index : it->second) out.push_back(&words_[index]);
    return out;
}

// Argument i reads args[i - 1]: with argCount 2, indices 1 and 2 have a kind, while 3 keeps the
// command but leaves `argument` false.
WordMeaning MeaningOf(std::string_view commandWord, std::size_t index) {
    WordMeaning meaning;
    meaning.command = FindScriptCommand(commandWord);
    if (meaning.command == nullptr || index == 0 || index > meaning.command->argCount) return meaning;
    meaning.argument = true;
    meaning.kind = meaning.command->args[index - 1];
    return meaning;
}

// Works backward from the cursor to its TXT and EVT, then forward from the EVT to count the words
// before. In <EVT><TXT>변수<TXT>a with the cursor at the end, index is 1 and commandWord "변수",
// though neither TXT is closed.
bool ReadTypingContext(std::string_view text, std::size_t cursor, TypingContext& context) {
    cursor = std::min(cursor, text.size());
    if (cursor == 0) return false;
    // The nearest '<' before the cursor must open the TXT itself; after a </TXT> it is that end
    // tag, and the answer is false.
    const std::size_t open = text.rfind('<', cursor - 1);
    if (open == std::string_view::npos || !IsStartTag(text, open, "TXT")) return false;
    const std::size_t tagEnd = lf::XmlMarkupEnd(text, open);
    // A cursor still within the tag is refused. XmlMarkupEnd's result is used as the offset just
    // past '>', so the byte two before it is '/' in <TXT/>.
    if (tagEnd == std::string_view::npos || tagEnd > cursor || text[tagEnd - 2] == '/') return false;
    // The event around it: the nearest EVT start tag before, with no end of an event in between.
    std::size_t event = open;
    do {
        event = event == 0 ? std::string_view::npos : text.rfind("<EVT", event - 1);
    } while (event != std::string_view::npos && !IsStartTag(text, event, "EVT"));
    if (event == std::string_view::npos) return false;
    // A false returned above leaves the caller's context untouched; one returned below has already
    // cleared it.
    context = {};
    std::size_t p = lf::XmlMarkupEnd(text, event);
    if (p == std::string_view::npos || text[p - 2] == '/') return false;
    while (p < open) {
        const std::size_t next = text.find('<', p);
        if (next >= open) break;
        if (text.compare(next, 2, "</") == 0 &&
            (text.compare(next, 5, "</EVT") == 0 || text.compare(next, 8, "</SCRIPT") == 0)) {
            return false;
        }
        const std::size_t end = lf::XmlMarkupEnd(text, next);
        // Markup that does not end before the cursor's TXT stops the count, keeping the words
        // found so far.
        if (end == std::string_view::npos || end > open) break;
        if (IsStartTag(text, next, "TXT")) {
            if (context.index == 0 && text[end - 2] != '/') {  // <TXT/> is an empty word
                // The word ends at the next '<' or at the cursor's TXT, so an unclosed first word
                // is still read.
                std::string_view word = text.substr(end, std::min(text.find('<', end), open) - end);
                while (!word.empty() && IsBlank(word.front())) word.remove_prefix(1);
                while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
                context.commandWord = std::string(word);
            }
            ++context.index;
        }
        p = end;
    }
    // Stops at the cursor, so wordBegin never passes it even when only blanks have been typed.
    context.wordBegin = tagEnd;
    while (context.wordBegin < cursor && IsBlank(text[context.wordBegin])) ++context.wordBegin;
    return true;
}

}  // namespace lf::lsp
