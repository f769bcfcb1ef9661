// Box pieces: five numbered pieces are dragged into the five slots of a round panel. A piece dropped
// into its own slot lights up and locks; one dropped into another free slot stays there but can be
// taken out again; one dropped away from every free slot springs back. Five locked pieces open the box.
#pragma once

#include <array>
#include <string>

#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

struct PieceData {
    int id = 0;  // 1 to 5
    lf::Vec2 home;
    int slot = -1;
    lf::Sprite* sprite = nullptr;
    bool locked = false;
};

struct BoxData {
    int label = 0;  // as printed on the panel
    lf::Vec2 position;
    int piece = -1;  // index into the pieces
};

class CBox : public CMiniGameLayer {
public:
    explicit CBox(CPlayContext& play);

    bool init() override;
    // Every piece home, every slot empty, and the panel spinning in.
    void start();
    void initPieceData();
    void initBoxData();
    // Makes `sprite` (z-order 15) the first time and places it with its top-left corner at `position`.
    void createPieceImage(lf::Sprite*& sprite, const std::string& image, const lf::Vec2& position);
    static void changeImageSprite(lf::Sprite* sprite, const std::string& image);

    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;

    void pickPiece();
    // The free slot nearest to the held piece within 120, or -1.
    int checkPieceTarget() const;
    void drawPieceTarget();
    void actionAttachPiece();
    void actionReturnPiece();
    void afterAttachAction(int piece, int slot);
    void afterReturnAction(int piece);
    // Whether `piece` (index) belongs in `slot` (index).
    bool compareCorrect(int piece, int slot) const;
    // All five pieces locked.
    bool comparePieceAtBox() const;
    void afterStartAction();

    const PieceData& getPiece(int index) const { return m_pieces[index]; }
    const BoxData& getSlot(int index) const { return m_slots[index]; }
    lf::Sprite* getPanel() const { return m_pPanel; }
    lf::Sprite* getTargetMarker() const { return m_pTarget; }
    int getHeldPiece() const { return m_iHeld; }

protected:
    void reset() override { start(); }

private:
    std::array<PieceData, 5> m_pieces{};
    std::array<BoxData, 5> m_slots{};
    lf::Sprite* m_pPanel = nullptr;
    lf::Sprite* m_pTarget = nullptr;
    int m_iHeld = -1;
    int m_iTarget = -1;
    bool m_bHolding = false;
};
