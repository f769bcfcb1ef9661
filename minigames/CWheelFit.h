// Gear fitting: four loose gears of three sizes go onto three pegs (a lower and an upper place each) to
// link the turning drive gear with the clock gear. Each placement must be an arrangement the table of
// allowed arrangements knows; gears linked to the drive turn, and the one complete arrangement sets the
// clock going.
#pragma once

#include <array>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

struct WheelData {
    lf::Sprite* sprite = nullptr;
    int size = 0;  // 1 small, 2 middle, 3 large
    bool movable = false;
    lf::Vec2 home;
    int peg = -1;
};

struct FitData {
    int lower = -1;  // gear index
    int upper = -1;
    int count = 0;
    lf::Sprite* sprite = nullptr;
};

class CWheelFit : public CMiniGameLayer {
public:
    // The arrangement that links the drive gear to the clock.
    static constexpr int kSolution = 146;

    explicit CWheelFit(CPlayContext& play);

    bool init() override;
    // Every gear home, pegs 1 and 2 and the top of peg 0 empty, only the drive gear turning.
    void start();
    void initWheelData();
    void initFitData();

    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;

    void pickWheel();
    void detachWheel();
    // The peg the held gear would go onto, or -1; stores the arrangement that would result.
    int checkWheelTarget();
    void drawWheelTarget();
    void actionAttachWheel(int target);
    void actionReturnWheel();
    void afterAttachAction(int gear, int peg);
    void afterReturnAction(int gear);

    // The arrangement code of the five places (sizes, -1 for empty): -1 or -2 when the table refuses it.
    static int getWheelPatternIndex(int peg0Upper, int peg1Lower, int peg1Upper, int peg2Lower,
                                    int peg2Upper);
    // Sets the gears turning as the stored arrangement links them.
    void actionRotationWheel();
    // Adds the size's tooth offset to the sprite's rotation; returns the size's speed (degrees a second).
    static float getAngleSpeedAndSettinRotation(int size, lf::Sprite* sprite);

    const WheelData& getWheel(int index) const { return m_wheels[index]; }
    const FitData& getPeg(int index) const { return m_pegs[index]; }
    lf::Sprite* getTargetMarker() const { return m_pTarget; }
    int getPatternIndex() const { return m_iPattern; }
    int getHeldWheel() const { return m_iHeld; }

protected:
    void reset() override { start(); }

private:
    // Places `sprite` so that its centre lies at (x + 240, 630 - y).
    static void place(lf::Sprite* sprite, float x, float y);
    // The size on a place of a peg, -1 when empty.
    int sizeAt(int gear) const { return gear == -1 ? -1 : m_wheels[gear].size; }
    // Turns the gear forever at its speed, after its offset; clockwise or not.
    void turn(int gear, bool clockwise);

    std::array<WheelData, 6> m_wheels{};
    std::array<FitData, 3> m_pegs{};
    lf::Sprite* m_pTarget = nullptr;
    int m_iHeld = -1;
    int m_iTarget = -1;
    int m_iPattern = -1;
    bool m_bMoving = false;  // a dropped gear is sliding onto its peg or home
};
