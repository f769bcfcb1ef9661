// The machine room in darkness: a torch's beam sweeps it along a fixed path for 12 s, then the layer
// closes by itself and the script runs on. It takes no input and reports no result ("mg_clear" stays).
#pragma once

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Menu;
class Sprite;
}  // namespace lf

class BgLight;
class SpotLight;

class CDarkRoom : public CMiniGameLayer {
public:
    explicit CDarkRoom(CPlayContext& play);

    bool init() override;
    // The frame's take-over with every effect stopped; the sweep starts on the next action step.
    void show() override;
    // The sweep from (800, 500), closing the room at its end.
    void start();
    // Gives music and touches back and resumes the script, without writing "mg_clear".
    void hide(lf::Ref* sender);

    void setTouchEnabled(bool enabled) override;

    BgLight* getBgLight() const { return m_pBgLight; }
    SpotLight* getSpotLight() const { return m_pSpotLight; }

protected:
    void reset() override { start(); }

private:
    lf::Sprite* m_pRoom = nullptr;
    BgLight* m_pBgLight = nullptr;
    SpotLight* m_pSpotLight = nullptr;
    lf::Menu* m_pMenu = nullptr;  // empty; switched with the touch
};
