// The interpreter's process-wide state, its creation, the per-frame driver, the command dispatcher with
// the continuation every command ends with, and the operations the rest of the game calls.
#include "script/CScriptLayer.h"

#include <memory>

#include "engine/core/Actions.h"

// --- Process-wide script state (initial values are those init() sets).
std::map<std::string, Script> g_mapScript;
std::list<ScriptEvent> g_listEventList;
bool g_bEvent = false;
bool g_bTouchEvent = false;
bool g_bTouchMenu = false;
bool g_bNotDelay = false;
float g_fScriptTimer = -1.0f;
std::string g_strScriptName;
std::string g_strBookMark = "None";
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
bool g_bSound = true;
bool g_bEffect = true;
bool g_bVoicePlay = true;
std::uint32_t g_iVoiceIndex = 0;
std::string g_strBackGoundMusicFile;
std::int32_t g_iLinesWidthSize = 460;
std::int32_t g_iLinesCount = 0;
std::int32_t g_iLCount = 0;
lf::Color3B g_ccc3LinesColor{255, 255, 255};
float g_fLinesSpeed = 1.0f;
float g_fLinesAnchorPoint = 0.0f;
std::int32_t g_iLinesHeightSpace = 20;
lf::Vec2 g_pointLinesPosition{10, 310};
std::int32_t g_iLinesSize = 20;
std::string g_strLinesFont = "nanum.ttf";
lf::Color3B g_ccc3LInesShadowColor{0, 0, 0};
lf::Vec2 g_pointLinesShadowPosition{2, -2};
std::int32_t g_iLinesHeight = 300;
std::uint8_t g_byWindowOpacity = 0;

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

}  // namespace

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
    setTouchEnabled(true);
    return true;
}

// --- Queue and driver.

