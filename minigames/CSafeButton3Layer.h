// The second keypad safe (code 7418): key clicks only, and a lock lamp that fades into the open one
// when the safe opens.
#pragma once

#include "minigames/CKeypadSafeLayer.h"

class CSafeButton3Layer : public CKeypadSafeLayer {
public:
    explicit CSafeButton3Layer(CPlayContext& play);

    void actionCloseLEDFadeIn() { actionFade(m_pLock, true); }
    void actionCloseLEDFadeOut() { actionFade(m_pLock, false); }
    void actionOpenLEDFadeIn() { actionFade(m_pOpen, true); }
    void actionOpenLEDFadeOut() { actionFade(m_pOpen, false); }

protected:
    // A new launch is a retry: it logs as one.
    void reset() override { popupRechange(nullptr); }
    void actionWinChangeLED() override;
};
