// The command table of the script language, built from script/ScriptCommandList.h, and the readers of
// event arguments.
#include "script/ScriptCommands.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <unordered_map>

namespace {

// One argument of a row, as the list gives it.
struct ArgumentRow {
    ScriptArg kind;
    ScriptArgHelp help;
};

// A row of the table; the argument count is the number of arguments listed.
constexpr ScriptCommandInfo Row(std::string_view word, ScriptCommand command, bool textAfter,
                                std::string_view description, std::initializer_list<ArgumentRow> arguments) {
    ScriptCommandInfo info{word,        command, static_cast<std::uint8_t>(arguments.size()), {}, textAfter,
                           description, {}};
    std::size_t i = 0;
    for (const ArgumentRow& argument : arguments) {
        if (i == kMaxScriptArgs) break;
        info.args[i] = argument.kind;
        info.argHelp[i++] = argument.help;
    }
    return info;
}

constexpr ScriptCommandInfo kTable[] = {
#define SCRIPT_COMMAND(word, Name, textAfter, description, arguments) \
    Row(word, ScriptCommand::Name, textAfter, description, {arguments}),
#define SCRIPT_ARG(kind, name, description) {ScriptArg::kind, {name, description}},
#include "script/ScriptCommandList.h"
};

// std::all_of, not the ranges one: Emscripten's libc++ (the browser build) has no ranges algorithms.
static_assert(std::all_of(std::begin(kTable), std::end(kTable),
                          [](const ScriptCommandInfo& info) { return info.argCount <= kMaxScriptArgs; }),
              "a command reads at most kMaxScriptArgs fixed arguments");
static_assert(std::all_of(std::begin(kTable), std::end(kTable),
                          [](const ScriptCommandInfo& info) {
                              const auto help = info.ArgHelp();
                              return !info.description.empty() &&
                                     std::all_of(help.begin(), help.end(), [](const ScriptArgHelp& arg) {
                                         return !arg.name.empty() && !arg.description.empty();
                                     });
                          }),
              "every command and argument says what it is, for authors");

const std::string kEmpty;

}  // namespace

std::span<const ScriptCommandInfo> ScriptCommandTable() {
    return kTable;
}

const ScriptCommandInfo* FindScriptCommand(std::string_view word) {
    // Words are unique, so a hash lookup finds the same row as testing them in order.
    static const std::unordered_map<std::string_view, const ScriptCommandInfo*> index = [] {
        std::unordered_map<std::string_view, const ScriptCommandInfo*> map;
        for (const ScriptCommandInfo& info : kTable) map.emplace(info.word, &info);
        return map;
    }();
    auto it = index.find(word);
    return it == index.end() ? nullptr : it->second;
}

std::int32_t ScriptToInt(const std::string& text) {
    // atoi is strtol narrowed to int; the narrowing is done here without undefined behaviour.
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

float ScriptToFloat(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    // Converting a double outside float's range is undefined, so saturate to infinity as IEEE would.
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

const std::string& ScriptArgText(const ScriptEvent& event, std::size_t index) {
    return index < event.size() ? event[index] : kEmpty;
}

std::int32_t ScriptArgInt(const ScriptEvent& event, std::size_t index) {
    return ScriptToInt(ScriptArgText(event, index));
}

float ScriptArgFloat(const ScriptEvent& event, std::size_t index) {
    return ScriptToFloat(ScriptArgText(event, index));
}

std::uint8_t ScriptArgLow8(const ScriptEvent& event, std::size_t index) {
    return static_cast<std::uint8_t>(ScriptArgInt(event, index) & 0xff);
}

float ScriptArgSeconds(const ScriptEvent& event, std::size_t index, bool timed) {
    if (!timed) return 0.0f;
    float seconds = ScriptArgFloat(event, index);
    return seconds > 0.0f ? seconds : 0.0f;  // also maps NaN to 0
}

bool ScriptArgFlag(const ScriptEvent& event, std::size_t index, char letter) {
    const std::string& text = ScriptArgText(event, index);
    if (text.size() != 1) return false;
    char c = text[0];
    auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; };
    return lower(c) == lower(letter);
}
