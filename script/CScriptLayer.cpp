// The interpreter's process-wide state, its creation, the per-frame driver, the command dispatcher with
// the continuation every command ends with, and the operations the rest of the game calls.
#include "script/CScriptLayer.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/TextureCache.h"
#include "framework/AuthorMode.h"

// --- Process-wide script state. Its starting values are written once, in ResetScriptState below: the
// process starts from them, and every init() returns to them.
std::map<std::string, Script> g_mapScript;
std::list<ScriptEvent> g_listEventList;
bool g_bEvent;
bool g_bTouchEvent;
bool g_bTouchMenu;
bool g_bNotDelay;
float g_fScriptTimer;
std::string g_strScriptName;
std::string g_strBookMark;
std::map<std::string, std::int32_t> g_mapVariable;
std::map<std::string, std::int32_t> g_mapGlobalVariable;
std::map<std::string, CallFunCInfo> g_mapCallFunC;
std::map<std::string, std::string> g_mapFilePath;
std::list<std::string> g_listButtonCG;
std::map<std::string, std::string> g_mapButtonScript;
std::string g_strTouchName;
std::string g_strSaveTouchName;
std::map<std::string, std::vector<std::string>> g_mapAnimation;
std::map<std::string, float> g_mapAnimationFrameTime;
std::map<std::string, std::uint32_t> g_mapEffect;
bool g_bSound;
bool g_bEffect;
bool g_bVoicePlay;
std::uint32_t g_iVoiceIndex;
std::string g_strBackGoundMusicFile;
std::int32_t g_iLinesWidthSize;
std::int32_t g_iLinesCount;
std::int32_t g_iLCount;
lf::Color3B g_ccc3LinesColor;
float g_fLinesSpeed;
float g_fLinesAnchorPoint;
std::int32_t g_iLinesHeightSpace;
lf::Vec2 g_pointLinesPosition;
std::int32_t g_iLinesSize;
std::string g_strLinesFont;
lf::Color3B g_ccc3LInesShadowColor;
lf::Vec2 g_pointLinesShadowPosition;
std::int32_t g_iLinesHeight;
std::uint8_t g_byWindowOpacity;

namespace {

// Everything but the script table and the file substitutions, which outlive a play scene.
void ResetScriptState() {
    g_listEventList.clear();
    g_bEvent = false;
    g_bTouchEvent = false;
    g_bTouchMenu = false;
    g_bNotDelay = false;
    g_fScriptTimer = -1.0f;
    g_strScriptName.clear();
    g_strBookMark = "None";
    g_mapVariable.clear();
    g_mapGlobalVariable.clear();
    g_mapCallFunC.clear();
    g_listButtonCG.clear();
    g_mapButtonScript.clear();
    g_strTouchName.clear();
    g_strSaveTouchName.clear();
    g_mapAnimation.clear();
    g_mapAnimationFrameTime.clear();
    g_mapEffect.clear();
    g_bSound = true;
    g_bEffect = true;
    g_bVoicePlay = true;
    g_iVoiceIndex = 0;
    g_strBackGoundMusicFile.clear();
    g_iLinesWidthSize = 460;
    g_iLinesCount = 0;
    g_iLCount = 0;
    g_ccc3LinesColor = lf::Color3B{255, 255, 255};
    g_fLinesSpeed = 1.0f;
    g_fLinesAnchorPoint = 0.0f;
    g_iLinesHeightSpace = 20;
    g_pointLinesPosition = lf::Vec2{10, 310};
    g_iLinesSize = 20;
    g_strLinesFont = "nanum.ttf";
    g_ccc3LInesShadowColor = lf::Color3B{0, 0, 0};
    g_pointLinesShadowPosition = lf::Vec2{2, -2};
    g_iLinesHeight = 300;
    g_byWindowOpacity = 0;
}

// The process's starting values, set after the definitions above (same file: in order).
[[maybe_unused]] const bool s_stateReset = (ResetScriptState(), true);

}  // namespace

