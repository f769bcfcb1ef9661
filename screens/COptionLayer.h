// The settings screen: three on/off switches (sound effects, music, vibration). A switch shows its new
// state at once and ignores touches for 0.55 s while the change completes; the settings apply at once
// through the managers and are written to "Config.dat" when the screen is left by its back button.
#pragma once

#include "framework/CLayerBase.h"

namespace lf {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace lf

class CConfigurationManager;

class COptionLayer : public CLayerBase {
public:
    static constexpr float kSwitchSeconds = 0.55f;

    explicit COptionLayer(CLayerBase* owner);

    bool init() override;
    // The layer's and its back button's touch.
    void setTouchEnabled(bool on) override;
    void showOption();
    void hideOption();
    void onClickBack(lf::Ref* sender);
    // The back key presses the back button, which writes the settings.
    void OnBackKey() override { onClickBack(nullptr); }
    void OnTouchesBegan(const lf::Vec2& point) override;
    void setEffectFlag(bool on);
    void setBGMFlag(bool on);
    void setVibrationFlag(bool on);
    // The halves of the switch changes that run 0.55 s later.
    void setEffectOn();
    void setEffectOff();
    void setBGMOn();
    void setBGMOff();
    void setVibrationOn();
    void setVibrationOff();

    lf::MenuItemImage* GetBackButton() const { return m_pBackButton; }
    lf::Sprite* GetMusicSwitch() const { return m_pMusicSwitch; }
    lf::Sprite* GetEffectSwitch() const { return m_pEffectSwitch; }
    lf::Sprite* GetVibrationSwitch() const { return m_pVibrationSwitch; }
    bool IsReady() const { return m_bReady; }

private:
    // Shows `on` on `sprite`, ignores touches, and runs `second` after 0.55 s, which makes it ready again.
    void change(lf::Sprite* sprite, bool on, void (COptionLayer::*second)());

    CLayerBase* m_pOwner;                               // borrowed
    CConfigurationManager* m_pConfiguration = nullptr;  // the settings singleton
    lf::Menu* m_pMenu = nullptr;                        // child, z 10
    lf::MenuItemImage* m_pBackButton = nullptr;         // in the menu
    lf::Sprite* m_pMusicSwitch = nullptr;               // child, z 9
    lf::Sprite* m_pEffectSwitch = nullptr;              // child, z 9
    lf::Sprite* m_pVibrationSwitch = nullptr;           // child, z 9
    bool m_bReady = true;
};
