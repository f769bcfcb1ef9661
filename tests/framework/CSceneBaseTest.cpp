// The base scene: fitting the design area onto windows of several shapes, the layer registry and the
// scene's clock, and the way back to the title.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

// One window with the scale and offset expected for it. Without stretch, both axes take the
// smaller of width / 1280 and height / 720, and half of the leftover space, cut to whole points,
// becomes the base position. For 1024 x 768 that is 0.8, and (768 - 576) / 2 = 96; for 720 x 1280
// it is 0.5625, and (1280 - 405) / 2 = 437.5 becomes 437.
struct FitCase {
    float width, height;
    bool stretch;
    float rateX, rateY;
    float baseX, baseY;
};

TEST(SceneFitting, FitsTheDesignAreaOntoTheWindow) {
    const FitCase cases[] = {
        {1920, 1080, false, 1.5f, 1.5f, 0, 0},
        {1280, 800, false, 1.0f, 1.0f, 0, 40},
        {2560, 1440, false, 2.0f, 2.0f, 0, 0},
        {1024, 768, false, 0.8f, 0.8f, 0, 96},
        {1024, 768, true, 0.8f, 768.0f / 720, 0, 0},
        {1281, 720, false, 1.0f, 1.0f, 0, 0},          // a one-point margin truncates to 0
        {720, 1280, false, 0.5625f, 0.5625f, 0, 437},  // portrait: width decides
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const FitCase& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.width, "x", c.height, c.stretch ? "stretch" : ""));
        // The window size is given at construction, so every row builds its own engine, which is
        // gone before the next row starts.
        lf::HeadlessEngine engine(WindowOf(c.width, c.height));
        auto* scene = SwitchScene<DesignScene>(c.stretch);
        EXPECT_FLOAT_EQ(scene->GetRateX(), c.rateX);
        EXPECT_FLOAT_EQ(scene->GetRateY(), c.rateY);
        EXPECT_EQ(scene->GetBasePosition(), lf::Vec2(c.baseX, c.baseY));
        // The design area's corners land on the fitted rectangle of the window.
        const lf::Vec2 low = scene->convertToWorldSpace(lf::Vec2(0, 0));
        // Going through the node's own transform shows that the rates and base position are really
        // applied to the scene, not just reported by the getters.
        const lf::Vec2 high = scene->convertToWorldSpace(lf::Vec2(1280, 720));
        EXPECT_FLOAT_EQ(low.x, c.baseX);
        EXPECT_FLOAT_EQ(low.y, c.baseY);
        EXPECT_FLOAT_EQ(high.x, c.baseX + 1280 * c.rateX);
        EXPECT_FLOAT_EQ(high.y, c.baseY + 720 * c.rateY);
    }
}

TEST(SceneBase, NameOnlyConstructorUsesA480By320Area) {
    lf::HeadlessEngine engine(WindowOf(960, 640));
    auto* scene = SwitchScene<CSceneBase>("Small");
    EXPECT_EQ(scene->GetName(), "Small");
    EXPECT_EQ(scene->GetDefaultWidth(), 480);
    EXPECT_EQ(scene->GetDefaultHeight(), 320);
    // 960 / 480 and 640 / 320 are both 2, so the area fills this window without bars.
    EXPECT_FLOAT_EQ(scene->GetRateX(), 2.0f);
}

TEST(SceneBase, LayersAreRegisteredOnceByNameAndKnowTheGeometryInInit) {
    lf::HeadlessEngine engine(WindowOf(1024, 768));
    auto* scene = SwitchScene<DesignScene>();
    auto* first = new ProbeLayer("Menu");
    ASSERT_TRUE(scene->AddLayer(first, 2));
    EXPECT_EQ(first->initCalls, 1);
    // The probe notes these values while its init runs, so they show that AddLayer sets the
    // parent, rates and base position before it calls init.
    EXPECT_EQ(first->initParent, scene);
    EXPECT_FLOAT_EQ(first->initRateX, 0.8f);
    EXPECT_FLOAT_EQ(first->initRateY, 0.8f);
    EXPECT_EQ(first->initBase, lf::Vec2(0, 96));
    EXPECT_EQ(first->GetBaseNode(), scene);
    EXPECT_EQ(first->getZOrder(), 2);

    // A second layer of the same name is refused and left to its creator.
    auto* second = new ProbeLayer("Menu");
    EXPECT_FALSE(scene->AddLayer(second, 3));
    EXPECT_EQ(second->initCalls, 0);
    EXPECT_EQ(second->getParent(), nullptr);
    // The one reference is the creator's own from new, so the release below is what frees the
    // refused layer.
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
    EXPECT_EQ(scene->GetLayer("Menu"), first);
    // Names are matched with case.
    EXPECT_EQ(scene->GetLayer("menu"), nullptr);

    // The scene's child reference is what keeps a layer alive once the frame's pool is emptied.
    engine.step();
    EXPECT_EQ(first->getReferenceCount(), 1u);

    // An unknown name is ignored and the registered layer stays.
    scene->DelLayer("Unknown");
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    first->retain();  // keep it readable after removal
    scene->DelLayer("Menu");
    EXPECT_EQ(scene->GetLayer("Menu"), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    first->release();
}

TEST(SceneBase, ClockSumsTheFrameTime) {
    lf::HeadlessEngine engine;
    auto* scene = SwitchScene<DesignScene>();
    EXPECT_EQ(scene->GetTime(), 0.0f);
    engine.step(90);
    EXPECT_NEAR(scene->GetTime(), 1.5f, 1e-4f);
    // 216000 frames are 60 x 60 x 60. Floats near 3600 lie about 0.00024 apart, so adding 1/60 to
    // a float that often would drift far beyond this tolerance.
    engine.step(216000 - 90);  // an hour
    EXPECT_NEAR(scene->GetTime(), 3600.0f, 1e-3f);
}

TEST(SceneSwitch, TheWayBackToTheTitleIsTheRegisteredSceneAndWithoutOneThePlayStays) {
    lf::HeadlessEngine engine;
    // The cast is unchecked and relies on every scene this test runs being a CSceneBase.
    auto running = [] {
        return static_cast<CSceneBase*>(lf::Director::getInstance()->getRunningScene())->GetName();
    };
    SwitchScene<CSceneBase>("Play");
    {
        // The inner block limits the capture to the switch that has no title scene to go to, which
        // must log exactly one error and leave the running scene alone.
        lf::LogCapture log;
        SwitchToTitleScene();
        engine.step(1);
        EXPECT_EQ(running(), "Play");
        EXPECT_EQ(log.linesAtLeast(lf::LogLevel::Error).size(), 1u);
    }
    SetTitleScene([] { SwitchScene<CSceneBase>("Title"); });
    SwitchToTitleScene();
    engine.step(1);
    EXPECT_EQ(running(), "Title");
    // The registration outlives the engine of this test, so it is cleared here; the first half of
    // this very test depends on starting without one.
    SetTitleScene(nullptr);
}

}  // namespace