namespace {

constexpr const char* kLayerName = "ScriptLayer";
constexpr const char* kCursorName = "#00#";
// Frame intervals are floats that do not add up to whole seconds exactly; without this margin a 2 s
// timer at 60 frames per second could fire one frame late.
constexpr double kTimerMargin = 1e-4;

// The process-wide state belongs to the layer initialised last. A play scene entered from play is
// initialised while the old one still runs until the frame's scene switch; only the newer layer may
// drive the queue, or the old one would run (and lose) the new script's events.
CScriptLayer* s_pStateOwner = nullptr;

std::function<void(const ScriptEvent&)>& EventObserver() {
    static std::function<void(const ScriptEvent&)> observer;
    return observer;
}

// Beside the queue rather than in it: the queue's entries are plain word lists that the save code, the
// dumps and the commands share. Keyed by the entry's address, which a list keeps while it is queued.
std::map<const ScriptEvent*, ScriptEventOrigin> s_mapQueuedOrigin;
ScriptEventOrigin s_runningOrigin;

// The origin of a queue entry that is about to run, forgotten as it leaves. An entry whose words are
// no longer its script's event (the address was reused after the queue was emptied) is unknown.
ScriptEventOrigin TakeOrigin(const ScriptEvent& event) {
    auto it = s_mapQueuedOrigin.find(&event);
    if (it == s_mapQueuedOrigin.end()) return {};
    ScriptEventOrigin origin = std::move(it->second);
    s_mapQueuedOrigin.erase(it);
    auto script = g_mapScript.find(origin.script);
    if (script == g_mapScript.end() || origin.index >= script->second.size() ||
        script->second[origin.index] != event)
        return {};
    return origin;
}

// Drops the origins of entries that left the queue without running ("스크립트클린" empties it).
void PruneOrigins() {
    if (g_listEventList.empty()) {
        s_mapQueuedOrigin.clear();
        return;
    }
    std::map<const ScriptEvent*, ScriptEventOrigin> kept;
    for (const ScriptEvent& event : g_listEventList) {
        if (auto it = s_mapQueuedOrigin.find(&event); it != s_mapQueuedOrigin.end())
            kept.insert(s_mapQueuedOrigin.extract(it));
    }
    s_mapQueuedOrigin.swap(kept);
}

// In author mode, a mistake the game skips silently is logged the first time play runs into it, with
// the script file's line of the event that ran into it.
void LogAuthorMistakeOnce(const char* what, const std::string& name, const char* outcome = "skipped") {
    static std::set<std::pair<std::string, std::string>> logged;
    if (!lf::isAuthorMode() || !logged.emplace(what, name).second) return;
    lf::Log(lf::LogLevel::Warning, "ko.xml:%d: %s %s (%s)", RunningEventLine(), what, lf::Quote(name).c_str(),
            outcome);
}

// Runs one event; in author mode a picture it asks for that cannot be loaded is named with its line.
template <class Dispatch>
void DispatchNamingMissingPictures(Dispatch dispatch) {
    if (!lf::isAuthorMode()) return dispatch();
    lf::TextureCache* cache = lf::TextureCache::getInstance();
    cache->setFailureObserver(
        [](const std::string& file) { LogAuthorMistakeOnce("missing picture", file, "not shown"); });
    dispatch();
    cache->setFailureObserver(nullptr);
}

}  // namespace

const ScriptEventOrigin& RunningEventOrigin() {
    return s_runningOrigin;
}

int RunningEventLine() {
    if (!s_runningOrigin.known) return 0;
    auto lines = g_mapScriptEventLines.find(s_runningOrigin.script);
    if (lines == g_mapScriptEventLines.end() || s_runningOrigin.index >= lines->second.size()) return 0;
    return lines->second[s_runningOrigin.index];
}

void SetScriptEventObserver(std::function<void(const ScriptEvent&)> observer) {
    EventObserver() = std::move(observer);
}

CScriptLayer::CScriptLayer() : CLayerBase(kLayerName) {}

CScriptLayer::~CScriptLayer() {
    if (s_pStateOwner == this) s_pStateOwner = nullptr;
}

