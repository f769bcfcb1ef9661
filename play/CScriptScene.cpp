// The play scene: its eight-step init, the callbacks it registers with the script layer, and the
// statics through which screens, puzzles and managers reach the running script.
#include "play/CScriptScene.h"

#include <array>
#include <string_view>
#include <utility>

#include "data/CConfigurationManager.h"
#include "data/CSoundManager.h"
#include "data/CVibrationManager.h"
#include "data/ScriptAccess.h"
#include "engine/core/Log.h"
#include "framework/SceneSwitch.h"
#include "minigames/CBox.h"
#include "minigames/CDarkRoom.h"
#include "minigames/CDrugMixLayer.h"
#include "minigames/CKick.h"
#include "minigames/CLockpick.h"
#include "minigames/CSafeButton1Layer.h"
#include "minigames/CSafeButton2Layer.h"
#include "minigames/CSafeButton3Layer.h"
#include "minigames/CSafeDialLayer.h"
#include "minigames/CSpot_the_Difference.h"
#include "minigames/CWheelFit.h"
#include "minigames/CWireConnectLayer.h"
#include "play/CControlLayer.h"
#include "play/ScriptSceneCallbacks.h"
#include "screens/CEndingCredit.h"
#include "screens/CItemGettingLayer.h"
#include "script/CScriptLayer.h"

CScriptScene* CScriptScene::s_pScriptScene = nullptr;
CScriptLayer* CScriptScene::m_pScriptLayer = nullptr;

namespace {

// The data managers' view of the running script: the published script layer, and the script state
// that outlives it.
class PlaySceneScriptSeam final : public lf_data::ScriptSeam {
public:
    bool IsRunning() const override { return CScriptScene::getScriptLayer() != nullptr; }
    std::string GetPlayBackgroundMusicFile() const override { return g_strBackGoundMusicFile; }
    void SetVariable(const std::string& name, std::int32_t value) override {
        layer()->SetVariable(name, value);
    }
    std::map<std::string, std::int32_t> GetVariableList() const override {
        return layer()->GetVariableList();
    }
    std::string GetBookMark() const override { return layer()->GetBookMark(); }
    void SetSoundOnOff(bool on) override { layer()->SetSoundOnOff(on); }
    void SetEffectOnOff(bool on) override { layer()->SetEffectOnOff(on); }

private:
    static CScriptLayer* layer() { return CScriptScene::getScriptLayer(); }
};

PlaySceneScriptSeam s_dataSeam;
// Filled in when the program holds the play scene at all, so the managers find a layer published by
// any means (the play scene, or a test standing in for it) and the last music file between scenes.
[[maybe_unused]] const bool s_dataSeamFilled = (lf_data::SetScriptSeam(&s_dataSeam), true);

}  // namespace

CScriptScene::CScriptScene() : CSceneBase("ScriptScene", 1280, 720, false) {
    s_pScriptScene = this;
}

CScriptScene::~CScriptScene() {
    // Code that runs outside play (the sound manager's music switch) must find no script layer rather
    // than a destroyed one. A newer play scene may have taken the statics over already: leave them.
    if (s_pScriptScene == this) s_pScriptScene = nullptr;
    if (m_pScriptLayer != nullptr && m_pScriptLayer->getParent() == this) m_pScriptLayer = nullptr;
}

bool CScriptScene::init() {
    if (!CSceneBase::init()) return false;
    // Adding the layer runs its init(), which resets the whole script state including the callback
    // table: everything below depends on coming after it.
    auto* scriptLayer = new CScriptLayer();
    m_pScriptLayer = m_pScript = scriptLayer;
    AddLayer(scriptLayer, 0);
    CScriptLayer::LoadScriptFile(kScriptFile);
    scriptLayer->SetVoicePlay(true);
    m_pControlLayer = new CControlLayer(this);
    AddLayer(m_pControlLayer, 8);
    registerCallbacks();
    CSoundManager* sound = CConfigurationManager::getInstance()->SoundManager();
    scriptLayer->SetEffectOnOff(sound->isEnableSound());
    scriptLayer->SetSoundOnOff(sound->isEnableBGM());
    m_pVibrationManager = CVibrationManager::getInstance();
    return true;
}

