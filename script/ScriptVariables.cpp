// Variables, conditions, arithmetic, the happy-ending flag, text labels and named callbacks.
// A stored name lives in one table only: every store removes it from both first.
#include <climits>
#include <cstdint>

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "script/CScriptLayer.h"
#include "script/ScriptLimits.h"

namespace {

// Index of the comparison word, or -1 when it is none of them.
int ComparisonIndex(const std::string& word) {
    static const char* const kWords[] = {"크다", "작다", "같다", "틀리다"};
    for (int i = 0; i < 4; ++i) {
        if (word == kWords[i]) return i;
    }
    return -1;
}

bool Compare(int index, std::int32_t value, std::int32_t operand) {
    switch (index) {
        case 0:
            return value > operand;
        case 1:
            return value < operand;
        case 2:
            return value == operand;
        default:
            return value != operand;
    }
}

// Whether a save can hold `name` beside the variables there are: a name too long, or one more variable
// than the variable file takes, would make the slot unreadable, so the store is refused with its line.
bool SaveHolds(const std::string& name) {
    if (name.size() >= kVariableNameLimit) {
        lf::Log(lf::LogLevel::Warning,
                "ko.xml:%d: variable %s of %zu bytes not stored: a save holds names shorter than %u bytes",
                RunningEventLine(), lf::Quote(name).c_str(), name.size(), kVariableNameLimit);
        return false;
    }
    if (g_mapVariable.count(name) != 0 || g_mapGlobalVariable.count(name) != 0) return true;
    const std::size_t count = g_mapVariable.size() + g_mapGlobalVariable.size() + 1;
    if (kVariableFileHeaderBytes + count * SavedVariableBytes(kVariableNameLimit) <= kVariableFileLimit)
        return true;  // room even if every name were as long as names get
    std::uint64_t bytes = kVariableFileHeaderBytes + SavedVariableBytes(name.size());
    for (const auto* table : {&g_mapVariable, &g_mapGlobalVariable})
        for (const auto& entry : *table) bytes += SavedVariableBytes(entry.first.size());
    if (bytes <= kVariableFileLimit) return true;
    lf::Log(lf::LogLevel::Warning,
            "ko.xml:%d: variable %s not stored: the variables would take %llu bytes in a save, more than the "
            "%llu it holds",
            RunningEventLine(), lf::Quote(name).c_str(), static_cast<unsigned long long>(bytes),
            static_cast<unsigned long long>(kVariableFileLimit));
    return false;
}

// Two's-complement arithmetic on 32 bits: unsigned operations wrap, and C++20 defines the conversion back.
std::int32_t Wrap(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

}  // namespace

float CScriptLayer::OnVariable(const ScriptEvent& event, bool) {
    return StoreVariable(event, false);
}

float CScriptLayer::OnGlobalVariable(const ScriptEvent& event, bool) {
    return StoreVariable(event, true);
}

float CScriptLayer::OnVariableDelete(const ScriptEvent& event, bool) {
    g_mapVariable.erase(ScriptArgText(event, 1));
    g_mapGlobalVariable.erase(ScriptArgText(event, 1));
    return 0.0f;
}

float CScriptLayer::StoreVariable(const ScriptEvent& event, bool global) {
    const std::string& name = ScriptArgText(event, 1);
    if (!SaveHolds(name)) return 0.0f;
    std::int32_t value = ScriptArgInt(event, 2);
    g_mapVariable.erase(name);
    g_mapGlobalVariable.erase(name);
    (global ? g_mapGlobalVariable : g_mapVariable).emplace(name, value);
    return 0.0f;
}

float CScriptLayer::OnCondition(const ScriptEvent& event, bool) {
    return TestCondition(event, false);
}

float CScriptLayer::OnConditionElse(const ScriptEvent& event, bool) {
    return TestCondition(event, true);
}

float CScriptLayer::TestCondition(const ScriptEvent& event, bool withElse) {
    int op = ComparisonIndex(ScriptArgText(event, 2));
    if (op < 0) return 0.0f;
    bool holds = Compare(op, GetVariable(ScriptArgText(event, 1)), ScriptArgInt(event, 3));
    if (holds) {
        LoadScript(ScriptArgText(event, 4));
    } else if (withElse) {
        LoadScript(ScriptArgText(event, 5));
    }
    return 0.0f;
}

float CScriptLayer::OnArithmetic(const ScriptEvent& event, bool) {
    const std::string& name = ScriptArgText(event, 1);
    auto entry = g_mapVariable.find(name);
    if (entry == g_mapVariable.end()) {
        entry = g_mapGlobalVariable.find(name);
        if (entry == g_mapGlobalVariable.end()) return 0.0f;  // not created by arithmetic
    }
    const std::string& op = ScriptArgText(event, 2);
    std::int32_t value = entry->second;
    std::int32_t operand = ScriptArgInt(event, 3);
    std::uint32_t a = static_cast<std::uint32_t>(value), b = static_cast<std::uint32_t>(operand);
    if (op == "더하기") {
        entry->second = Wrap(a + b);
    } else if (op == "빼기") {
        entry->second = Wrap(a - b);
    } else if (op == "곱하기") {
        entry->second = Wrap(a * b);
    } else if (op == "나누기") {
        if (operand == 0) {
            lf::Log(lf::LogLevel::Warning, "Divide By Zero : %s", name.c_str());
        } else if (value == INT32_MIN && operand == -1) {
            entry->second = INT32_MIN;  // the one quotient that does not fit wraps to itself
        } else {
            entry->second = value / operand;
        }
    }
    return 0.0f;
}

float CScriptLayer::OnLanguage(const ScriptEvent& event, bool) {
    if (ScriptArgText(event, 1) == "한국어") LoadScript(ScriptArgText(event, 2));
    return 0.0f;
}

float CScriptLayer::OnHappyEnding(const ScriptEvent&, bool) {
    static const std::string kName = "해피엔딩";
    g_mapVariable.erase(kName);
    g_mapGlobalVariable.insert_or_assign(kName, 1);
    return 0.0f;
}

float CScriptLayer::OnText(const ScriptEvent& event, bool) {
    constexpr std::size_t kFirstWord = 13;
    if (event.size() < kFirstWord + 1) return 0.0f;

    std::string joined;
    for (std::size_t i = kFirstWord; i < event.size(); ++i) {
        if (i > kFirstWord) joined += ' ';
        joined += event[i];
    }
    std::string text;
    text.reserve(joined.size());
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] == '\\' && i + 1 < joined.size() && joined[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += joined[i];
        }
    }

    const std::string& name = ScriptArgText(event, 1);
    DelNode(name, true);
    ForgetButton(name);
    lf::LabelTTF* label = lf::LabelTTF::create(text, ScriptArgText(event, 8), float(ScriptArgInt(event, 7)));
    if (label == nullptr) return 0.0f;
    label->setPosition(float(ScriptArgInt(event, 2)), float(ScriptArgInt(event, 3)));
    label->setAnchorPoint(lf::Vec2(ScriptArgFloat(event, 4), ScriptArgFloat(event, 5)));
    label->setColor(lf::Color3B{ScriptArgLow8(event, 9), ScriptArgLow8(event, 10), ScriptArgLow8(event, 11)});
    if (!ScriptArgFlag(event, 12, 'y')) label->setOpacity(0);  // a later fade can show it
    AddNode(name, label, ScriptArgInt(event, 6));
    return 0.0f;
}

float CScriptLayer::OnCallFunction(const ScriptEvent& event, bool) {
    const std::string& name = ScriptArgText(event, 1);
    auto it = g_mapCallFunC.find(name);
    if (it == g_mapCallFunC.end()) {
        // Going on keeps a script from hanging on a callback nobody registered.
        lf::Log(lf::LogLevel::Warning, "CallFunC Not Found : %s", name.c_str());
        return 0.0f;
    }
    // On the next action update, not inside the dispatcher.
    runAction(lf::CallFunc::create(it->second.pFunction));
    return kResumedByCallback;
}
