// Spot the difference: where a touch counts (each difference's square with its edges, only on the
// right picture), the bundled pictures differing only inside those squares, the close button on screen,
// the five found and the success dialog, three misses and the retry, the blink.
#include "minigames/CSpot_the_Difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/core/Menu.h"
#include "engine/core/Texture2D.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

class SpotTheDifferenceTest : public lf_test::MiniGameTest {
protected:
    CSpot_the_Difference* Open() {
        Launch("Spot");
        return dynamic_cast<CSpot_the_Difference*>(scene_->GetLayer("Spot_the_Difference"));
    }
    static lf::Vec2 Centre(const CSpot_the_Difference* spot, int difference) {
        const lf::Rect& r = spot->getCorrectData(difference).rect;
        return {r.getMidX(), r.getMidY()};
    }
    static int Found(const CSpot_the_Difference* spot) {
        int found = 0;
        for (int i = 0; i < CSpot_the_Difference::kDifferences; ++i) found += spot->getCorrectData(i).found;
        return found;
    }
    static int SignsShown(const CSpot_the_Difference* spot) {
        int shown = 0;
        for (int i = 0; i < CSpot_the_Difference::kLives; ++i) shown += spot->getLifeSign(i)->isVisible();
        return shown;
    }
    // A point on the right picture that lies in no difference's square.
    static constexpr lf::Vec2 kBlank{700, 200};
};

TEST_F(SpotTheDifferenceTest, TheSquaresSitOnTheMarksAndOnlyTheRightPictureCounts) {
    auto* spot = Open();
    ASSERT_NE(spot, nullptr);
    // The first mark's top-left corner is (815, 136) from the top left: its 80 x 80 picture is centred
    // at (855, 544), and so is its square.
    EXPECT_EQ(spot->getCorrectData(0).rect, lf::Rect(805, 494, 100, 100));
    const struct {
        const char* label;
        lf::Vec2 point;
        int found;  // the difference found, -1 for none
        int lives;
    } cases[] = {
        {"centre of difference 1", Centre(spot, 0), 0, 3},
        {"left edge of difference 3", {spot->getCorrectData(2).rect.getMinX(), Centre(spot, 2).y}, 2, 3},
        {"top-right corner of difference 5",
         {spot->getCorrectData(4).rect.getMaxX(), spot->getCorrectData(4).rect.getMaxY()},
         4,
         3},
        {"just outside difference 2", {spot->getCorrectData(1).rect.getMinX() - 1, Centre(spot, 1).y}, -1, 2},
        {"left picture where difference 1 is on the right", Centre(spot, 0) - lf::Vec2(640, 0), -1, 3},
        {"above both pictures", {900, 700}, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        spot->start(nullptr);
        spot->OnTouchesBegan(c.point);
        for (int i = 0; i < CSpot_the_Difference::kDifferences; ++i) {
            EXPECT_EQ(spot->getCorrectData(i).found, i == c.found) << i;
            EXPECT_EQ(spot->getCorrectData(i).mark->isVisible(), i == c.found) << i;
        }
        EXPECT_EQ(spot->getLives(), c.lives);
        EXPECT_EQ(SignsShown(spot), c.lives);
    }
}

// The two photographs are compared pixel by pixel where the puzzle lays them: a difference drawn partly
// outside its square shows where a tap costs a life. Outside the squares only the JPEG's noise differs.
TEST_F(SpotTheDifferenceTest, ThePicturesDifferOnlyInsideTheFiveSquaresAndVisiblyInEach) {
    auto* spot = Open();
    ASSERT_NE(spot, nullptr);
    const lf::Sprite* left = spot->getLeftPicture();
    const lf::Sprite* right = spot->getRightPicture();
    ASSERT_TRUE(left->getTexture() != nullptr && right->getTexture() != nullptr);
    const lf::Image& a = left->getTexture()->getImage();
    const lf::Image& b = right->getTexture()->getImage();
    ASSERT_TRUE(a.valid() && b.valid());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    const lf::Rect box = right->boundingBox();
    ASSERT_EQ(box.size, lf::Size(float(b.width), float(b.height)));  // drawn at its own size
    ASSERT_EQ(left->boundingBox().origin.y, box.origin.y);

    constexpr int kNoise = 16;    // what encoding alone leaves between two equal drawings
    constexpr int kVisible = 48;  // a difference a player sees
    int strayPixels = 0, worstStray = 0;
    lf::Vec2 firstStray;
    int visible[CSpot_the_Difference::kDifferences] = {};
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const std::size_t at = (std::size_t(y) * b.width + x) * 4;
            int difference = 0;
            for (int channel = 0; channel < 3; ++channel)
                difference =
                    std::max(difference, std::abs(int(a.rgba[at + channel]) - int(b.rgba[at + channel])));
            // The pixel's middle in design points (origin bottom left).
            const lf::Vec2 point(box.getMinX() + x + 0.5f, box.getMaxY() - y - 0.5f);
            const int area = spot->checkCorrectRect(point);
            if (area >= 0) {
                visible[area] += difference >= kVisible;
            } else if (difference > kNoise) {
                if (strayPixels++ == 0) firstStray = point;
                worstStray = std::max(worstStray, difference);
            }
        }
    }
    EXPECT_EQ(strayPixels, 0) << "worst " << worstStray << ", first at design point (" << firstStray.x << ", "
                              << firstStray.y << ")";
    for (int i = 0; i < CSpot_the_Difference::kDifferences; ++i)
        EXPECT_GE(visible[i], 400) << "difference " << i + 1;
}

