// Box pieces: the opening spin, the drag with its target marker, and locking the pieces in.
#include "minigames/CBox.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "framework/SetPos.h"

namespace {

// Lets the player drag five pieces onto five slots and locks the ones that fit. A press picks an
// unlocked piece, moves look for a slot near it, and the release starts a short glide whose
// callback records the outcome. m_iHeld stays set from the press until that callback, so no second
// piece can be taken meanwhile, while m_bHolding covers the drag alone. Who sits where is kept
// twice, in the piece's slot and in the slot's piece, and both must change together.
const CMiniGameLayer::Frame kFrame = {"Box", "bgm_miniGame.ogg", "조각을 맞췄습니다.",
                                      "wire_button_ESC_n.png", "wire_button_ESC_p.png"};

constexpr lf::Vec2 kCentre{0.5f, 0.5f};
constexpr float kReach = 120;
constexpr float kMoveTime = 0.1f;

// Slot by slot: the printed label, its centre from the top left.
constexpr struct {
    int label;
    float x, y;
} kSlots[5] = {{2, 640, 235}, {3, 764, 333}, {1, 716, 478}, {5, 554, 478}, {4, 510, 333}};

// The piece that belongs in the slot of each label (index 0 unused).
constexpr int kPieceForLabel[6] = {0, 5, 3, 1, 2, 4};

std::string PieceImage(int id, bool on) {
    return "Mg9_piece" + std::to_string(id) + (on ? "_on.png" : ".png");
}

}  // namespace

