// The command words of the script language, in the order the dispatcher tests them, with what each
// command reads from its event. The dispatcher, the script linter and the tests read this one table
// (generated from script/ScriptCommandList.h) so that a word or an argument cannot be known to one and
// not the other.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One script event: the command word first, then its arguments, all as text.
using ScriptEvent = std::vector<std::string>;

// Every command, in dispatch order; the value is the command's row in the table.
enum class ScriptCommand : std::uint8_t {
#define SCRIPT_COMMAND(word, Name, ...) Name,
#include "script/ScriptCommandList.h"
};

// What an argument means; the linter checks names and files by their kind.
enum class ScriptArg : std::uint8_t {
    Text,           // free word (alignment, operator, direction, language, bookmark text)
    Integer,        // read as atoi reads it
    Real,           // read as strtod reads it
    Flag,           // one letter: "y"/"Y" (or "n"/"N" where the command tests for no)
    ScriptName,     // a SCRIPT of the script file
    PictureFile,    // an image resource
    SoundFile,      // a music, effect or voice resource
    FontFile,       // a TTF resource
    NodeName,       // a named node of the script layer
    CallbackName,   // a callback registered by the play scene
    VariableName,   // a script variable
    AnimationName,  // an animation defined by the script
};

inline constexpr std::size_t kMaxScriptArgs = 12;
inline constexpr std::size_t kScriptCommandCount = 0
#define SCRIPT_COMMAND(...) +1
#include "script/ScriptCommandList.h"
    ;

// What an argument is called and what it does, in authors' words.
struct ScriptArgHelp {
    std::string_view name;         // short, one word: "x", "seconds", "script"
    std::string_view description;  // a phrase: "how long the fade takes"
};

struct ScriptCommandInfo {
    std::string_view word;  // the command word, UTF-8, matched byte for byte
    ScriptCommand command;
    std::uint8_t argCount;  // fixed arguments the command reads, in order after the word
    std::array<ScriptArg, kMaxScriptArgs> args;
    bool trailingWords;            // every string after the fixed arguments is read as a word of text
    std::string_view description;  // what the command does, in one line
    std::array<ScriptArgHelp, kMaxScriptArgs> argHelp;  // one for each of `args`

    constexpr std::span<const ScriptArg> Args() const { return {args.data(), argCount}; }
    constexpr std::span<const ScriptArgHelp> ArgHelp() const { return {argHelp.data(), argCount}; }
};

// The commands in dispatch order, one row per word of script/ScriptCommandList.h.
std::span<const ScriptCommandInfo> ScriptCommandTable();

// The table row whose word equals `word` exactly, or nullptr.
const ScriptCommandInfo* FindScriptCommand(std::string_view word);

// Argument readers. `index` counts from 1 (the first string after the command word); an argument the
// event does not have reads as empty text, so as 0 where a number is read.
const std::string& ScriptArgText(const ScriptEvent& event, std::size_t index);
std::int32_t ScriptArgInt(const ScriptEvent& event, std::size_t index);
float ScriptArgFloat(const ScriptEvent& event, std::size_t index);
// A duration in seconds: 0 when the command runs untimed; negative or not-a-number text reads as 0,
// so no script value can turn a delay into an endless wait.
float ScriptArgSeconds(const ScriptEvent& event, std::size_t index, bool timed);
// The low 8 bits of an integer argument (colour components).
std::uint8_t ScriptArgLow8(const ScriptEvent& event, std::size_t index);
// True when the argument is exactly one character equal to `letter` in either case.
bool ScriptArgFlag(const ScriptEvent& event, std::size_t index, char letter);

// Number conversions of the script language (also used for values that do not come from events).
std::int32_t ScriptToInt(const std::string& text);
float ScriptToFloat(const std::string& text);
