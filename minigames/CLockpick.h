// The lockpick: a pick in a keyhole is swung with the finger to feel for the one right position, where
// it jams with a long jiggle and vibration (three trap positions give a short one); the turn button
// then tries the lock. Three failed turns end the puzzle; there is no close button.
#pragma once

#include <array>
#include <initializer_list>
#include <utility>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class FiniteTimeAction;
class Menu;
class Sprite;
}  // namespace lf

class CVibrationManager;

class CLockpick : public CMiniGameLayer {
public:
    explicit CLockpick(CPlayContext& play);

    bool init() override;
    // Also takes away the item the player had chosen and the pick item (30), then starts afresh.
    void show() override;
    // Fresh zones, three tries, a new pick pointing straight up, the keyhole back at rest.
    void start();

    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;

    // The direction of `point` from the pick's pivot, clockwise from straight up, in degrees.
    float getDegree(const lf::Vec2& point) const;
    // 0 for the right zone, 1 to 3 for the traps, -1 for none.
    int checkBoundary(float rotation) const;
    void actionBoundary(int zone);
    void doVibration1();
    void doVibration2();
    void onTouchSpine(lf::Ref* sender);
    void succedOpenDoor();
    void failOpenDoor();
    void setOpenningFlag() { m_bTurning = false; }
    // The one-button dialog with the failure notice; confirming it closes the puzzle.
    void showFailDialog();

    // The turn menu follows the layer's touch.
    void setTouchEnabled(bool enabled) override;

    lf::Sprite* getPick() const { return m_pPick; }
    lf::Sprite* getKeyhole() const { return m_pKeyhole; }
    lf::Menu* getTurnMenu() const { return m_pTurnMenu; }
    int getTriesLeft() const { return m_iTriesLeft; }
    bool isDragging() const { return m_bDragging; }
    bool isTurning() const { return m_bTurning; }

protected:
    void reset() override { start(); }

private:
    // Vibration `code`, and on the pick rotate-to steps of 0.05 s to its rotation plus or minus (as
    // `signs` say) (lrand48() % modulus + least) / 10 degrees, each drawn anew.
    void jiggle(int code, std::initializer_list<int> signs, long modulus, long least);
    void shakeKeyhole(lf::FiniteTimeAction* after);

    CVibrationManager* m_pVibrationManager = nullptr;
    lf::Sprite* m_pPick = nullptr;     // on the layer, or on the keyhole once the lock turned
    lf::Sprite* m_pKeyhole = nullptr;  // turns on success, shakes on failure
    lf::Menu* m_pTurnMenu = nullptr;
    int m_iTriesLeft = 3;
    bool m_bDragging = false;
    bool m_bInZone = false;
    bool m_bTurning = false;
    std::array<std::pair<float, float>, 4> m_zones{};
    float m_fMinRotation = -210;
    float m_fMaxRotation = 30;
};
