// The script interpreter: the layer that plays the story from the script file, one event per frame.
// Its state is process-wide (the g_ globals below) so that screens, puzzles and the save code reach the
// running script and so that it outlives the layer; a new play scene's init() resets it.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "framework/CLayerBase.h"
#include "script/ScriptCommands.h"

namespace lf {
class Node;
class Ref;
}  // namespace lf

// A script: a named list of events.
using Script = std::vector<ScriptEvent>;

// Why the last script file did not load: TinyXML's line, column and message (line 0 when the file could
// not be read).
struct ScriptLoadError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;
};

// The failure of the last LoadScriptFile that read a file anew; empty after a load that succeeded.
const std::optional<ScriptLoadError>& LastScriptLoadError();

// The script file's line of each event, script by script, parallel to g_mapScript (the author tools
// point at the event); written with it by LoadScriptFile.
extern std::map<std::string, std::vector<int>> g_mapScriptEventLines;

// A named callback: the object to call and its parameterless member operation, bound together.
struct CallFunCInfo {
    lf::Ref* pTarget = nullptr;       // borrowed; the play scene outlives its script layer
    std::function<void()> pFunction;  // calls the member operation on pTarget
};

// --- Process-wide script state. init() resets all of it except g_mapScript and g_mapFilePath.
extern std::map<std::string, Script> g_mapScript;          // script table, written only by LoadScriptFile
extern std::list<ScriptEvent> g_listEventList;             // event queue; the front runs next
extern bool g_bEvent;                                      // the next event may run on the next frame
extern bool g_bTouchEvent;                                 // waiting for a touch ("대기")
extern bool g_bTouchMenu;                                  // waiting for a choice button
extern bool g_bNotDelay;                                   // continuous run: every command continues at once
extern float g_fScriptTimer;                               // seconds until the timer script; -1 = no timer
extern std::string g_strScriptName;                        // the timer script
extern std::string g_strBookMark;                          // script a saved game resumes from
extern std::map<std::string, std::int32_t> g_mapVariable;  // local variables
extern std::map<std::string, std::int32_t> g_mapGlobalVariable;  // global variables
extern std::map<std::string, CallFunCInfo> g_mapCallFunC;        // named callbacks
extern std::map<std::string, std::string> g_mapFilePath;         // resource file substitutions
extern std::list<std::string> g_listButtonCG;                 // choice buttons on screen, in creation order
extern std::map<std::string, std::string> g_mapButtonScript;  // choice button -> script it fires
extern std::string g_strTouchName;                            // button under the finger when the touch began
extern std::string g_strSaveTouchName;                        // button that fires if the finger is lifted now
extern std::map<std::string, std::vector<std::string>> g_mapAnimation;  // animation -> frame files
extern std::map<std::string, float> g_mapAnimationFrameTime;            // animation -> seconds per frame
extern std::map<std::string, std::uint32_t> g_mapEffect;  // looping effects started by scripts -> sound id
extern bool g_bSound;                                     // music on
extern bool g_bEffect;                                    // effect sounds on
extern bool g_bVoicePlay;                                 // voice on
extern std::uint32_t g_iVoiceIndex;                       // sound id of the playing voice line; 0 = none
extern std::string g_strBackGoundMusicFile;               // the looping music a script started last
extern std::int32_t g_iLinesWidthSize;                    // dialogue: widest row
extern std::int32_t g_iLinesCount;                        // dialogue: current row
extern std::int32_t g_iLCount;                            // dialogue: row pieces on screen
extern lf::Color3B g_ccc3LinesColor;                      // dialogue: text colour
extern float g_fLinesSpeed;                  // dialogue: seconds to type a row as wide as the line width
extern float g_fLinesAnchorPoint;            // dialogue: 0 left, 0.5 centre, 1 right
extern std::int32_t g_iLinesHeightSpace;     // dialogue: row pitch
extern lf::Vec2 g_pointLinesPosition;        // dialogue: left-middle point of row 0
extern std::int32_t g_iLinesSize;            // dialogue: font size
extern std::string g_strLinesFont;           // dialogue: font file
extern lf::Color3B g_ccc3LInesShadowColor;   // dialogue: shadow colour
extern lf::Vec2 g_pointLinesShadowPosition;  // dialogue: shadow offset
extern std::int32_t g_iLinesHeight;          // dialogue: text area height
extern std::uint8_t g_byWindowOpacity;       // dialogue: window image opacity

// Called by the per-frame driver with every event right before it runs (null removes it). For traces of
// automated play; init() leaves it in place.
void SetScriptEventObserver(std::function<void(const ScriptEvent&)> observer);

