// The wiring puzzle: three loose wires on the left are dragged, with a red line under the finger, into
// three sockets on the right. Once all three are plugged in, the pairing 1-2, 2-3, 3-1 (in any order)
// opens the way; any other offers a retry.
#pragma once

#include <array>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

class CWireConnectLayer : public CMiniGameLayer {
public:
    explicit CWireConnectLayer(CPlayContext& play);

    bool init() override;
    void initSetting();
    // Builds the picture with three loose wires and the close menu, replacing the previous ones.
    void initSpriteApply();
    void initScheduleSetting() {}
    void initWireSprite() {}

    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;
    // The drag line, over the whole puzzle picture.
    void draw(lf::Renderer* renderer) override;

    void touchBeginWireHeadCheck(const lf::Vec2& point);
    void touchEndSocketCheck(const lf::Vec2& point);
    void touchEndSocketConnectCheck();
    void touchEndValueSave();
    void touchEndConnectCheck();
    void touchEndValueResult();
    void touchEndSelectResetting();
    void popupRechange(lf::Ref* sender) override;

    // Wires and sockets are numbered 1 to 3.
    lf::Sprite* getWire(int wire) const { return m_pWire[wire - 1]; }
    lf::Sprite* getSocket(int socket) const { return m_pSocket[socket - 1]; }
    bool isDragging() const { return m_bDragging; }
    bool isConnected(int wire) const { return m_bConnected[wire - 1]; }
    bool isOccupied(int socket) const { return m_bOccupied[socket - 1]; }
    // The codes (10 x wire + socket) of the first, second and third connection; 0 before it is made.
    int getConnectionValue(int connection) const { return m_iValue[connection - 1]; }
    const lf::Vec2& getLineStart() const { return m_pointLineStart; }
    const lf::Vec2& getLineEnd() const { return m_pointLineEnd; }

protected:
    void reset() override;

private:
    void actionWireFade(int wire, bool in);

    std::array<lf::Sprite*, 3> m_pWire{};
    std::array<lf::Sprite*, 3> m_pSocket{};
    lf::Vec2 m_pointLineStart;
    lf::Vec2 m_pointLineEnd;
    bool m_bDragging = false;
    std::array<bool, 3> m_bDragged{};    // which wire the current drag started from
    std::array<bool, 3> m_bConnected{};  // per wire
    std::array<bool, 3> m_bSelected{};   // which socket the current drop landed on
    std::array<bool, 3> m_bOccupied{};   // per socket
    std::array<bool, 3> m_bDone{};       // the first, second and third connection are made
    std::array<int, 3> m_iAnswer{};
    std::array<int, 3> m_iValue{};
    int m_iLastCode = 0;
};
