// What a screen or a puzzle may ask of the play it belongs to. The play scene hands itself as this
// context to each screen and puzzle it makes, and they pass it on to the screens they open, so none of
// them reaches up to the play scene: play/ stands above screens/ and minigames/. Screens opened where no
// play runs (the main menu's save and load screen) are handed CScriptScene::outsidePlay().
#pragma once

#include <string>

class CLayerBase;
class CScriptLayer;

class CPlayContext {
public:
    // The running script: its variables, its bookmark, resuming it. Null where no play runs.
    virtual CScriptLayer* playScript() const = 0;
    // The control layer, whose touch a screen or puzzle over the play takes while it shows (which pauses
    // the script) and gives back when it goes. Null where no play runs.
    virtual CLayerBase* playControls() const = 0;
    // The play's item popup shows `item`; with `resume` the script runs on when the popup closes.
    virtual void callItemGetting(int item, bool resume) = 0;
    // The control layer shows `picture` as the item in use, with the cross that puts it away.
    virtual void showItem(const std::string& picture) = 0;
    // Seconds on the play scene's clock.
    virtual float playTime() const = 0;
    // A new play scene, started at the script `name` (a loaded slot, a scene of the history); the
    // running one goes at the frame's scene switch.
    virtual void enterPlay(const std::string& name) = 0;
    // Whether the story has the script `name` (the script file read if it was not): play entered at a
    // script it lacks would be an empty scene. True as well when the file does not load, which the play
    // scene then shows.
    virtual bool hasScript(const std::string& name) const = 0;

protected:
    ~CPlayContext() = default;
};
