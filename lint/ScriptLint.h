// The script linter's checks, kept apart from the command line so that tests can run them on a string.
// It reads a script file the way the interpreter's loader does and reports what would silently go wrong
// at play time: typos in command words, missing arguments, names and files that do not exist.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lf::lint {

enum class Severity { Warning, Error };

struct Finding {
    int line = 0;
    Severity severity = Severity::Error;
    std::string message;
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
};

struct LintResult {
    std::vector<Finding> findings;     // in file order
    std::vector<std::string> scripts;  // the names the script table keeps, in file order
    std::vector<ScriptEdge> edges;     // in file order, each (from, to, command) once
    bool hasError() const;
};

LintResult LintScript(const LintInput& input);

// The candidate nearest to `word` by edit distance over letters (UTF-8 decoded, each Hangul syllable
// taken apart into its jamo), the first of equals;
// empty when there is none or when the word is over twice as long (in bytes) as the longest candidate.
// The linter names the command word nearest to a typo with it.
std::string_view NearestWord(std::string_view word, const std::vector<std::string_view>& candidates);

// "FILE:LINE: error: message" / "FILE:LINE: warning: message".
std::string FormatFinding(std::string_view fileName, const Finding& finding);

// `text` as a quoted string of Graphviz's dot language (a line break becomes "\n").
std::string DotQuote(std::string_view text);

// The call graph in Graphviz's dot language.
std::string CallGraphDot(const LintResult& result);

// The scene names of a scene catalog ("SceneInfo.xml"): the Name of its first "Scene" element and of
// every sibling after it. Empty when the text does not parse or its root is not "SceneInfo".
std::vector<std::string> SceneCatalogNames(const std::string& text);

}  // namespace lf::lint
