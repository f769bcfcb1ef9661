// The dark room: the beam's path from (800, 500) on the fixed-step clock, the 12 s after which the
// script goes on with music and touches given back and "mg_clear" untouched, and touches ignored.
#include "minigames/CDarkRoom.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/Util/SpotLight/BgLight.h"
#include "Classes/Util/SpotLight/SpotLight.h"
#include "engine/core/RenderTexture.h"
#include "tests/minigames/MiniGameTestSupport.h"

namespace {

class DarkRoomTest : public lf_test::MiniGameTest {
protected:
    CDarkRoom* Room() { return dynamic_cast<CDarkRoom*>(scene_->GetLayer("DarkRoom")); }
    std::string Music() const {
        const auto& ops = engine_->audio().ops();
        for (auto op = ops.rbegin(); op != ops.rend(); ++op) {
            if (op->op == "music-play") return op->file;
            if (op->op == "music-stop") return "";
        }
        return "";
    }
};

TEST_F(DarkRoomTest, TheBeamSweepsItsPathAndTheScriptGoesOnAfterTwelveSeconds) {
    Play("Theme", 0.1);
    layer_->SetVariable("mg_clear", 7);
    const int effectStops = CountAudio("effect-stop-all", "");
    Launch("DarkRoom");
    engine_->step(1);  // the sweep starts on the action step after the launch
    CDarkRoom* room = Room();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->isVisible());
    EXPECT_FALSE(control_->isTouchEnabled());
    EXPECT_EQ(Music(), "bgm_event_tensionUp.ogg");
    EXPECT_EQ(CountAudio("effect-stop-all", ""), effectStops + 1);
    SpotLight* light = room->getSpotLight();
    EXPECT_EQ(light->getPosition(), lf::Vec2(800, 500));
    // The darkness lies over the room, the beam is drawn into it.
    EXPECT_EQ(room->getBgLight()->getRenderTexture()->getParent(), room);
    EXPECT_EQ(room->getBgLight()->getRenderTexture()->getZOrder(), 1000);
    EXPECT_EQ(light->getParent(), room->getBgLight());
    EXPECT_EQ(light->getTag(), 21);
    EXPECT_EQ(light->getSpotLightRadius(), 230);

    const struct {
        double at;  // seconds into the sweep
        lf::Vec2 position;
    } path[] = {{1.6, {180, 560}},  {2.8, {350, 100}}, {5.3, {1050, 120}},
                {7.6, {1170, 520}}, {9.6, {280, 280}}, {10.4, {820, 380}}};
    double now = 0;
    for (const auto& leg : path) {
        SCOPED_TRACE(leg.at);
        engine_->advance(leg.at - now);
        now = leg.at;
        EXPECT_NEAR(light->getPosition().x, leg.position.x, 0.01);
        EXPECT_NEAR(light->getPosition().y, leg.position.y, 0.01);
    }
    TapAt(640, 360);  // nothing reacts
    now += 2.0 / 60;
    engine_->advance(11.95 - now);
    EXPECT_TRUE(room->isVisible());
    EXPECT_EQ(Var("after"), 0);

    engine_->advance(0.1);
    EXPECT_FALSE(room->isVisible());
    EXPECT_FALSE(room->isTouchEnabled());
    EXPECT_TRUE(control_->isTouchEnabled());
    EXPECT_EQ(Var("after"), 1);
    EXPECT_EQ(Var("mg_clear"), 7);
    EXPECT_EQ(Music(), "bgm_hospital.ogg");

    // A second launch sweeps again from the start.
    Launch("DarkRoom");
    engine_->step(1);
    EXPECT_EQ(light->getPosition(), lf::Vec2(800, 500));
    EXPECT_TRUE(room->isVisible());
}

}  // namespace
