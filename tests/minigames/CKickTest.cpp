// The door kick: presses dropped while the door shakes, the gauge's ten heights with a vibration on
// every kick but the last (whatever the setting), the broken door and the dialog 1.5 s later.
#include "minigames/CKick.h"

#include <gtest/gtest.h>

#include "app/DeviceConfig.h"
#include "data/CVibrationManager.h"
#include "engine/core/Menu.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

class KickTest : public lf_test::MiniGameTest {
protected:
    CKick* Open() {
        Launch("Kick");
        return dynamic_cast<CKick*>(scene_->GetLayer("Kick"));
    }
    void Kick(CKick* kick) { TapOn(kick->getKickMenu()->getChildren().front()); }
};

TEST_F(KickTest, PressesDuringTheShakeAreDropped) {
    auto* kick = Open();
    ASSERT_NE(kick, nullptr);
    for (int press = 0; press < 9; ++press) kick->onClickKickPoint(nullptr);
    EXPECT_EQ(kick->getKickCount(), 1);
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg4_openDoor.wav"), 1);

    Kick(kick);  // the frames of a tap: still within the shake
    EXPECT_EQ(kick->getKickCount(), 1);
    engine_->advance(0.25);
    EXPECT_TRUE(kick->isBusy());
    engine_->advance(0.05);
    EXPECT_FALSE(kick->isBusy());
    Kick(kick);
    EXPECT_EQ(kick->getKickCount(), 2);
}

TEST_F(KickTest, TenKicksFillTheGaugeAndBreakTheDoorWithTheDialogAfterwards) {
    CVibrationManager::getInstance()->enableVibration(false);  // the kick goes to the host regardless
    auto* kick = Open();
    EXPECT_FALSE(kick->getGauge()->isVisible());
    EXPECT_EQ(ImageOf(kick->getDoor()), "Mg5_door1.png");
    const lf::Size full = kick->getGauge()->getTexture()->getContentSize();
    const int heights[] = {71, 137, 198, 254, 305, 351, 392, 428, 459, 485};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        DeviceConfig::SetStatus(0);
        Kick(kick);
        EXPECT_EQ(kick->getKickCount(), n);
        EXPECT_TRUE(kick->getGauge()->isVisible());
        const float h = static_cast<float>(heights[n - 1]);
        EXPECT_EQ(kick->getGauge()->getTextureRect(), lf::Rect(0, full.height - h, full.width, h));
        EXPECT_EQ(DeviceConfig::GetStatus(), n < 10 ? 601 : 0);
        EXPECT_EQ(ImageOf(kick->getDoor()), n < 10 ? "Mg5_door1.png" : "Mg5_door2.png");
        engine_->advance(0.35);
    }
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg4_kickDoor.wav"), 1);
    EXPECT_TRUE(kick->isSuccess());
    EXPECT_FALSE(kick->getKickMenu()->isTouchEnabled());
    Kick(kick);
    EXPECT_EQ(kick->getKickCount(), 10);
    EXPECT_EQ(CountAudio("effect-play", "fxs_mg4_openDoor.wav"), 10);

    // The tenth kick was 0.35 s and one tap ago: the dialog comes 1.5 s after it.
    engine_->advance(1.0);
    EXPECT_EQ(kick->getSuccessDialog(), nullptr);
    engine_->advance(0.2);
    ConfirmSuccess(kick);
    EXPECT_EQ(Var("mg_clear"), 1);
    engine_->step(2);
    EXPECT_EQ(Var("after"), 1);

    Open();
    EXPECT_EQ(kick->getKickCount(), 0);
    EXPECT_FALSE(kick->getGauge()->isVisible());
    EXPECT_EQ(ImageOf(kick->getDoor()), "Mg5_door1.png");
    EXPECT_EQ(kick->getDoor()->getTextureRect().size, kick->getDoor()->getTexture()->getContentSize());
    EXPECT_TRUE(kick->getKickMenu()->isTouchEnabled());
}

}  // namespace
