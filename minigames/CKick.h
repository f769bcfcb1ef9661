// The door that must be kicked open: each press of the kick button shakes the door and fills the gauge
// a little; the tenth breaks the door and the success dialog follows. No way to fail, no close button.
#pragma once

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Menu;
class Sprite;
}  // namespace lf

class CKick : public CMiniGameLayer {
public:
    static constexpr int kKicksToOpen = 10;

    explicit CKick(CPlayContext& play);

    bool init() override;
    // The closed door and an empty gauge.
    void start();
    void onClickKickPoint(lf::Ref* sender);
    void failOpenDoor();
    void succedOpenDoor();
    void setFlagKickFalse() { m_bBusy = false; }
    void drawGauge();
    // One vibration straight to the host: the vibration setting does not apply to the kick.
    void doVibration();

    void setTouchEnabled(bool enabled) override;

    int getKickCount() const { return m_iKickCount; }
    bool isBusy() const { return m_bBusy; }
    lf::Sprite* getDoor() const { return m_pDoor; }
    lf::Sprite* getGauge() const { return m_pGauge; }
    lf::Menu* getKickMenu() const { return m_pKickMenu; }
    // The gauge's height in pixels after `kicks` kicks (1 to 10).
    static int GaugeHeight(int kicks);

protected:
    void reset() override;

private:
    // The door shows `file` whole, without what was drawn on it.
    void setDoorPicture(const char* file);

    int m_iKickCount = 0;
    bool m_bBusy = false;  // a shake runs: presses are dropped
    lf::Sprite* m_pDoor = nullptr;
    lf::Sprite* m_pGauge = nullptr;
    lf::Sprite* m_pGaugeBar = nullptr;
    lf::Menu* m_pKickMenu = nullptr;
};
