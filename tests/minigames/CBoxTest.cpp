// Box pieces dragged on the fixed-step clock: the opening spin, each piece locked into its own slot,
// wrong slots, drops that send a piece home, and a launch that starts afresh.
#include "minigames/CBox.h"

#include <gtest/gtest.h>

#include "engine/core/Menu.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

// Slot centres in design coordinates, by slot index, and the piece (1 to 5) that belongs in each.
constexpr lf::Vec2 kSlot[5] = {{640, 485}, {764, 387}, {716, 242}, {554, 242}, {510, 387}};
constexpr int kOwnPiece[5] = {3, 1, 5, 4, 2};

// Piece n's home: its 90 x 90 picture's top-left corner at (325 + 105 n, 575) from the top left.
lf::Vec2 Home(int piece) {
    return {475.0f + 105.0f * static_cast<float>(piece - 1), 100};
}

class BoxTest : public lf_test::MiniGameTest {
protected:
    CBox* Open() {
        Launch("Box");
        engine_->advance(0.95);  // the panel spins in
        return dynamic_cast<CBox*>(scene_->GetLayer("Box"));
    }
    // Drags from `from` to `to` and lets the piece settle.
    void Move(const lf::Vec2& from, const lf::Vec2& to) {
        DragThrough(from, {(from + to) * 0.5f, to});
        engine_->advance(0.15);
    }
};

TEST_F(BoxTest, EachPieceInItsOwnSlotLocksAndAllFiveOpenTheBox) {
    Launch("Box");
    CBox* box = dynamic_cast<CBox*>(scene_->GetLayer("Box"));
    EXPECT_FLOAT_EQ(box->getPanel()->getRotation(), 144);
    EXPECT_FALSE(box->isTouchEnabled());
    Move(Home(3), kSlot[0]);  // during the opening: nothing moves
    EXPECT_EQ(box->getPiece(2).slot, -1);
    EXPECT_EQ(box->getPiece(2).sprite->getPosition(), Home(3));
    engine_->advance(0.8);
    EXPECT_FLOAT_EQ(box->getPanel()->getRotation(), 0);
    EXPECT_TRUE(box->isTouchEnabled());

    for (int slot = 0; slot < 5; ++slot) {
        const int piece = kOwnPiece[slot];
        SCOPED_TRACE(piece);
        const int locks = CountAudio("effect-play", "fxs_mg10_settingBasePanel.wav");
        Move(Home(piece), kSlot[slot] + lf::Vec2(30, -30));  // near enough
        const PieceData& data = box->getPiece(piece - 1);
        EXPECT_EQ(data.slot, slot);
        EXPECT_EQ(box->getSlot(slot).piece, piece - 1);
        EXPECT_TRUE(data.locked);
        EXPECT_EQ(data.sprite->getPosition(), kSlot[slot]);
        EXPECT_EQ(ImageOf(data.sprite), "Mg9_piece" + std::to_string(piece) + "_on.png");
        EXPECT_EQ(CountAudio("effect-play", "fxs_mg10_settingBasePanel.wav"), locks + 1);
        EXPECT_FALSE(box->getTargetMarker()->isVisible());
    }
    EXPECT_FALSE(box->isTouchEnabled());
    Move(kSlot[0], Home(3));  // a locked piece stays
    EXPECT_EQ(box->getPiece(2).slot, 0);
    engine_->advance(1.1);
    EXPECT_FALSE(DialogShown(box->getSuccessDialog()));
    engine_->advance(0.4);  // 1.5 s after the last lock, and the dialog's 0.1 s
    ASSERT_TRUE(DialogShown(box->getSuccessDialog()));
    ConfirmSuccess(box);
    EXPECT_EQ(Var("mg_clear"), 1);
}

TEST_F(BoxTest, AWrongSlotKeepsThePieceUntilItIsTakenOutAndBadDropsSendItHome) {
    CBox* box = Open();
    Move(Home(1), kSlot[0]);  // the slot labelled 2 is piece 3's
    EXPECT_EQ(box->getPiece(0).slot, 0);
    EXPECT_FALSE(box->getPiece(0).locked);
    EXPECT_EQ(ImageOf(box->getPiece(0).sprite), "Mg9_piece1.png");
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg10_insertChipInSlot.wav"), 1);

    const struct {
        const char* label;
        int piece;
        lf::Vec2 to;
    } homeward[] = {
        {"beyond every slot's reach", 2, {900, 600}},
        // Nearest to the taken top slot, though the right-hand one is within 120 as well.
        {"nearest to a taken slot", 2, {690, 445}},
    };
    for (const auto& drop : homeward) {
        SCOPED_TRACE(drop.label);
        DragThrough(Home(drop.piece), {drop.to});
        EXPECT_EQ(box->getPiece(drop.piece - 1).slot, -1);
        engine_->advance(0.15);
        EXPECT_EQ(box->getPiece(drop.piece - 1).sprite->getPosition(), Home(drop.piece));
    }

    Send(&lf::HeadlessEngine::touchBegin, kSlot[0]);  // piece 1 out again
    EXPECT_EQ(box->getSlot(0).piece, -1);
    EXPECT_EQ(box->getPiece(0).slot, -1);
    Send(&lf::HeadlessEngine::touchMove, kSlot[0] + lf::Vec2(0, -20));
    EXPECT_TRUE(box->getTargetMarker()->isVisible());
    EXPECT_EQ(box->getTargetMarker()->getPosition(), kSlot[0]);
    Send(&lf::HeadlessEngine::touchMove, {1000, 650});
    EXPECT_FALSE(box->getTargetMarker()->isVisible());
    Send(&lf::HeadlessEngine::touchEnd, {1000, 650});
    engine_->advance(0.15);
    EXPECT_EQ(box->getPiece(0).sprite->getPosition(), Home(1));
    Move(Home(3), kSlot[0]);
    EXPECT_TRUE(box->getPiece(2).locked);

    TapOn(box->getCloseMenu()->getChildren().front());
    EXPECT_EQ(Var("mg_clear"), 0);
}

TEST_F(BoxTest, ALaunchReturnsEveryPieceHomeUnlitAndSpinsThePanelIn) {
    CBox* box = Open();
    Move(Home(3), kSlot[0]);
    Move(Home(1), kSlot[2]);
    TapOn(box->getCloseMenu()->getChildren().front());
    Launch("Box");
    EXPECT_FLOAT_EQ(box->getPanel()->getRotation(), 144);
    for (int piece = 1; piece <= 5; ++piece) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(box->getPiece(piece - 1).sprite->getPosition(), Home(piece));
        EXPECT_EQ(box->getPiece(piece - 1).slot, -1);
        EXPECT_FALSE(box->getPiece(piece - 1).locked);
        EXPECT_EQ(ImageOf(box->getPiece(piece - 1).sprite), "Mg9_piece" + std::to_string(piece) + ".png");
        EXPECT_EQ(box->getSlot(piece - 1).piece, -1);
    }
}

}  // namespace