// Where a queued event came from: its script and its place in it (from 0). Author tools turn it into a
// line of the script file.
struct ScriptEventOrigin {
    bool known = false;  // false for events a command made up (a carried dialogue page) or queued by hand
    std::string script;
    std::size_t index = 0;
};
// The origin of the event the driver runs now (or ran last).
const ScriptEventOrigin& RunningEventOrigin();
// The script file's line of that event; 0 when it is not known.
int RunningEventLine();

class CScriptLayer : public CLayerBase {
public:
    // A command's continue delay that schedules nothing: a touch, a choice or a callback resumes.
    static constexpr float kWaitForResume = -1.0f;

    CScriptLayer();
    ~CScriptLayer() override;

    bool init() override;
    void OnUpdate(float dt) override;

    // --- Script file and queue.
    // Touches only the script table, so it can run before any play scene exists.
    static void LoadScriptFile(const std::string& file);
    // Queues the events of script `name` from its event `from` on (0: the whole script).
    void LoadScript(const std::string& name, std::size_t from = 0);
    // Call-with-data form of LoadScript: `data` is a new std::string naming the script, freed here.
    void OnLoadScript(lf::Node* node, void* data);
    // Continue: the next event runs on the next frame.
    void OnEvent();
    void OnLayerTouchEventTrue();
    // Performs one event; `timed` false makes every duration 0 and schedules no continuation.
    void OnEvent(const ScriptEvent& event, bool timed);

    // --- Variables.
    void SetVariable(const std::string& name, std::int32_t value);
    std::int32_t GetVariable(const std::string& name);
    std::map<std::string, std::int32_t> GetVariableList();
    std::vector<std::string> GetVariableName();

    // --- Resources, callbacks, queries and switches.
    void AddResourcePathFile(const std::string& key, const std::string& path);
    std::string GetResourceFile(const std::string& name);
    void AddCallFunC(const std::string& name, lf::Ref* target, std::function<void()> function);
    template <class T>
    void AddCallFunC(const std::string& name, T* target, void (T::*method)()) {
        AddCallFunC(name, target, [target, method] { (target->*method)(); });
    }
    void DelCallFunC(const std::string& name);
    void AllDeleteCallFunC();
    std::string GetBookMark();
    void PauseScript();
    void ResumeScript();
    void SetSoundOnOff(bool on);
    void SetEffectOnOff(bool on);
    bool GetSoundOnOff();
    bool GetEffectOnOff();
    void SetVoicePlay(bool on);
    std::string GetPlayBackgroundMusicFile();
    bool GetWaitEventState();
    bool GetButtonWaitEventState();

    // Touches, the touch cursor and the voice line.
    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;
    void OnTouchesCancelled(const lf::Vec2& point) override;
    void OnTouchButton(lf::Ref* sender);
    void OnCallCursor();
    // Stops the voice line playing (g_iVoiceIndex) if any; a new line and an ended touch wait cut it.
    void StopVoiceLine();
    // The text of a dialogue row piece or its shadow ("Line_%d", "Line_shadow_%d"), with its trailing
    // space; empty for any other node. For state dumps and tests: a piece draws its text as a picture.
    static std::string GetLinePieceText(const lf::Node* node);

private:
    // Schedules the continuation of a command that asked for `delay` seconds (or kWaitForResume).
    void ContinueAfter(float delay, bool timed);
    // The node a picture command acts on: the named node, or a choice button's tag-10 item.
    lf::Node* GetScriptTarget(const std::string& name);
    // Stops the touch cursor "#00#" and hides it.
    void HideCursor();
    // Forgets `name` as a choice button (first list entry and its script).
    void ForgetButton(const std::string& name);
    // Empties the texture cache; textures still in use live on through their sprites.
    void EmptyTextureCache();

    // Each command handler performs its command and returns its continue delay in seconds (0 = next frame,
    // kWaitForResume = wait, kResumedByCallback = a callback resumes); `timed` false makes its durations 0.
    // The handler table in CScriptLayer.cpp names one per command word.
    using CommandHandler = float (CScriptLayer::*)(const ScriptEvent& event, bool timed);
    static CommandHandler HandlerOf(ScriptCommand command);
    // A started callback resumes the script itself: no continuation, even in continuous run.
    static constexpr float kResumedByCallback = -2.0f;

    // One handler per command word, OnName for the row SCRIPT_COMMAND(word, Name, ...), written in its
    // topic's file (ScriptPicture, ScriptDialogue, ScriptSound, ScriptChoice, ScriptEffects,
    // ScriptVariables).
#define SCRIPT_COMMAND(word, Name, ...) float On##Name(const ScriptEvent& event, bool timed);
#include "script/ScriptCommandList.h"

    // What several handlers share.
    float OnFade(const ScriptEvent& event, bool timed, std::uint8_t opacity);
    float StoreVariable(const ScriptEvent& event, bool global);
    float TestCondition(const ScriptEvent& event, bool withElse);
};
