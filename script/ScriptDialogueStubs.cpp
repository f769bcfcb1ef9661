// TEMPORARY: lets lanternfly_script link until ScriptDialogue.cpp, ScriptSound.cpp and ScriptChoice.cpp
// land. Whoever commits those files deletes this one in the same commit.
#include "CScriptLayer.h"

// Gives the layer's touch, text, sound and choice handlers bodies that ignore their arguments and
// change no state, so a script event that reaches one has no effect.
void CScriptLayer::OnTouchesBegan(const lf::Vec2&) {}
void CScriptLayer::OnTouchesMoved(const lf::Vec2&) {}
void CScriptLayer::OnTouchesEnded(const lf::Vec2&) {}
void CScriptLayer::OnTouchesCancelled(const lf::Vec2&) {}
void CScriptLayer::OnTouchButton(lf::Ref*) {}
// OnWait calls this after moving the "#00#" node to the end of the line; with an empty body that
// move is all that happens.
void CScriptLayer::OnCallCursor() {}

// Returns 0 as OnCG does, where OnDelay returns its seconds. The body ends in a brace, so uses
// take no semicolon.
#define LF_STUB(name) \
    float CScriptLayer::name(const ScriptEvent&, bool) { return 0.0f; }
LF_STUB(OnLines)
LF_STUB(OnLinesContinue)
LF_STUB(OnLinesWidth)
LF_STUB(OnLinesHide)
LF_STUB(OnLinesNewRow)
LF_STUB(OnLinesColor)
LF_STUB(OnLinesSpeed)
LF_STUB(OnLinesAlign)
LF_STUB(OnLinesRowPitch)
LF_STUB(OnLinesErase)
LF_STUB(OnWindowHide)
LF_STUB(OnWindowShow)
LF_STUB(OnWindowSkin)
LF_STUB(OnLinesPosition)
LF_STUB(OnLinesSize)
LF_STUB(OnLinesFont)
LF_STUB(OnLinesShadowColor)
LF_STUB(OnLinesShadowPosition)
LF_STUB(OnLinesHeight)
LF_STUB(OnMusic)
LF_STUB(OnMusicOff)
LF_STUB(OnEffect)
LF_STUB(OnEffectOff)
LF_STUB(OnVoice)
LF_STUB(OnVoiceOff)
LF_STUB(OnChoices)
LF_STUB(OnChoiceWait)
LF_STUB(OnChoiceButton)
LF_STUB(OnChoiceArea)
LF_STUB(OnCursor)
LF_STUB(OnTouchImage)
LF_STUB(OnButtonTouchImage)
LF_STUB(OnTouchImageDelete)
LF_STUB(OnButtonTouchImageDelete)
#undef LF_STUB
