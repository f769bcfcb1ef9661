// The command table of the script language and the readers of event arguments.
// Words are UTF-8 literals; their order is the order in which the dispatcher tests them.
#include "script/ScriptCommands.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

using enum ScriptArg;
using C = ScriptCommand;

constexpr ScriptCommandInfo kTable[] = {
    {"CG", C::CG, 8, {NodeName, PictureFile, Real, Real, Real, Real, Integer, Flag}, false},
    {"DCG", C::DCG, 1, {NodeName}, false},
    {"ALLDCG", C::ALLDCG, 0, {}, false},
    {"페이드인", C::FadeIn, 2, {NodeName, Real}, false},
    {"페이드아웃", C::FadeOut, 2, {NodeName, Real}, false},
    {"대기", C::Wait, 0, {}, false},
    {"이동", C::Move, 4, {NodeName, Real, Real, Real}, false},
    {"딜레이", C::Delay, 1, {Real}, false},
    {"스크립트", C::CallScript, 1, {ScriptName}, false},
    {"스크립트타이머", C::ScriptTimer, 2, {ScriptName, Real}, false},
    {"스크립트타이머해제", C::ScriptTimerOff, 0, {}, false},
    {"스크립트클린", C::ScriptClean, 1, {ScriptName}, false},
    {"대사", C::Lines, 0, {}, true},
    {"대사길이", C::LinesWidth, 1, {Integer}, false},
    {"대사감추기", C::LinesHide, 1, {Real}, false},
    {"대사새줄", C::LinesNewRow, 0, {}, false},
    {"대사색깔", C::LinesColor, 3, {Integer, Integer, Integer}, false},
    {"대사속도", C::LinesSpeed, 1, {Real}, false},
    {"대사잇기", C::LinesContinue, 0, {}, true},
    {"대사정렬", C::LinesAlign, 1, {Text}, false},
    {"대사줄간격", C::LinesRowPitch, 1, {Integer}, false},
    {"대사지우기", C::LinesErase, 0, {}, false},
    {"대사창감추기", C::WindowHide, 1, {Real}, false},
    {"대사창보이기", C::WindowShow, 1, {Real}, false},
    {"대사창스킨", C::WindowSkin, 1, {PictureFile}, false},
    {"대사출력좌표", C::LinesPosition, 2, {Real, Real}, false},
    {"대사크기", C::LinesSize, 1, {Integer}, false},
    {"대사폰트", C::LinesFont, 1, {FontFile}, false},
    {"색조", C::Tint, 5, {NodeName, Integer, Integer, Integer, Real}, false},
    {"배경음악", C::Music, 3, {SoundFile, Real, Flag}, false},
    {"배경음악끄기", C::MusicOff, 1, {Real}, false},
    {"효과음", C::Effect, 2, {SoundFile, Flag}, false},
    {"효과음끄기", C::EffectOff, 1, {SoundFile}, false},
    {"대사그림자색깔", C::LinesShadowColor, 3, {Integer, Integer, Integer}, false},
    {"대사그림자좌표", C::LinesShadowPosition, 2, {Real, Real}, false},
    {"북마크", C::BookMark, 1, {Text}, false},
    {"연속실행", C::ContinuousRun, 1, {Flag}, false},
    {"선택지", C::Choices, 1, {Flag}, false},
    {"선택지대기", C::ChoiceWait, 0, {}, false},
    {"선택지버튼",
     C::ChoiceButton,
     10,
     {NodeName, Real, Real, Real, Real, Integer, PictureFile, PictureFile, ScriptName, Flag},
     false},
    {"선택지범위",
     C::ChoiceArea,
     9,
     {NodeName, Real, Real, Real, Real, Integer, Real, Real, ScriptName},
     false},
    {"커서", C::Cursor, 1, {PictureFile}, false},
    {"애니메이션생성", C::AnimationCreate, 2, {AnimationName, Real}, false},
    {"애니메이션삭제", C::AnimationDelete, 1, {AnimationName}, false},
    {"애니메이션추가", C::AnimationAdd, 2, {AnimationName, PictureFile}, false},
    {"애니메이션", C::Animation, 3, {NodeName, AnimationName, Flag}, false},
    {"화면흔들기", C::ShakeScreen, 4, {Text, Integer, Integer, Real}, false},
    {"CG흔들기", C::ShakePicture, 5, {NodeName, Text, Integer, Integer, Real}, false},
    {"스케일", C::Scale, 4, {NodeName, Real, Real, Real}, false},
    {"대사높이", C::LinesHeight, 1, {Integer}, false},
    // Accepted with any arguments and does nothing: scripts vibrate through the play scene's callbacks.
    {"진동", C::Vibration, 0, {}, true},
    {"해피엔딩", C::HappyEnding, 0, {}, false},
    {"변수", C::Variable, 2, {VariableName, Integer}, false},
    {"글로벌변수", C::GlobalVariable, 2, {VariableName, Integer}, false},
    {"조건", C::Condition, 4, {VariableName, Text, Integer, ScriptName}, false},
    {"조건문", C::ConditionElse, 5, {VariableName, Text, Integer, ScriptName, ScriptName}, false},
    {"변수삭제", C::VariableDelete, 1, {VariableName}, false},
    {"연산", C::Arithmetic, 3, {VariableName, Text, Integer}, false},
    {"언어", C::Language, 2, {Text, ScriptName}, false},
    {"터치이미지", C::TouchImage, 1, {PictureFile}, false},
    {"버튼터치이미지", C::ButtonTouchImage, 1, {PictureFile}, false},
    {"터치이미지삭제", C::TouchImageDelete, 0, {}, false},
    {"버튼터치이미지삭제", C::ButtonTouchImageDelete, 0, {}, false},
    {"텍스트",
     C::Text,
     12,
     {NodeName, Integer, Integer, Real, Real, Integer, Integer, FontFile, Integer, Integer, Integer, Flag},
     true},
    {"함수호출", C::CallFunction, 1, {CallbackName}, false},
    {"음성", C::Voice, 1, {SoundFile}, false},
    {"음성끔", C::VoiceOff, 0, {}, false},
};

constexpr bool RowsFollowEnum() {
    for (std::size_t i = 0; i < std::size(kTable); ++i) {
        if (static_cast<std::size_t>(kTable[i].command) != i) return false;
    }
    return true;
}
static_assert(std::size(kTable) == kScriptCommandCount, "the script language has 67 command words");
static_assert(RowsFollowEnum(), "each row's command must equal its position");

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
