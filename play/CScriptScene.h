// The play scene: hosts the script interpreter and the heads-up layer, loads the story, and answers the
// script's named callbacks (main menu, vibration, locations, the puzzles and screens it opens). It is the
// play context of every screen and puzzle it makes, and publishes itself and its script layer through
// two statics that are empty outside play, for the code above it that has no context.
#pragma once

#include <cstddef>
#include <string>

#include "framework/CSceneBase.h"
#include "screens/CPlayContext.h"

class CBox;
class CControlLayer;
class CDarkRoom;
class CDrugMixLayer;
class CEndingCredit;
class CItemGettingLayer;
class CKick;
class CLockpick;
class CSafeButton1Layer;
class CSafeButton2Layer;
class CSafeButton3Layer;
class CSafeDialLayer;
class CScriptLayer;
class CSpot_the_Difference;
class CVibrationManager;
class CWheelFit;
class CWireConnectLayer;

class CScriptScene : public CSceneBase, public CPlayContext {
public:
    // The story's script file, found in the resource roots.
    static constexpr const char* kScriptFile = "ko.xml";

    CScriptScene();
    ~CScriptScene() override;

    bool init() override;
    void OnUpdate(float dt) override;

    // Queues the script `sceneName` and lets its first event run on the next frame.
    void loadScript(const std::string& sceneName);
    static CScriptLayer* getScriptLayer() { return m_pScriptLayer; }
    // True while the item popup shows an item.
    bool isShowingItem();
    CControlLayer* getControlLayer() const { return m_pControlLayer; }

    // The most recently constructed play scene; null outside play.
    static CScriptScene* s_pScriptScene;
    // The script layer of the most recently initialised play scene; null outside play.
    static CScriptLayer* m_pScriptLayer;

    // The play context of the screens and puzzles this scene makes.
    CScriptLayer* playScript() const override { return m_pScript; }
    CLayerBase* playControls() const override;
    // Shows the item popup for `itemNumber`; `resume` lets the popup resume the script when it closes.
    void callItemGetting(int itemNumber, bool resume) override;
    void showItem(const std::string& picture) override;
    float playTime() const override { return GetTime(); }
    void enterPlay(const std::string& name) override;
    bool hasScript(const std::string& name) const override;
    // The context of screens opened where no play runs: no script and no control layer; entering play
    // starts a play scene.
    static CPlayContext& outsidePlay();

    // Named callbacks (see ScriptSceneCallbacks.h for the names they are registered under).
    // The item popup for the item in the script variable "gettingItem"; the script goes on when it closes.
    void callItemGetting();
    void callMainMenu();
    template <int N>
    void callVibration();  // code 500 + N
    template <std::size_t I>
    void callLocation();  // the I-th location text
    void callSafeDial();
    void callSafeButton1();
    void callSafeButton3();
    void callSafeButton2();
    void callWireConnect();
    void callLockPick();
    void callDrugMix();
    void callBox();
    void callWheelFit();
    void callSpot_the_Difference();
    void callKick();
    void callDarkRoom();
    // The ending credits, which end in the main menu: the script does not go on.
    void callGameOver();

private:
    void registerCallbacks();
    // Creates the puzzle on its first call (over everything at z-order 100, taking the control layer's
    // touches) and shows it; later calls only show it again.
    template <class Puzzle>
    void launchMiniGame(Puzzle*& puzzle);

    CScriptLayer* m_pScript = nullptr;  // child; m_pScriptLayer follows the newest play scene instead
    CControlLayer* m_pControlLayer = nullptr;
    // The screens and puzzles below are created on their first call and live as long as the scene.
    CBox* m_pBox = nullptr;
    CDarkRoom* m_pDarkRoom = nullptr;
    CDrugMixLayer* m_pDrugMix = nullptr;
    CKick* m_pKick = nullptr;
    CLockpick* m_pLockpick = nullptr;
    CSafeButton1Layer* m_pSafeButton1 = nullptr;
    CSafeButton2Layer* m_pSafeButton2 = nullptr;
    CSafeButton3Layer* m_pSafeButton3 = nullptr;
    CSafeDialLayer* m_pSafeDial = nullptr;
    CSpot_the_Difference* m_pSpotTheDifference = nullptr;
    CWheelFit* m_pWheelFit = nullptr;
    CWireConnectLayer* m_pWireConnect = nullptr;
    CEndingCredit* m_pEndingCredit = nullptr;
    CItemGettingLayer* m_pItemGetting = nullptr;
    CVibrationManager* m_pVibrationManager = nullptr;  // the vibration singleton
};