CBox::CBox(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CBox::init() {
    if (!CMiniGameLayer::init()) return false;
    newPicture(0, false);
    addSprite("common_img_shadow.png", {640, 360}, kCentre, 0);
    addSprite("Mg9_box.png", {640, 360}, kCentre, 1);
    m_pPanel = addSprite("Mg9_slot.png", {640, 360}, kCentre, 2);
    m_pTarget = addSprite("Mg9_target.png", {640, 360}, kCentre, 21);
    m_pTarget->setVisible(false);
    SetPos(buildCloseMenu({}, {0, 0}, 100), 960, 90);
    initPieceData();
    initBoxData();
    return true;
}

void CBox::start() {
    playEffect("fxs_mg10_lockOnChip.wav");
    initPieceData();
    initBoxData();
    // A restart may cut off a glide whose callback would have cleared these, so they are cleared
    // here. Left set, m_iHeld would make OnTouchesBegan ignore every press.
    m_iHeld = -1;
    m_iTarget = -1;
    m_bHolding = false;
    m_pTarget->setVisible(false);
    setTouchEnabled(false);
    // An earlier spin must not go on, or its callback would switch touch on before the new one
    // ends. Touch returns 0.9 s after the start: 0.4 s of waiting and 0.5 s of turning.
    m_pPanel->stopAllActions();
    m_pPanel->setRotation(144);
    m_pPanel->runAction(lf::Sequence::create(lf::DelayTime::create(0.4f), lf::RotateTo::create(0.5f, 0),
                                             lf::CallFunc::create([this] { afterStartAction(); })));
}

void CBox::afterStartAction() {
    playEffect("fxs_mg10_settingBasePanel.wav");
    setTouchEnabled(true);
}

void CBox::initPieceData() {
    for (int n = 1; n <= 5; ++n) {
        PieceData& piece = m_pieces[n - 1];
        // On a restart the sprite exists already. Its glide is stopped so that no late callback
        // seats the piece again, and a lit picture goes back to the plain one.
        if (piece.sprite != nullptr) {
            piece.sprite->stopAllActions();
            changeImageSprite(piece.sprite, PieceImage(n, false));
        }
        // The sprite pointer is passed by reference, so the first call fills it in. Piece 1 starts
        // at x = 430 and piece 5 at 430 + 4 * 105 = 850.
        createPieceImage(piece.sprite, PieceImage(n, false),
                         {430.0f + 105.0f * static_cast<float>(n - 1), 575});
        piece.id = n;
        // Read back after the placing, because home must be in the coordinates that setPosition()
        // and MoveTo take, not in the top-left ones used above.
        piece.home = piece.sprite->getPosition();
        piece.slot = -1;
        piece.locked = false;
    }
}

void CBox::initBoxData() {
    for (int i = 0; i < 5; ++i) m_slots[i] = {kSlots[i].label, SetPos(kSlots[i].x, kSlots[i].y), -1};
}

void CBox::createPieceImage(lf::Sprite*& sprite, const std::string& image, const lf::Vec2& position) {
    if (sprite == nullptr) sprite = addSprite(image, {}, kCentre, 15);
    SetPos(sprite, position.x, position.y);
}

void CBox::changeImageSprite(lf::Sprite* sprite, const std::string& image) {
    sprite->removeAllChildrenWithCleanup(true);
    showImage(sprite, image);
}

void CBox::OnTouchesBegan(const lf::Vec2& point) {
    // A piece still on its way to a slot or home counts as held.
    if (m_iHeld != -1) return;
    // The loop runs on after a hit, so where pieces overlap the one with the highest index is
    // taken.
    for (int i = 0; i < 5; ++i) {
        if (!m_pieces[i].locked && m_pieces[i].sprite->boundingBox().containsPoint(point)) {
            m_iHeld = i;
            m_bHolding = true;
        }
    }
    if (m_iHeld != -1) pickPiece();
}

void CBox::pickPiece() {
    PieceData& piece = m_pieces[m_iHeld];
    if (piece.slot == -1) return;
    // The slot is freed at the press, not at the drop. checkPieceTarget() accepts only empty
    // slots, so without this a piece could not be put back where it was.
    m_slots[piece.slot].piece = -1;
    piece.slot = -1;
}

void CBox::OnTouchesMoved(const lf::Vec2& point) {
    if (!m_bHolding) return;
    m_pieces[m_iHeld].sprite->setPosition(point);
    m_iTarget = checkPieceTarget();
    drawPieceTarget();
}

int CBox::checkPieceTarget() const {
    const lf::Vec2 at = m_pieces[m_iHeld].sprite->getPosition();
    // The first of equally near slots.
    const auto nearest =
        std::min_element(m_slots.begin(), m_slots.end(), [&at](const BoxData& a, const BoxData& b) {
            return at.distance(a.position) < at.distance(b.position);
        });
    return at.distance(nearest->position) <= kReach && nearest->piece == -1
               ? static_cast<int>(nearest - m_slots.begin())
               : -1;
}

void CBox::drawPieceTarget() {
    m_pTarget->setVisible(m_iTarget != -1);
    if (m_iTarget != -1) m_pTarget->setPosition(m_slots[m_iTarget].position);
}

void CBox::OnTouchesEnded(const lf::Vec2& /*point*/) {
    if (!m_bHolding) return;
    m_bHolding = false;
    // Worked out anew because a press without a move never set it. A seated piece that is merely
    // tapped is still at its slot's centre and so attaches there again.
    m_iTarget = checkPieceTarget();
    if (m_iTarget == -1) {
        actionReturnPiece();
    } else {
        actionAttachPiece();
    }
}

void CBox::actionAttachPiece() {
    const int piece = m_iHeld, slot = m_iTarget;
    lf::Sprite* sprite = m_pieces[piece].sprite;
    sprite->stopAllActions();
    // The callback carries its own copies of piece and slot. m_iHeld stays set during the 0.1 s
    // glide and is cleared in afterAttachAction().
    sprite->runAction(lf::Sequence::create(
        lf::EaseInOut::create(lf::MoveTo::create(kMoveTime, m_slots[slot].position), 0.1f),
        lf::CallFunc::create([this, piece, slot] { afterAttachAction(piece, slot); })));
}

void CBox::actionReturnPiece() {
    const int piece = m_iHeld;
    lf::Sprite* sprite = m_pieces[piece].sprite;
    sprite->stopAllActions();
    sprite->runAction(
        lf::Sequence::create(lf::EaseInOut::create(lf::MoveTo::create(kMoveTime, m_pieces[piece].home), 0.1f),
                             lf::CallFunc::create([this, piece] { afterReturnAction(piece); })));
}

void CBox::afterReturnAction(int piece) {
    m_pieces[piece].sprite->setPosition(m_pieces[piece].home);
    // Only now can another piece be picked up. The piece's slot is already -1, either from
    // pickPiece() or because it never had one.
    m_iHeld = -1;
    m_iTarget = -1;
}

void CBox::afterAttachAction(int piece, int slot) {
    PieceData& data = m_pieces[piece];
    data.sprite->setPosition(m_slots[slot].position);
    m_pTarget->setVisible(false);
    data.slot = slot;
    m_slots[slot].piece = piece;
    if (compareCorrect(piece, slot)) {
        playEffect("fxs_mg10_settingBasePanel.wav");
        // Locked pieces are skipped in OnTouchesBegan(), so a right piece can't be taken out
        // again. A wrong one stays unlocked and keeps its slot occupied until it is picked up.
        data.locked = true;
        changeImageSprite(data.sprite, PieceImage(data.id, true));
    } else {
        playEffect("fxs_mg10_insertChipInSlot.wav");
    }
    m_bHolding = false;
    m_iHeld = -1;
    m_iTarget = -1;
    if (comparePieceAtBox()) {
        lf::Log("comparePieceAtBox");
        // The last piece is in; touch goes off for the 1.5 s before the dialog.
        setTouchEnabled(false);
        runAction(lf::Sequence::create(lf::DelayTime::create(1.5f),
                                       lf::CallFunc::create([this] { showSuccessDialog(); })));
    }
}

bool CBox::compareCorrect(int piece, int slot) const {
    // Goes from slot index to printed label to piece id. Slot 0 has label 2, and kPieceForLabel[2]
    // is 3, so piece id 3, at index 2, belongs there.
    return kPieceForLabel[m_slots[slot].label] == m_pieces[piece].id;
}

bool CBox::comparePieceAtBox() const {
    return std::all_of(m_pieces.begin(), m_pieces.end(), [](const PieceData& piece) { return piece.locked; });
}
