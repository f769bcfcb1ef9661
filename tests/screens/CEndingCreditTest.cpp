// The ending credits on the fixed-step clock: thirteen pages of 2 s that fade in and out, touches that
// change nothing, the main menu 26 s after the start with the sound stopped, and a page whose name
// picture is missing.
#include "screens/CEndingCredit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/CMainMenuScene.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Sprite.h"
#include "tests/play/PlayTestSupport.h"

namespace {

class EndingCreditTest : public lf_test::PlayTest {
protected:
    // Ends the game through the scene and fetches the layer this puts up. The cast gives null if
    // the layer is absent or of another type.
    CEndingCredit* Start() {
        scene_->callGameOver();
        return dynamic_cast<CEndingCredit*>(scene_->GetLayer("EndingCredit"));
    }
    // A sprite that is null or has no texture gives an empty name. Only the file name is kept, so
    // the comparison does not depend on the resource directory.
    static std::string ImageOf(const lf::Sprite* sprite) {
        if (sprite == nullptr || sprite->getTexture() == nullptr) return "";
        return std::filesystem::path(sprite->getTexture()->getPath()).filename().string();
    }
    // Fills in the page number: page 3 with "%02d" becomes "03".
    static std::string Page(const char* pattern, int page) {
        char file[64];
        std::snprintf(file, sizeof file, pattern, page);
        return file;
    }
    // Counts over the whole log, so a test compares the numbers before and after an event.
    int Count(const std::string& op) const {
        int n = 0;
        for (const lf::AudioOp& o : engine_->audio().ops()) n += o.op == op;
        return n;
    }
};

TEST_F(EndingCreditTest, ThirteenPagesOfTwoSecondsThenTheMainMenuWithTheSoundStopped) {
    // Starts music first, so there is something to stop at the end.
    Play("Music", 0.1);
    CEndingCredit* credits = Start();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->isVisible());
    EXPECT_TRUE(credits->isTouchEnabled());
    EXPECT_FALSE(control_->isTouchEnabled());
    EXPECT_EQ(credits->getCreditPicture()->getPosition(), lf::Vec2(640, 550));
    EXPECT_EQ(credits->getNamePicture()->getPosition(), lf::Vec2(640, 360));

    int frame = 0;  // frames since the start, 60 a second
    // Steps only the frames still missing, so targets must not go backwards and any frames run
    // elsewhere must be added to the counter.
    const auto runTo = [&](int target) {
        engine_->step(target - frame);
        frame = target;
    };
    for (int page = 0; page < CEndingCredit::kPages; ++page) {
        SCOPED_TRACE(page);
        // 0.3 s in, 1.4 s shown, 0.3 s out.
        const struct {
            int at;  // frames into the page
            int opacity;
        } fades[] = {{0, 0}, {9, 127}, {18, 255}, {102, 255}, {111, 127}, {119, 14}};
        // A fade of 0.3 s is 18 frames. Halfway, at frame 9, opacity is 255 * 9 / 18, about 127.
        // Fading out starts at 18 + 84 = 102, and at frame 119 one step remains: 255 / 18, about
        // 14.
        for (const auto& f : fades) {
            runTo(page * 120 + f.at);
            EXPECT_EQ(credits->getPage(), page) << f.at;
            EXPECT_EQ(ImageOf(credits->getNamePicture()), Page("ending_img_credit_name_%02d.png", page));
            EXPECT_EQ(ImageOf(credits->getCreditPicture()), Page("ending_img_credit_img_%02d.png", page));
            EXPECT_NEAR(credits->getNamePicture()->getOpacity(), f.opacity, 2) << f.at;
            EXPECT_NEAR(credits->getCreditPicture()->getOpacity(), f.opacity, 2) << f.at;
            if (page == 4 && f.at == 18) {
                TapAt(640, 360);  // nothing to skip
                // The tap itself runs two frames, and without this correction every later check
                // would come two frames late.
                frame += 2;
            }
        }
    }
    // The last check above was at 12 * 120 + 119 = 1559, which is also 26 * 60 - 1. The next call
    // therefore steps nothing, and the switch has to happen in the single frame after it.
    const int musicStops = Count("music-stop"), effectStops = Count("effect-stop-all");
    runTo(26 * 60 - 1);
    EXPECT_NE(dynamic_cast<CScriptScene*>(lf::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(Count("music-stop"), musicStops);
    runTo(26 * 60);
    EXPECT_NE(dynamic_cast<CMainMenuScene*>(lf::Director::getInstance()->getRunningScene()), nullptr);
    // Asks for at least one more stop, not for an exact number.
    EXPECT_GT(Count("music-stop"), musicStops);
    EXPECT_GT(Count("effect-stop-all"), effectStops);
}

TEST_F(EndingCreditTest, APageWithoutItsNamePictureShowsOnlyItsOtherPicture) {
    // A resource root with page 0's second picture alone.
    const lf_test::fs::path only = root_ / "only";
    lf_test::fs::create_directories(only);
    lf_test::fs::copy_file(lf_test::fs::path(LANTERNFLY_RESOURCE_DIR) / "ending_img_credit_img_00.png",
                           only / "ending_img_credit_img_00.png");
    // The roots are replaced before the credits start, because page 0 is already checked right
    // after Start without a step.
    lf::FileUtils::getInstance()->setResourceRoots({only.string()});
    CEndingCredit* credits = Start();
    EXPECT_FALSE(credits->getNamePicture()->isVisible());
    EXPECT_TRUE(credits->getCreditPicture()->isVisible());
    // 120 frames lead to page 1, which has neither picture in this root: both stay hidden, yet the
    // pages keep advancing.
    engine_->step(120);
    EXPECT_EQ(credits->getPage(), 1);
    EXPECT_FALSE(credits->getNamePicture()->isVisible());
    EXPECT_FALSE(credits->getCreditPicture()->isVisible());
}

}  // namespace
