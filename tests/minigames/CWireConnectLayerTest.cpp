// The wiring puzzle, dragged with the finger from the wires' plugs to the sockets: the right pairing in
// any order, a wrong one and its retry, drops that do not count, and the drag line.
#include "minigames/CWireConnectLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Menu.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

constexpr float kRowY[3] = {496.8f, 334.8f, 180};

// The middle of wire w's grab box and of socket s, in design coordinates.
lf::Vec2 Plug(int wire) {
    return {418.56f + 25, kRowY[wire - 1] + 25};
}
lf::Vec2 Socket(int socket) {
    return {812.8f + 45, kRowY[socket - 1] + 45};
}

class WireConnectTest : public lf_test::MiniGameTest {
protected:
    CWireConnectLayer* Open() {
        Launch("WireConnect");
        return dynamic_cast<CWireConnectLayer*>(scene_->GetLayer("WireConnectLayer"));
    }
    void Touch(void (lf::HeadlessEngine::*action)(float, float), const lf::Vec2& p) {
        (*engine_.*action)(p.x, 720 - p.y);
        engine_->step(1);
    }
    // Down at `from`, through the middle, up at `to`.
    void Drag(const lf::Vec2& from, const lf::Vec2& to) {
        Touch(&lf::HeadlessEngine::touchBegin, from);
        Touch(&lf::HeadlessEngine::touchMove, (from + to) * 0.5f);
        Touch(&lf::HeadlessEngine::touchMove, to);
        Touch(&lf::HeadlessEngine::touchEnd, to);
    }
    // Connections as codes: 12 drags wire 1 into socket 2.
    void Connect(const std::vector<int>& codes) {
        for (int code : codes) Drag(Plug(code / 10), Socket(code % 10));
    }
};

TEST_F(WireConnectTest, TheRightPairingInAnyOrderConnectsAndReportsOne) {
    const struct {
        const char* label;
        std::vector<int> codes;
    } orders[] = {{"wires in order", {12, 23, 31}}, {"wire 3 first", {31, 12, 23}}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.label);
        auto* wires = Open();
        ASSERT_NE(wires, nullptr);
        Connect({order.codes[0], order.codes[1]});
        EXPECT_EQ(wires->getSuccessDialog() != nullptr && wires->getSuccessDialog()->isVisible(), false);
        Connect({order.codes[2]});
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(wires->getConnectionValue(i), order.codes[i - 1]);
            EXPECT_TRUE(wires->isConnected(i));
            EXPECT_TRUE(wires->isOccupied(i));
        }
        EXPECT_EQ(ImageOf(wires->getWire(1)), "wire_wire1_2.png");
        EXPECT_EQ(wires->getWire(3)->getTag(), 103);
        ConfirmSuccess(wires);
        EXPECT_EQ(Var("mg_clear"), 1);
        engine_->step(2);
        EXPECT_EQ(Var("after"), 1);
    }
}

TEST_F(WireConnectTest, AWrongPairingIsOnlyToldAfterTheThirdWireAndTheRetryLoosensAll) {
    auto* wires = Open();
    Connect({11, 22});
    EXPECT_EQ(wires->getFailDialog(), nullptr);
    Connect({33});
    const size_t children = wires->getChildrenCount();
    AnswerRetry(wires, true);
    EXPECT_EQ(wires->getChildrenCount(), children);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(wires->isConnected(i));
        EXPECT_FALSE(wires->isOccupied(i));
        EXPECT_EQ(wires->getConnectionValue(i), 0);
        EXPECT_EQ(ImageOf(wires->getWire(i)), "wire_wire" + std::to_string(i) + "_0.png");
    }
    Connect({23, 31, 12});
    ConfirmSuccess(wires);
    EXPECT_EQ(Var("mg_clear"), 1);
}

TEST_F(WireConnectTest, DropsOnATakenSocketOrWithoutADragConnectNothing) {
    auto* wires = Open();
    Connect({13});
    Drag(Plug(2), Socket(3));  // taken: wire 2 stays loose
    EXPECT_FALSE(wires->isConnected(2));
    EXPECT_EQ(wires->getConnectionValue(2), 0);
    Drag(Plug(1), Socket(2));  // wire 1 is plugged in already: no drag starts
    EXPECT_FALSE(wires->isOccupied(2));
    Drag({300, 300}, Socket(2));  // from nowhere
    EXPECT_FALSE(wires->isOccupied(2));
    Connect({22});  // wire 2 can still be used
    EXPECT_EQ(wires->getConnectionValue(2), 22);

    Connect({31});
    AnswerRetry(wires, false);
    EXPECT_EQ(Var("mg_clear"), 0);
}

TEST_F(WireConnectTest, TheLineRunsFromThePlugToTheFingerAndStartsWithoutLength) {
    auto* wires = Open();
    Drag(Plug(1), {700, 200});  // dropped beside every socket
    EXPECT_FALSE(wires->isDragging());
    EXPECT_FALSE(wires->isConnected(1));

    Touch(&lf::HeadlessEngine::touchBegin, Plug(2) + lf::Vec2(-20, -20));
    EXPECT_TRUE(wires->isDragging());
    EXPECT_EQ(wires->getLineStart(), Plug(2));
    EXPECT_EQ(wires->getLineEnd(), Plug(2));  // not where the last drag ended
    Touch(&lf::HeadlessEngine::touchMove, {600, 400});
    EXPECT_EQ(wires->getLineEnd(), lf::Vec2(600, 400));
    Touch(&lf::HeadlessEngine::touchEnd, {600, 400});
    EXPECT_FALSE(wires->isDragging());
    TapOn(wires->getCloseMenu()->getChildren().front());
    EXPECT_EQ(Var("mg_clear"), 0);
}

}  // namespace
