// Top-left placement in the 1280 x 720 design area.
#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SetPos.h"
#include "tests/support/TableRow.h"

namespace {

// Checks both forms of SetPos against hand-worked points: x and y count from the area's top left,
// while the expected position is the centre of the scaled node, counted upward from the bottom.
TEST(SetPos, PlacesTheScaledTopLeftCorner) {
    lf::HeadlessEngine engine;
    struct Case {
        float width, height, scaleX, scaleY, x, y;
        lf::Vec2 expected;
    };
    // Second row: 10 + 100 * 2 / 2 = 110 and 720 - 20 - 50 * 2 / 2 = 650.
    const Case cases[] = {
        {100, 50, 1, 1, 0, 0, {50, 695}},
        {100, 50, 2, 2, 10, 20, {110, 650}},
        {100, 50, 0.5f, 1, 1280, 720, {1305, -25}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.x, c.y));
        lf::Node* node = lf::Node::create();
        node->setContentSize(lf::Size(c.width, c.height));
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        SetPos(node, c.x, c.y);
        EXPECT_EQ(node->getPosition(), c.expected);
    }
    EXPECT_EQ(SetPos(30, 20), lf::Vec2(30, 700));
}

}  // namespace
