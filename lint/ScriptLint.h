// The script linter's checks, kept apart from the command line so that tests can run them on a string.
// It reads a script file the way the interpreter's loader does and reports what would silently go wrong
// at play time: typos in command words, missing arguments, names and files that do not exist.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lf::lint {

enum class Severity { Warning, Error };

// A stretch of the file: the line (from 1) and byte column (from 1) of its first byte, and of the byte
// just past it. Line ends count as the game reads them (CR LF and a lone CR are one line feed).
struct SourceRange {
    int line = 0;
    int column = 0;
    int endLine = 0;
    int endColumn = 0;
};

struct Finding {
    int line = 0;
    Severity severity = Severity::Error;
    std::string message;
    // What the finding points at in the file (a word, a tag); column 0 where only the line is known.
    SourceRange range;
    std::string suggestion;  // the existing word or name the message offers as nearest; empty when none
};

// What the linter read, with where each piece stands: for editors, which show and jump to the scripts.
struct OutlineWord {
    std::string text;   // as the game reads it
    SourceRange range;  // its text in the TXT; the TXT's tag when it has no text
};

struct OutlineEvent {
    SourceRange tag;  // the EVT start tag
    std::vector<OutlineWord> words;
};

struct OutlineScript {
    std::string name;
    SourceRange element;               // from the SCRIPT start tag to the end of its end tag
    SourceRange nameRange;             // the NAME attribute's value (its start tag when it has none)
    bool kept = true;                  // false for a later SCRIPT of a name already taken: the game drops it
    std::vector<OutlineEvent> events;  // of kept scripts only, as the game reads them
};

// One way a script can queue another; the call graph's edges.
struct ScriptEdge {
    std::string from;
    std::string to;
    std::string command;  // the command word that queues `to`
    bool toExists = false;
};

struct LintInput {
    std::string fileName;  // used only in messages
    std::string text;      // the file's bytes
    // True when a picture, sound or font of that name is found; null skips the file checks.
    std::function<bool(const std::string&)> resourceExists;
    // Scripts that play starts from besides "Game_First" (the scenes of the scene catalog).
    std::vector<std::string> startScripts;
    bool outline = false;  // also fill LintResult::outline
};

struct LintResult {
    std::vector<Finding> findings;     // in file order
    std::vector<std::string> scripts;  // the names the script table keeps, in file order
    std::vector<ScriptEdge> edges;     // in file order, each (from, to, command) once
    // The item numbers the script names: "item_NN" variables, and the numbers it gives "gettingItem"
    // (the item popup's item) and compares "selectedItem" (the item in use) with.
    std::set<int> items;
    // Every SCRIPT in file order, when asked for.
    std::vector<OutlineScript> outline;
    bool parsed = false;  // the XML parsed and has an ELM, so the game reads scripts from it
    bool hasError() const;
};

LintResult LintScript(const LintInput& input);

// Looks pictures, sounds and fonts up in `roots` (a file is there when some root has it) and takes the
// starting points from the scene catalog of the first root that has one, as the game does.
void UseResourceRoots(LintInput& input, std::vector<std::filesystem::path> roots);

// The roots the linter uses when given none: the script's own folder, then the bundled sample content.
std::vector<std::filesystem::path> DefaultResourceRoots(const std::filesystem::path& scriptFile);

// The candidate nearest to `word` by edit distance over letters (UTF-8 decoded, each Hangul syllable
// taken apart into its jamo), the first of equals;
// empty when there is none or when the word is over twice as long (in bytes) as the longest candidate.
// The linter names the command word nearest to a typo with it.
std::string_view NearestWord(std::string_view word, const std::vector<std::string_view>& candidates);

// Line ends as the game's readers see them (a lone CR is a line feed), with a CR LF pair as one line, so
// that line numbers match what an editor shows.
std::string NormaliseLineEnds(const std::string& text);

// "FILE:LINE: error: message" / "FILE:LINE: warning: message".
std::string FormatFinding(std::string_view fileName, const Finding& finding);

// `text` as a quoted string of Graphviz's dot language (a line break becomes "\n").
std::string DotQuote(std::string_view text);

// The call graph in Graphviz's dot language.
std::string CallGraphDot(const LintResult& result);

}  // namespace lf::lint