void CScriptScene::OnUpdate(float dt) {
    CSceneBase::OnUpdate(dt);
}

void CScriptScene::loadScript(const std::string& sceneName) {
    lf::Log(lf::LogLevel::Debug, "CScriptScene call loadScene() SceneName : %s", sceneName.c_str());
    m_pScriptLayer->LoadScript(sceneName);
    m_pScriptLayer->OnEvent();
}

bool CScriptScene::isShowingItem() {
    return m_pItemGetting != nullptr && m_pItemGetting->isShowing();
}

void CScriptScene::callItemGetting(int itemNumber, bool resume) {
    if (m_pItemGetting == nullptr) {
        m_pItemGetting = new CItemGettingLayer(m_pControlLayer, *this);
        AddLayer(m_pItemGetting, 101);
    }
    m_pItemGetting->show(itemNumber, resume);
}

CLayerBase* CScriptScene::playControls() const {
    return m_pControlLayer;
}

void CScriptScene::showItem(const std::string& picture) {
    m_pControlLayer->showItem(picture);
}

namespace {
void StartPlay(const std::string& name) {
    SwitchScene<CScriptScene>()->loadScript(name);
}

// The table a play scene keeps when it loads the same file.
bool StoryHasScript(const std::string& name) {
    CScriptLayer::LoadScriptFile(CScriptScene::kScriptFile);
    return g_mapScript.count(name) != 0 || LastScriptLoadError().has_value();
}
}  // namespace

void CScriptScene::enterPlay(const std::string& name) {
    StartPlay(name);
}

bool CScriptScene::hasScript(const std::string& name) const {
    return StoryHasScript(name);
}

CPlayContext& CScriptScene::outsidePlay() {
    class OutsidePlay final : public CPlayContext {
    public:
        CScriptLayer* playScript() const override { return nullptr; }
        CLayerBase* playControls() const override { return nullptr; }
        void callItemGetting(int, bool) override {}
        void showItem(const std::string&) override {}
        float playTime() const override { return 0; }
        void enterPlay(const std::string& name) override { StartPlay(name); }
        bool hasScript(const std::string& name) const override { return StoryHasScript(name); }
    };
    static OutsidePlay context;
    return context;
}

void CScriptScene::callItemGetting() {
    callItemGetting(m_pScriptLayer->GetVariable("gettingItem"), true);
}

void CScriptScene::callMainMenu() {
    CSoundManager* sound = CSoundManager::getInstance();
    sound->stopEffectSound();
    sound->stopBGM();
    SwitchToTitleScene();
}

template <int N>
void CScriptScene::callVibration() {
    m_pVibrationManager->playVibration(500 + N);
    m_pScriptLayer->OnEvent();
}

template <std::size_t I>
void CScriptScene::callLocation() {
    m_pControlLayer->showLocation(std::string(lf::kLocationCallbacks[I].text));
    m_pScriptLayer->OnEvent();
}

template <class Puzzle>
void CScriptScene::launchMiniGame(Puzzle*& puzzle) {
    if (puzzle == nullptr) {
        puzzle = new Puzzle(*this);
        AddLayer(puzzle, 100);
    }
    puzzle->show();
}

void CScriptScene::callSafeDial() {
    launchMiniGame(m_pSafeDial);
}

void CScriptScene::callSafeButton1() {
    launchMiniGame(m_pSafeButton1);
}

void CScriptScene::callSafeButton3() {
    launchMiniGame(m_pSafeButton3);
}

void CScriptScene::callSafeButton2() {
    launchMiniGame(m_pSafeButton2);
}

void CScriptScene::callWireConnect() {
    launchMiniGame(m_pWireConnect);
}