void CScriptLayer::LoadScript(const std::string& name) {
    auto it = g_mapScript.find(name);
    if (it == g_mapScript.end()) return;
    // Before everything already queued: the script runs like a called subroutine.
    g_listEventList.insert(g_listEventList.begin(), it->second.begin(), it->second.end());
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
                ScriptEvent event = std::move(*front);
                bool cleansQueue =
                    event[0] == ScriptCommandTable()[std::size_t(ScriptCommand::ScriptClean)].word;
                if (const auto& observer = EventObserver()) observer(event);
                OnEvent(event, true);
                if (!cleansQueue) g_listEventList.erase(front);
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

void CScriptLayer::OnEvent(const ScriptEvent& event, bool timed) {
    const ScriptCommandInfo* info = event.empty() ? nullptr : FindScriptCommand(event[0]);
    if (info == nullptr) {
        ContinueAfter(0.0f, timed);
        return;
    }
    float delay = 0.0f;
    using C = ScriptCommand;
    switch (info->command) {
        case C::CG:
            delay = OnCG(event, timed);
            break;
        case C::DCG:
            delay = OnDCG(event, timed);
            break;
        case C::ALLDCG:
            delay = OnALLDCG(event, timed);
            break;
        case C::FadeIn:
            delay = OnFade(event, timed, 255);
            break;
        case C::FadeOut:
            delay = OnFade(event, timed, 0);
            break;
        case C::Wait:
            delay = OnWait(event, timed);
            break;
        case C::Move:
            delay = OnMove(event, timed);
            break;
        case C::Delay:
            delay = ScriptArgSeconds(event, 1, timed);
            break;
        case C::CallScript:
            LoadScript(ScriptArgText(event, 1));
            break;
        case C::ScriptTimer:
            delay = OnScriptTimer(event, timed);
            break;
        case C::ScriptTimerOff:
            g_fScriptTimer = -1.0f;
            g_strScriptName.clear();
            break;
        case C::ScriptClean:
            delay = OnScriptClean(event, timed);
            break;
        case C::Lines:
            delay = OnLines(event, timed);
            break;
        case C::LinesWidth:
            delay = OnLinesWidth(event, timed);
            break;
        case C::LinesHide:
            delay = OnLinesHide(event, timed);
            break;
        case C::LinesNewRow:
            delay = OnLinesNewRow(event, timed);
            break;
        case C::LinesColor:
            delay = OnLinesColor(event, timed);
            break;
        case C::LinesSpeed:
            delay = OnLinesSpeed(event, timed);
            break;
        case C::LinesContinue:
            delay = OnLinesContinue(event, timed);
            break;
        case C::LinesAlign:
            delay = OnLinesAlign(event, timed);
            break;
        case C::LinesRowPitch:
            delay = OnLinesRowPitch(event, timed);
            break;
        case C::LinesErase:
            delay = OnLinesErase(event, timed);
            break;
        case C::WindowHide:
            delay = OnWindowHide(event, timed);
            break;
        case C::WindowShow:
            delay = OnWindowShow(event, timed);
            break;
        case C::WindowSkin:
            delay = OnWindowSkin(event, timed);
            break;
        case C::LinesPosition:
            delay = OnLinesPosition(event, timed);
            break;
        case C::LinesSize:
            delay = OnLinesSize(event, timed);
            break;
        case C::LinesFont:
            delay = OnLinesFont(event, timed);
            break;
        case C::Tint:
            delay = OnTint(event, timed);
            break;
        case C::Music:
            delay = OnMusic(event, timed);
            break;
        case C::MusicOff:
            delay = OnMusicOff(event, timed);
            break;
        case C::Effect:
            delay = OnEffect(event, timed);
            break;
        case C::EffectOff:
            delay = OnEffectOff(event, timed);
            break;
        case C::LinesShadowColor:
            delay = OnLinesShadowColor(event, timed);
            break;
        case C::LinesShadowPosition:
            delay = OnLinesShadowPosition(event, timed);
            break;
        case C::BookMark:
            g_strBookMark = ScriptArgText(event, 1);
            break;
        case C::ContinuousRun:
            g_bNotDelay = ScriptArgFlag(event, 1, 'y');
            break;
        case C::Choices:
            delay = OnChoices(event, timed);
            break;
        case C::ChoiceWait:
            delay = OnChoiceWait(event, timed);
            break;
        case C::ChoiceButton:
            delay = OnChoiceButton(event, timed);
            break;
        case C::ChoiceArea:
            delay = OnChoiceArea(event, timed);
            break;
        case C::Cursor:
            delay = OnCursor(event, timed);
            break;
        case C::AnimationCreate:
            delay = OnAnimationCreate(event);
            break;
        case C::AnimationDelete:
            g_mapAnimation.erase(ScriptArgText(event, 1));
            g_mapAnimationFrameTime.erase(ScriptArgText(event, 1));
            break;
        case C::AnimationAdd:
            delay = OnAnimationAdd(event);
            break;
        case C::Animation:
            delay = OnAnimation(event, timed);
            break;
        case C::ShakeScreen:
            delay = OnShakeScreen(event, timed);
            break;
        case C::ShakePicture:
            delay = OnShakePicture(event, timed);
            break;
        case C::Scale:
            delay = OnScale(event, timed);
            break;
        case C::LinesHeight:
            delay = OnLinesHeight(event, timed);
            break;
        case C::Vibration:
            break;  // scripts vibrate through the play scene's callbacks
        case C::HappyEnding:
            delay = OnHappyEnding(event);
            break;
        case C::Variable:
            delay = OnStoreVariable(event, false);
            break;
        case C::GlobalVariable:
            delay = OnStoreVariable(event, true);
            break;
        case C::Condition:
            delay = OnCondition(event, false);
            break;
        case C::ConditionElse:
            delay = OnCondition(event, true);
            break;
        case C::VariableDelete:
            g_mapVariable.erase(ScriptArgText(event, 1));
            g_mapGlobalVariable.erase(ScriptArgText(event, 1));
            break;
        case C::Arithmetic:
            delay = OnArithmetic(event);
            break;
        case C::Language:
            if (ScriptArgText(event, 1) == "한국어") LoadScript(ScriptArgText(event, 2));
            break;
        case C::TouchImage:
            delay = OnTouchImage(event, timed);
            break;
        case C::ButtonTouchImage:
            delay = OnButtonTouchImage(event, timed);
            break;
        case C::TouchImageDelete:
            delay = OnTouchImageDelete(event, timed);
            break;
        case C::ButtonTouchImageDelete:
            delay = OnButtonTouchImageDelete(event, timed);
            break;
        case C::Text:
            delay = OnText(event, timed);
            break;
        case C::CallFunction:
            // A started callback resumes the script itself: no continuation, even in continuous run.
            if (OnCallFunction(event)) return;
            break;
        case C::Voice:
            delay = OnVoice(event, timed);
            break;
        case C::VoiceOff:
            delay = OnVoiceOff(event, timed);
            break;
    }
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
