// One open story as the server knows it: its text, its lines, and what the linter read from it (the
// findings, the scripts with their events and places), indexed for the questions an editor asks: the
// word under the cursor, where a script is defined, which events name it, what names the file uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lint/ScriptLint.h"
#include "script/ScriptCommands.h"

namespace lf::lsp {

// A place as the protocol counts it: lines from 0, characters in UTF-16 code units.
struct Position {
    int line = 0;
    int character = 0;
};

struct Range {
    Position start;
    Position end;
};

// The lines of a text, line ends counted as the linter counts them (LF, CR LF and a lone CR), and the
// conversions between byte offsets, the linter's lines and byte columns, and the protocol's positions.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);

    // The byte offset of a protocol position; a character past the line's end is its end.
    std::size_t OffsetOf(Position position) const;
    // The byte offset of the linter's line and byte column (both from 1).
    std::size_t OffsetOf(int line, int column) const;
    Position PositionOf(std::size_t offset) const;
    Range RangeOf(std::size_t begin, std::size_t end) const { return {PositionOf(begin), PositionOf(end)}; }
    Range RangeOf(const lint::SourceRange& range) const;
    int LineCount() const { return static_cast<int>(starts_.size()); }

private:
    std::size_t LineEnd(std::size_t index) const;  // before its line break

    std::string_view text_;
    std::vector<std::size_t> starts_;
    // Where the last conversion to a position stopped: its line, byte offset and UTF-16 units so far.
    struct Walk {
        std::size_t line = SIZE_MAX;
        std::size_t offset = 0;
        int units = 0;
    };
    mutable Walk walk_;
};

// One word of an event of a kept script, by byte offsets into the text.
struct WordAt {
    std::size_t begin = 0;
    std::size_t end = 0;
    const lint::OutlineScript* script = nullptr;
    const lint::OutlineEvent* event = nullptr;
    std::size_t index = 0;  // 0: the command word; i: argument i
};

// The names a story uses, for completion: kept even while the text does not parse.
struct StoryNames {
    std::map<std::string, int> scripts;  // kept script name -> line (from 1) of its NAME
    std::set<std::string> variables;     // set by "변수", "글로벌변수", "해피엔딩"
    std::set<std::string> nodes;         // given to pictures, buttons and labels
    std::set<std::string> animations;    // made by "애니메이션생성"
};

class StoryDocument {
public:
    // `lint` is filled in but for `text` and `outline`, which the document sets.
    StoryDocument(std::string uri, std::string text, lint::LintInput lint,
                  std::shared_ptr<const StoryNames> lastNames);
    // The lines and words point into the document's own text and outline.
    StoryDocument(const StoryDocument&) = delete;
    StoryDocument& operator=(const StoryDocument&) = delete;

    const std::string& Uri() const { return uri_; }
    const std::string& Text() const { return text_; }
    const LineIndex& Lines() const { return lines_; }
    const lint::LintResult& Lint() const { return lint_; }
    // This text's names when it parses, else those of the last text that did.
    const std::shared_ptr<const StoryNames>& Names() const { return names_; }

    // The word whose range holds `offset` (its end included, where a cursor stands after typing it).
    const WordAt* WordAtOffset(std::size_t offset) const;
    // The kept script whose NAME value holds `offset`.
    const lint::OutlineScript* ScriptNameAt(std::size_t offset) const;
    const lint::OutlineScript* Script(const std::string& name) const;
    // Every word that names `script` where a script name is read, in file order.
    std::vector<const WordAt*> Callers(const std::string& script) const;

    std::size_t Offset(const lint::SourceRange& range) const {
        return lines_.OffsetOf(range.line, range.column);
    }
    std::size_t EndOffset(const lint::SourceRange& range) const {
        return lines_.OffsetOf(range.endLine, range.endColumn);
    }

private:
    std::string uri_;
    std::string text_;
    LineIndex lines_;
    lint::LintResult lint_;
    std::vector<WordAt> words_;  // in file order
    std::unordered_map<std::string, const lint::OutlineScript*> scripts_;
    std::unordered_map<std::string, std::vector<std::size_t>> callers_;  // script -> indices into words_
    std::shared_ptr<const StoryNames> names_;
};

// What a word of an event means: its command's row and, for an argument, its kind. Null `command`
// for an unknown word; `argument` false for the command word and for words the command takes as text.
struct WordMeaning {
    const ScriptCommandInfo* command = nullptr;
    bool argument = false;
    ScriptArg kind = ScriptArg::Text;
};
WordMeaning MeaningOf(std::string_view commandWord, std::size_t index);

// Where a cursor stands while an author types a word, read from the text itself so that it works while
// the document does not parse (an unclosed TXT or EVT): inside the text of a TXT of an EVT.
struct TypingContext {
    std::size_t wordBegin = 0;  // where the TXT's text starts (after leading blanks)
    std::size_t index = 0;      // which word of the event: 0 is the command word
    std::string commandWord;    // the event's first word, when the cursor is past it
};
// False when the cursor is not inside the text of a TXT within an EVT.
bool ReadTypingContext(std::string_view text, std::size_t cursor, TypingContext& context);

}  // namespace lf::lsp
