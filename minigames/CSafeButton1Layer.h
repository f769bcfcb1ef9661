// The first keypad safe (code 3859): key clicks, a sound for a right and a wrong code, and two lamps
// that change from "locked" to "open" when the safe opens.
#pragma once

#include "minigames/CKeypadSafeLayer.h"

class CSafeButton1Layer : public CKeypadSafeLayer {
public:
    explicit CSafeButton1Layer(CPlayContext& play);

    void actionCloseLEDFadeIn() { actionFade(m_pLock, true); }
    void actionCloseLEDFadeOut() { actionFade(m_pLock, false); }
    void actionOpenLEDFadeIn() { actionFade(m_pOpen, true); }
    void actionOpenLEDFadeOut() { actionFade(m_pOpen, false); }

protected:
    void reset() override;
    void actionWinChangeLED() override;
};