void CScriptScene::callLockPick() {
    launchMiniGame(m_pLockpick);
}

void CScriptScene::callDrugMix() {
    launchMiniGame(m_pDrugMix);
}

void CScriptScene::callBox() {
    launchMiniGame(m_pBox);
}

void CScriptScene::callWheelFit() {
    launchMiniGame(m_pWheelFit);
}

void CScriptScene::callSpot_the_Difference() {
    launchMiniGame(m_pSpotTheDifference);
}

void CScriptScene::callKick() {
    launchMiniGame(m_pKick);
}

void CScriptScene::callDarkRoom() {
    launchMiniGame(m_pDarkRoom);
}

void CScriptScene::callGameOver() {
    if (m_pEndingCredit == nullptr) {
        m_pEndingCredit = new CEndingCredit(m_pControlLayer);
        AddLayer(m_pEndingCredit, 100);
    }
    m_pEndingCredit->show();
}

namespace {

using Method = void (CScriptScene::*)();

template <std::size_t... I>
constexpr std::array<Method, sizeof...(I)> LocationMethods(std::index_sequence<I...>) {
    return {&CScriptScene::callLocation<I>...};
}

// Callbacks of this build by name; the screens and puzzles add theirs when they land.
struct NamedMethod {
    std::string_view name;
    Method method;
};
constexpr NamedMethod kMethods[] = {
    {"callItemGetting", static_cast<Method>(&CScriptScene::callItemGetting)},
    {"callMainMenu", &CScriptScene::callMainMenu},
    {"callVibration1", &CScriptScene::callVibration<1>},
    {"callVibration2", &CScriptScene::callVibration<2>},
    {"callVibration3", &CScriptScene::callVibration<3>},
    {"callVibration4", &CScriptScene::callVibration<4>},
    {"callVibration5", &CScriptScene::callVibration<5>},
    {"callSafeDial", &CScriptScene::callSafeDial},
    {"callSafeButton1", &CScriptScene::callSafeButton1},
    {"callSafeButton3", &CScriptScene::callSafeButton3},
    {"callSafeButton2", &CScriptScene::callSafeButton2},
    {"callWireConnect", &CScriptScene::callWireConnect},
    {"callLockPick", &CScriptScene::callLockPick},
    {"callDrugMix", &CScriptScene::callDrugMix},
    {"callBox", &CScriptScene::callBox},
    {"callWheelFit", &CScriptScene::callWheelFit},
    {"callSpot_the_Difference", &CScriptScene::callSpot_the_Difference},
    {"callKick", &CScriptScene::callKick},
    {"callDarkRoom", &CScriptScene::callDarkRoom},
    {"callGameOver", &CScriptScene::callGameOver},
};

// Names only: comparing member pointers is not a constant expression under every compiler option.
constexpr bool HasMethod(std::string_view name) {
    for (const NamedMethod& entry : kMethods) {
        if (entry.name == name) return true;
    }
    return false;
}

constexpr bool EveryNameHasAMethod() {
    for (std::string_view name : lf::kScriptSceneCallbacks) {
        if (!HasMethod(name)) return false;
    }
    return std::size(kMethods) == lf::kScriptSceneCallbacks.size();
}
static_assert(EveryNameHasAMethod(), "the callback names and their methods must agree");

}  // namespace

void CScriptScene::registerCallbacks() {
    // In the order of the callback table.
    for (std::string_view name : lf::kScriptSceneCallbacks) {
        for (const NamedMethod& entry : kMethods) {
            if (entry.name == name) m_pScriptLayer->AddCallFunC(std::string(entry.name), this, entry.method);
        }
    }
    static constexpr auto kLocations =
        LocationMethods(std::make_index_sequence<lf::kLocationCallbacks.size()>());
    for (std::size_t i = 0; i < kLocations.size(); ++i)
        m_pScriptLayer->AddCallFunC(std::string(lf::kLocationCallbacks[i].name), this, kLocations[i]);
}
