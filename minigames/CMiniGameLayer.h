// What every puzzle shares: it covers the play scene and takes the control layer's touches and the
// music while shown, offers a close button, opens the success and retry dialogs, and on closing gives
// everything back, writes its result into "mg_clear" and lets the paused script run on.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "framework/CLayerBase.h"

namespace lf {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace lf

class CDialogLayer;
class CDialogLayer2;
class CPlayContext;
class CScriptLayer;
class CSoundManager;

class CMiniGameLayer : public CLayerBase {
public:
    // The class's fixed frame: what it calls itself, its music, its success text and its close button.
    struct Frame {
        const char* layerName;
        const char* music;
        const char* successText;
        const char* closeNormal;    // close button image
        const char* closeSelected;  // pressed
    };

    // `play` is the play the puzzle covers: it takes the play's control-layer touches and resumes its
    // script when it closes.
    CMiniGameLayer(const Frame& frame, CPlayContext& play);

    // The base's init and the sound manager; each puzzle builds its picture after calling this.
    bool init() override;
    // Takes over music and touches and starts the puzzle afresh.
    virtual void show();
    // Gives music and touches back, reports the result in "mg_clear" and resumes the script.
    void hide(lf::Ref* sender);
    // The back key presses the close button, where the puzzle has one and takes touches.
    void OnBackKey() override;
    // The result dialogs open only while the puzzle is open.
    void showSuccessDialog();
    // The retry question: yes runs popupRechange, no closes with "mg_clear" = 0.
    void showFailDialog();
    // Retry: back to the start state with touch on. Nothing in the base.
    virtual void popupRechange(lf::Ref* sender);

    // The layer's touch, then the close menu's, so a puzzle without touch has no live close button.
    void setTouchEnabled(bool enabled) override;
    void touchEnable() { setTouchEnabled(true); }
    void touchDisable() { setTouchEnabled(false); }

    bool isSuccess() const { return m_bSuccess; }
    lf::Menu* getCloseMenu() const { return m_pCloseMenu; }
    CDialogLayer2* getSuccessDialog() const { return m_pSuccessDialog; }
    CDialogLayer* getFailDialog() const { return m_pFailDialog; }

protected:
    // What show() runs to bring the puzzle to its start state, picture included.
    virtual void reset() = 0;
    // The first steps of show(): the music (all effects stopped first when asked), the control layer's
    // touches, visible with touch on.
    void takeOver(bool stopEffects);
    // The first steps of hide(): effects stopped, the music and the touches given back, hidden.
    void giveBack();
    // A new close menu at (0, 0) holding the close button at `position` with `anchor`, replacing the
    // previous one; added to `container` (the layer when null) at z-order `z`. Returns the button.
    lf::MenuItemImage* buildCloseMenu(const lf::Vec2& position, const lf::Vec2& anchor, int z,
                                      lf::Node* container = nullptr);
    // Removes the close menu from wherever it was added.
    void removeCloseMenu();
    void playEffect(const char* file);
    // The one-button dialog at z-order 600, made on first use: the success notice (and the lockpick's
    // failure notice).
    CDialogLayer2* successDialog();
    // Drops the current picture (its container and the shadow on the layer, with a close menu inside the
    // container) and starts an empty container at z-order `z`, with the shadow on the layer at z -1 when
    // `shadowOnLayer`; so that exactly one copy of the picture and its buttons exists.
    void newPicture(int z, bool shadowOnLayer);
    // A sprite of `file` in the picture's container; an empty one (never hit) when the file is missing.
    lf::Sprite* addSprite(const std::string& file, const lf::Vec2& position, const lf::Vec2& anchor, int z,
                          int tag = lf::Node::INVALID_TAG);
    // Keeps the sprite where it is and shows `file` instead.
    static void showImage(lf::Sprite* sprite, const std::string& file);

    CPlayContext& m_play;                       // the play scene, which outlives the puzzle
    CLayerBase* m_pParentLayer;                 // the play's control layer, whose touches we take
    CScriptLayer* m_pScriptLayer;               // the play's script, told the result and resumed by hide()
    CSoundManager* m_pSoundManager = nullptr;   // the singleton, from init()
    std::string m_strMusicToRestore;            // playing when show() ran; empty when none was
    bool m_bSuccess = false;                    // solved; hide() reports it
    CDialogLayer2* m_pSuccessDialog = nullptr;  // child at z 600 once needed
    CDialogLayer* m_pFailDialog = nullptr;      // child at z 600 once needed
    lf::Menu* m_pCloseMenu = nullptr;           // part of the current picture
    lf::Node* m_pPicture = nullptr;             // the current picture's container
    lf::Sprite* m_pShadow = nullptr;            // laid on the layer under the picture, where a puzzle does so

private:
    Frame m_frame;
};
