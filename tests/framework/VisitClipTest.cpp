// Clipped drawing: the scissor rectangles the scene and its layers hand the renderer, recorded by a
// renderer that draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/NullRenderer.h"
#include "tests/support/TableRow.h"

namespace {

// Remembers every scissor change and the transform depth at frame end.
class ScissorRecorder : public lf::test::NullRenderer {
public:
    struct Call {
        bool enable;
        lf::Rect rect;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    size_t depthAtFrameEnd = 0;

    void enableScissor(const lf::Rect& rect) override { calls.push_back({true, rect}); }
    void disableScissor() override { calls.push_back({false, {}}); }
    void endFrame() override { depthAtFrameEnd = matrixDepth(); }
};

TEST(VisitClip, SceneAndLayerClipToTheirScreenRectangles) {
    using Call = ScissorRecorder::Call;
    const lf::Rect sceneRect(0, 96, 1024, 576);  // 1280 x 720 at rate 0.8 on 1024 x 768
    // Layer at (5, 5) clipping to (10, 20, 100, 50): 0.8 * 5 + 0 + 0.8 * 10, 0.8 * 5 + 96 + 0.8 * 20, ...
    const lf::Rect layerRect(12, 116, 80, 40);
    struct Case {
        const char* what;
        bool sceneClip;
        lf::Rect visitRect;
        std::vector<Call> expected;
    };
    const Case cases[] = {
        {"scene only", true, {}, {{true, sceneRect}, {false, {}}}},
        // Leaving the layer's clip restores the scene's for the children drawn after it.
        {"layer inside scene",
         true,
         {10, 20, 100, 50},
         {{true, sceneRect}, {true, layerRect}, {true, sceneRect}, {false, {}}}},
        {"layer alone", false, {10, 20, 100, 50}, {{true, layerRect}, {false, {}}}},
        {"any non-zero value clips", false, {0, 0, 0, 1}, {{true, {4, 100, 0, 0.8f}}, {false, {}}}},
        {"nothing clipped", false, {}, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        lf::HeadlessEngine engine(WindowOf(1024, 768));
        ScissorRecorder recorder;
        lf::Director::getInstance()->setRenderer(&recorder);
        auto* scene = SwitchScene<DesignScene>();
        scene->SetIsVisit(c.sceneClip);
        auto* layer = new ProbeLayer();
        scene->AddLayer(layer, 1);
        layer->setPosition(5, 5);
        layer->SetVisitRect(c.visitRect);
        engine.step();
        EXPECT_EQ(recorder.calls, c.expected);
        EXPECT_EQ(recorder.depthAtFrameEnd, 1u);
        lf::Director::getInstance()->setRenderer(nullptr);
    }
}

}  // namespace