TEST_F(SpotTheDifferenceTest, TheCloseButtonFitsOnScreenAtItsPlace) {
    auto* spot = Open();
    const lf::Node* close = spot->getCloseMenu()->getChildren().front();
    const lf::Rect box = close->boundingBox();
    // Its top-left corner at (1200, 10) from the top left.
    EXPECT_EQ(box.getMinX(), 1200);
    EXPECT_EQ(box.getMaxY(), 710);
    EXPECT_LE(box.getMaxX(), 1280);
    EXPECT_GE(box.getMinY(), 0);
}

TEST_F(SpotTheDifferenceTest, FiveFoundOpenTheSuccessDialogAfterSixTenthsOfASecond) {
    auto* spot = Open();
    for (int i = 0; i < CSpot_the_Difference::kDifferences; ++i) {
        TapAt(Centre(spot, i).x, Centre(spot, i).y);
        if (i == 0) TapAt(Centre(spot, 0).x, Centre(spot, 0).y);  // found already: no change
    }
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg11_correctTouch.wav"), 6);
    EXPECT_EQ(Found(spot), 5);
    EXPECT_EQ(spot->getLives(), 3);
    EXPECT_FALSE(spot->isTouchEnabled());
    engine_->advance(0.5);
    EXPECT_EQ(spot->getSuccessDialog(), nullptr);
    engine_->advance(0.1);
    ConfirmSuccess(spot);
    EXPECT_EQ(Var("mg_clear"), 1);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

TEST_F(SpotTheDifferenceTest, ThreeMissesEndTheAttemptAndRetryStartsAfresh) {
    auto* spot = Open();
    for (int i = 0; i < 4; ++i) TapAt(Centre(spot, i).x, Centre(spot, i).y);
    TapAt(kBlank.x, kBlank.y);
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg11_wrongTouch.wav"), 1);
    EXPECT_EQ(SignsShown(spot), 2);
    // The found marks blink: out in 0.05 s, back in 0.1 s.
    EXPECT_LT(spot->getCorrectData(0).mark->getOpacity(), 255);
    EXPECT_EQ(spot->getCorrectData(4).mark->getOpacity(), 255);  // hidden, not blinking
    engine_->advance(0.2);
    EXPECT_EQ(spot->getCorrectData(0).mark->getOpacity(), 255);

    TapAt(kBlank.x, kBlank.y);
    TapAt(kBlank.x, kBlank.y);
    EXPECT_EQ(spot->getLives(), 0);
    EXPECT_EQ(SignsShown(spot), 0);
    EXPECT_FALSE(spot->isTouchEnabled());
    TapAt(Centre(spot, 4).x, Centre(spot, 4).y);  // too late
    EXPECT_FALSE(spot->getCorrectData(4).found);
    engine_->advance(0.5);
    EXPECT_EQ(spot->getFailDialog(), nullptr);
    engine_->advance(0.1);

    AnswerRetry(spot, true);
    EXPECT_EQ(spot->getLives(), 3);
    EXPECT_EQ(SignsShown(spot), 3);
    EXPECT_EQ(Found(spot), 0);
    for (int i = 0; i < CSpot_the_Difference::kDifferences; ++i)
        EXPECT_FALSE(spot->getCorrectData(i).mark->isVisible()) << i;
    EXPECT_TRUE(spot->isTouchEnabled());
    EXPECT_EQ(Var("after"), 0);

    // A miss with nothing found still costs a life.
    TapAt(kBlank.x, kBlank.y);
    EXPECT_EQ(SignsShown(spot), 2);
    TapOn(spot->getCloseMenu()->getChildren().front());
    EXPECT_EQ(Var("mg_clear"), 0);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);
}

}  // namespace
