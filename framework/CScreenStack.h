// The screens open over a scene, in the order they are drawn: the one on top takes the touches and the
// back key. Opening a screen takes the touch of the screen under it (or of the layer it opens over, when
// none is open); closing the top one gives the touch back to the screen under it. So a screen that
// something still covers never gets its touch back, whichever layer asked for the screen that covers it.
#pragma once

#include <vector>

class CLayerBase;

class CScreenStack {
public:
    CScreenStack() = default;
    CScreenStack(const CScreenStack&) = delete;
    CScreenStack& operator=(const CScreenStack&) = delete;
    ~CScreenStack();

    // `screen` opens over the screen drawn under it (the top one, unless it is drawn under an open screen,
    // as a puzzle's dialog is under the item popup the puzzle opened), or over `owner` when no screen is
    // open; that layer's touch goes off. A screen that is open already keeps its place.
    void Open(CLayerBase* screen, CLayerBase* owner);
    // `screen` closes, and with it the screens opened inside it (its descendants in the node tree), which
    // go out of sight with it. The screen under it (or the layer the first screen opened over) gets its
    // touch back when nothing is left above; otherwise the screen still open above covers it, and gives it
    // back when that one closes. Nothing for a screen that is not open.
    void Close(CLayerBase* screen);
    bool IsOpen(const CLayerBase* screen) const;
    // The screen on top, or null.
    CLayerBase* Top() const;
    // The back key: the top screen's OnBackKey(). False, with nothing done, when no screen is open.
    bool Back();

private:
    std::vector<CLayerBase*> m_listOpen;  // in drawing order, each retained while open
    CLayerBase* m_pBase = nullptr;        // retained while a screen is open: the first one's owner, or null
};