bool CScriptLayer::init() {
    if (!CLayerBase::init()) return false;
    s_pStateOwner = this;
    ResetScriptState();
    s_mapQueuedOrigin.clear();
    s_runningOrigin = {};
    setTouchEnabled(true);
    return true;
}

// --- Queue and driver.

void CScriptLayer::LoadScript(const std::string& name, std::size_t from) {
    auto it = g_mapScript.find(name);
    if (it == g_mapScript.end()) {
        LogAuthorMistakeOnce("no script named", name);
        return;
    }
    const Script& script = it->second;
    from = std::min(from, script.size());
    // Before everything already queued: the script runs like a called subroutine.
    auto entry = g_listEventList.insert(g_listEventList.begin(),
                                        script.begin() + static_cast<std::ptrdiff_t>(from), script.end());
    for (std::size_t index = from; index < script.size(); ++entry, ++index)
        s_mapQueuedOrigin.insert_or_assign(&*entry, ScriptEventOrigin{true, name, index});
}

void CScriptLayer::OnLoadScript(lf::Node*, void* data) {
    std::unique_ptr<std::string> name(static_cast<std::string*>(data));
    if (name) LoadScript(*name);
    runAction(lf::CallFunc::create([this] { OnEvent(); }));
}

void CScriptLayer::OnEvent() {
    g_bEvent = true;
}

void CScriptLayer::OnLayerTouchEventTrue() {
    g_bTouchEvent = true;
}

void CScriptLayer::HideCursor() {
    if (lf::Node* cursor = GetNode(kCursorName)) {
        cursor->stopAllActions();
        cursor->setOpacity(0);
    }
}

void CScriptLayer::OnUpdate(float dt) {
    CLayerBase::OnUpdate(dt);
    if (s_pStateOwner != this) return;

    if (g_bEvent) {
        g_bEvent = false;
        HideCursor();
        if (!g_listEventList.empty()) {
            auto front = g_listEventList.begin();
            if (front->empty()) {
                // Nothing to run: drop it so the queue cannot stall, and go on next frame.
                g_listEventList.erase(front);
                g_bEvent = true;
            } else {
                // The entry is removed afterwards anyway, so its words can be taken instead of copied.
                // The command may insert in front of it; list iterators survive that.
                s_runningOrigin = TakeOrigin(*front);
                ScriptEvent event = std::move(*front);
                bool cleansQueue =
                    event[0] == ScriptCommandTable()[std::size_t(ScriptCommand::ScriptClean)].word;
                if (const auto& observer = EventObserver()) observer(event);
                if (FindScriptCommand(event[0]) == nullptr)
                    LogAuthorMistakeOnce("unknown command word", event[0]);
                DispatchNamingMissingPictures([&] { OnEvent(event, true); });
                if (!cleansQueue) g_listEventList.erase(front);
                if (cleansQueue || g_listEventList.empty()) PruneOrigins();
            }
        }
    }

    if (g_fScriptTimer != -1.0f) {
        // Counted in double: a float count of a 1,000 s timer drifts by a dozen frames. g_fScriptTimer
        // shows the time left, and a value written to it from elsewhere restarts the count from there.
        static double left = -1.0;
        static float shown = -1.0f;
        if (g_fScriptTimer != shown) left = g_fScriptTimer;
        left -= dt;
        g_fScriptTimer = shown = float(left);
        if (left <= kTimerMargin) {
            HideCursor();
            g_fScriptTimer = -1.0f;
            LoadScript(g_strScriptName);
            g_strScriptName.clear();
            g_bEvent = true;
            // The timer's script takes over from a pending touch or choice wait.
            g_bTouchEvent = false;
            g_bTouchMenu = false;
        }
    }
}

// --- Dispatcher.

void CScriptLayer::ContinueAfter(float delay, bool timed) {
    if (g_bNotDelay) delay = 0.0f;
    if (!timed || delay < 0.0f) return;
    runAction(
        lf::Sequence::create(lf::DelayTime::create(delay), lf::CallFunc::create([this] { OnEvent(); })));
}

