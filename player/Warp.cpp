// Warp: finding the event of a line, and the untimed run of its script's earlier commands.
#include "player/Warp.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "play/CScriptScene.h"
#include "script/CScriptLayer.h"

namespace lf::play {
namespace {

// The commands a warp runs on its way to the line: what the screen shows (pictures, labels, buttons,
// the dialogue window and the look of its text) and what the script knows (variables, bookmark,
// continuous run). Everything else is passed by: dialogue text, waits, sounds, shakes, and whatever
// leaves the script (calls, conditions, timers, callbacks).
constexpr ScriptCommand kRunOnTheWay[] = {
    ScriptCommand::CG,
    ScriptCommand::DCG,
    ScriptCommand::ALLDCG,
    ScriptCommand::FadeIn,
    ScriptCommand::FadeOut,
    ScriptCommand::Move,
    ScriptCommand::Tint,
    ScriptCommand::Scale,
    ScriptCommand::Text,
    ScriptCommand::AnimationCreate,
    ScriptCommand::AnimationDelete,
    ScriptCommand::AnimationAdd,
    ScriptCommand::Animation,
    ScriptCommand::WindowSkin,
    ScriptCommand::WindowShow,
    ScriptCommand::WindowHide,
    ScriptCommand::LinesWidth,
    ScriptCommand::LinesHeight,
    ScriptCommand::LinesColor,
    ScriptCommand::LinesSpeed,
    ScriptCommand::LinesAlign,
    ScriptCommand::LinesRowPitch,
    ScriptCommand::LinesPosition,
    ScriptCommand::LinesSize,
    ScriptCommand::LinesFont,
    ScriptCommand::LinesShadowColor,
    ScriptCommand::LinesShadowPosition,
    ScriptCommand::Choices,
    ScriptCommand::ChoiceButton,
    ScriptCommand::ChoiceArea,
    ScriptCommand::Cursor,
    ScriptCommand::TouchImage,
    ScriptCommand::ButtonTouchImage,
    ScriptCommand::TouchImageDelete,
    ScriptCommand::ButtonTouchImageDelete,
    ScriptCommand::BookMark,
    ScriptCommand::ContinuousRun,
    ScriptCommand::Variable,
    ScriptCommand::GlobalVariable,
    ScriptCommand::VariableDelete,
    ScriptCommand::Arithmetic,
    ScriptCommand::HappyEnding,
};

bool RunsOnTheWay(const ScriptEvent& event) {
    const ScriptCommandInfo* info = event.empty() ? nullptr : FindScriptCommand(event[0]);
    return info != nullptr && std::find(std::begin(kRunOnTheWay), std::end(kRunOnTheWay), info->command) !=
                                  std::end(kRunOnTheWay);
}

// Lines as an editor counts them: "\n", "\r\n" and a lone "\r" each end one; a last line without an end
// counts too.
int LineCount(const std::string& text) {
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
    return lines;
}

}  // namespace

bool ParseFileLine(const std::string& text, std::string& file, int& line) {
    // The first ":DIGITS" that ends the text or is followed by another colon ends the file name.
    for (std::size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', colon + 1)) {
        std::size_t end = colon + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == colon + 1 || (end < text.size() && text[end] != ':')) continue;
        auto [ptr, ec] = std::from_chars(text.data() + colon + 1, text.data() + end, line);
        file = text.substr(0, colon);
        return ec == std::errc() && ptr == text.data() + end && line >= 1 && !file.empty();
    }
    return false;
}

bool NamesStoryFile(const std::string& file) {
    if (file == CScriptScene::kScriptFile) return true;
    if (file.find('/') == std::string::npos) return false;
    std::error_code error;
    return std::filesystem::equivalent(
        file, FileUtils::getInstance()->fullPathForFilename(CScriptScene::kScriptFile), error);
}

std::optional<WarpTarget> FindWarpTarget(int line, std::string& error) {
    const std::string name = CScriptScene::kScriptFile;
    if (const std::optional<ScriptLoadError>& failed = LastScriptLoadError()) {
        error = name + " does not load" +
                (failed->line > 0 ? " (line " + std::to_string(failed->line) + ", column " +
                                        std::to_string(failed->column) + ": " + failed->message + ")"
                                  : ": it " + failed->message);
        return std::nullopt;
    }
    std::optional<WarpTarget> best;
    int last = 0;  // the last event's line
    for (const auto& [script, lines] : g_mapScriptEventLines) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            last = std::max(last, lines[index]);
            if (lines[index] >= line && (!best || lines[index] < best->line))
                best = {script, index, lines[index]};
        }
    }
    if (best) return best;
    const int fileLines =
        LineCount(FileUtils::getInstance()->getFileData(name, ResourceKind::Script).value_or(""));
    if (line > fileLines) {
        error = name + " ends at line " + std::to_string(fileLines);
    } else {
        error = "no event of " + name + " is on line " + std::to_string(line) + " or after it" +
                (last > 0 ? " (the last is on line " + std::to_string(last) + ")" : std::string());
    }
    return std::nullopt;
}

void WarpTo(CScriptLayer& layer, const WarpTarget& target) {
    auto script = g_mapScript.find(target.script);
    if (script == g_mapScript.end() || target.index >= script->second.size()) return;
    std::size_t ran = 0;
    for (std::size_t i = 0; i < target.index; ++i) {
        if (!RunsOnTheWay(script->second[i])) continue;
        layer.OnEvent(script->second[i], false);
        ++ran;
    }
    Log(LogLevel::Info, "warp: %s:%d, event %zu of %s (of the %zu before it, %zu ran at once)",
        CScriptScene::kScriptFile, target.line, target.index, Quote(target.script).c_str(), target.index,
        ran);
    layer.LoadScript(target.script, target.index);
    layer.OnEvent();
}

}  // namespace lf::play