CScriptLayer::CommandHandler CScriptLayer::HandlerOf(ScriptCommand command) {
    // One handler per command word, in the command table's order.
    static constexpr CommandHandler kHandlers[] = {
#define SCRIPT_COMMAND(word, Name, ...) &CScriptLayer::On##Name,
#include "script/ScriptCommandList.h"
    };
    return kHandlers[static_cast<std::size_t>(command)];
}

void CScriptLayer::OnEvent(const ScriptEvent& event, bool timed) {
    const ScriptCommandInfo* info = event.empty() ? nullptr : FindScriptCommand(event[0]);
    float delay = info == nullptr ? 0.0f : (this->*HandlerOf(info->command))(event, timed);
    if (delay == kResumedByCallback) return;
    ContinueAfter(delay, timed);
}

// --- Variables.

void CScriptLayer::SetVariable(const std::string& name, std::int32_t value) {
    g_mapGlobalVariable.erase(name);
    g_mapVariable.insert_or_assign(name, value);
}

std::int32_t CScriptLayer::GetVariable(const std::string& name) {
    if (auto it = g_mapVariable.find(name); it != g_mapVariable.end()) return it->second;
    if (auto it = g_mapGlobalVariable.find(name); it != g_mapGlobalVariable.end()) return it->second;
    return 0;
}

std::map<std::string, std::int32_t> CScriptLayer::GetVariableList() {
    std::map<std::string, std::int32_t> all = g_mapVariable;
    all.insert(g_mapGlobalVariable.begin(), g_mapGlobalVariable.end());  // keeps local values
    return all;
}

std::vector<std::string> CScriptLayer::GetVariableName() {
    std::vector<std::string> names;
    names.reserve(g_mapVariable.size() + g_mapGlobalVariable.size());
    for (const auto& entry : g_mapVariable) names.push_back(entry.first);
    for (const auto& entry : g_mapGlobalVariable) names.push_back(entry.first);
    return names;
}

// --- Resources, callbacks, queries and switches.

void CScriptLayer::AddResourcePathFile(const std::string& key, const std::string& path) {
    g_mapFilePath.insert_or_assign(key, path);
}

std::string CScriptLayer::GetResourceFile(const std::string& name) {
    auto it = g_mapFilePath.find(name);
    return it == g_mapFilePath.end() ? name : it->second;
}

void CScriptLayer::AddCallFunC(const std::string& name, lf::Ref* target, std::function<void()> function) {
    g_mapCallFunC.insert_or_assign(name, CallFunCInfo{target, std::move(function)});
}

void CScriptLayer::DelCallFunC(const std::string& name) {
    g_mapCallFunC.erase(name);
}

void CScriptLayer::AllDeleteCallFunC() {
    g_mapCallFunC.clear();
}

std::string CScriptLayer::GetBookMark() {
    return g_strBookMark;
}

void CScriptLayer::PauseScript() {
    setTouchEnabled(false);
    pauseSchedulerAndActions();
}

void CScriptLayer::ResumeScript() {
    setTouchEnabled(true);
    resumeSchedulerAndActions();
}

void CScriptLayer::SetSoundOnOff(bool on) {
    SetSoundVolume(on ? 1.0f : 0.0f, 0.0f);
    g_bSound = on;
}

void CScriptLayer::SetEffectOnOff(bool on) {
    g_bEffect = on;
}
bool CScriptLayer::GetSoundOnOff() {
    return g_bSound;
}
bool CScriptLayer::GetEffectOnOff() {
    return g_bEffect;
}
void CScriptLayer::SetVoicePlay(bool on) {
    g_bVoicePlay = on;
}
std::string CScriptLayer::GetPlayBackgroundMusicFile() {
    return g_strBackGoundMusicFile;
}
bool CScriptLayer::GetWaitEventState() {
    return g_bTouchEvent;
}
bool CScriptLayer::GetButtonWaitEventState() {
    return g_bTouchMenu;
}
