// The base layer: named and attached nodes, touch translation into design units, and the volume fades
// and effect registry that drive the audio facility.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/core/Sprite.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

// A running 1280 x 720 scene on a window of the given size, with one probe layer in it.
class LayerTest : public testing::Test {
protected:
    // The engine is declared first and so is up before the body switches to a scene; being
    // destroyed last, it also outlives the other members. Both pointers are plain references into
    // the running scene.
    explicit LayerTest(lf::Size window = {1280, 720}) : engine_(WindowOf(window.width, window.height)) {
        scene_ = SwitchScene<DesignScene>();
        layer_ = new ProbeLayer();
        scene_->AddLayer(layer_, 1);
    }
    lf::HeadlessEngine engine_;
    DesignScene* scene_ = nullptr;
    ProbeLayer* layer_ = nullptr;
};

using NamedNodes = LayerTest;

// A refused name must leave everything as it was: the first node stays registered and the newcomer
// gets no parent.
TEST_F(NamedNodes, NamesAreUniqueAndTagsNeverRepeat) {
    lf::Node* a = lf::Node::create();
    ASSERT_TRUE(layer_->AddNode("a", a, 3));
    EXPECT_EQ(layer_->GetNode("a"), a);
    EXPECT_EQ(a->getParent(), layer_);
    EXPECT_EQ(a->getZOrder(), 3);

    lf::Node* other = lf::Node::create();
    EXPECT_FALSE(layer_->AddNode("a", other, 0));
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(layer_->GetNode("a"), a);
    EXPECT_EQ(layer_->getChildrenCount(), 1u);
    EXPECT_EQ(layer_->GetNode("missing"), nullptr);

    const int firstTag = a->getTag();
    layer_->DelNode("a", true);
    EXPECT_EQ(layer_->GetNode("a"), nullptr);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    ASSERT_TRUE(layer_->AddNode("a", other, 0));
    // Deleting "a" frees the name but not its tag: the node that takes the name over gets a higher
    // one, so an old tag cannot come to mean a new node.
    EXPECT_GT(other->getTag(), firstTag);
    EXPECT_EQ(layer_->GetNode("a"), other);
}

// Direct and attached nodes share one set of names, so GetNode finds both, and a name used by
// either kind is refused to both.
TEST_F(NamedNodes, AttachmentIsOneLevelUnderARegisteredNode) {
    lf::Node* panel = lf::Node::create();
    lf::Node* button = lf::Node::create();
    ASSERT_TRUE(layer_->AddNode("panel", panel, 0));
    ASSERT_TRUE(layer_->AddAttachNode("panel", "button", button, 4));
    EXPECT_EQ(button->getParent(), panel);
    EXPECT_EQ(button->getZOrder(), 4);
    EXPECT_EQ(layer_->GetNode("button"), button);

    lf::Node* extra = lf::Node::create();
    EXPECT_FALSE(layer_->AddAttachNode("button", "deeper", extra, 0));  // parent is itself attached
    EXPECT_FALSE(layer_->AddAttachNode("nowhere", "deeper", extra, 0));
    EXPECT_FALSE(layer_->AddAttachNode("panel", "button", extra, 0));  // name taken
    EXPECT_FALSE(layer_->AddNode("button", extra, 0));
    // The same node went through all four refusals, so one check shows that none of them attached
    // it anywhere before failing.
    EXPECT_EQ(extra->getParent(), nullptr);
    EXPECT_EQ(layer_->GetNode("deeper"), nullptr);
}

// Builds a direct "panel" with "icon" and "label" attached, a direct "solo" and one unnamed child, deletes
// one way, and checks which names still resolve and how many children the layer and the panel keep.
TEST_F(NamedNodes, DeletionByNameAndByNode) {
    // The lambdas capture nothing and so fit a plain function pointer. The counts start at 3 on
    // the layer (panel, solo, the unnamed child) and 2 on the panel. Deleting the panel leaves 2
    // and 0, because its attached nodes are taken off it as well; DelAllNode leaves 0 and 2,
    // because it empties the layer but does not take the panel apart.
    struct Case {
        const char* what;
        void (*del)(CLayerBase*);
        std::vector<std::string> remaining;
        size_t layerChildren, panelChildren;
    };
    const Case cases[] = {
        {"parent by name", [](CLayerBase* l) { l->DelNode("panel", true); }, {"solo"}, 2, 0},
        {"parent by node", [](CLayerBase* l) { l->DelNode(l->GetNode("panel"), true); }, {"solo"}, 2, 0},
        {"attached by name",
         [](CLayerBase* l) { l->DelNode("icon", true); },
         {"panel", "label", "solo"},
         3,
         1},
        {"direct by node",
         [](CLayerBase* l) { l->DelNode(l->GetNode("solo"), true); },
         {"panel", "icon", "label"},
         2,
         2},
        // Only direct nodes are matched by object.
        {"attached by node",
         [](CLayerBase* l) { l->DelNode(l->GetNode("icon"), true); },
         {"panel", "icon", "label", "solo"},
         3,
         2},
        {"unknown name",
         [](CLayerBase* l) { l->DelNode("ghost", true); },
         {"panel", "icon", "label", "solo"},
         3,
         2},
        {"everything", [](CLayerBase* l) { l->DelAllNode(); }, {}, 0, 2},
    };
    const std::vector<std::string> all = {"panel", "icon", "label", "solo"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        // Clears what the previous row left behind; otherwise its names would still be taken and
        // AddNode would refuse them.
        layer_->DelAllNode();
        lf::Node* panel = lf::Node::create();
        // Some rows delete the panel, and its children are counted afterwards, so the test holds a
        // reference of its own until the end of the row.
        panel->retain();
        ASSERT_TRUE(layer_->AddNode("panel", panel, 0));
        ASSERT_TRUE(layer_->AddAttachNode("panel", "icon", lf::Node::create(), 0));
        ASSERT_TRUE(layer_->AddAttachNode("panel", "label", lf::Node::create(), 0));
        ASSERT_TRUE(layer_->AddNode("solo", lf::Node::create(), 0));
        layer_->addChild(lf::Node::create());  // an unnamed child: only DelAllNode takes it

        c.del(layer_);
        // Goes through all four names rather than only the remaining ones, so a name that should
        // have gone but still resolves is caught too.
        for (const std::string& name : all) {
            const bool kept = std::find(c.remaining.begin(), c.remaining.end(), name) != c.remaining.end();
            EXPECT_EQ(layer_->GetNode(name) != nullptr, kept) << name;
        }
        EXPECT_EQ(layer_->getChildrenCount(), c.layerChildren);
        EXPECT_EQ(panel->getChildrenCount(), c.panelChildren);
        panel->release();
    }
}

// Deleting a parent must also forget the names attached under it. If "icon" were still noted as a
// child of the panel, adding it again would be refused, or the later DelNode would look for it
// under a node that has gone.
TEST_F(NamedNodes, ANameOnceAttachedCanComeBackAsADirectNode) {
    lf::Node* panel = lf::Node::create();
    ASSERT_TRUE(layer_->AddNode("panel", panel, 0));
    ASSERT_TRUE(layer_->AddAttachNode("panel", "icon", lf::Node::create(), 0));
    layer_->DelNode(panel, true);

    lf::Node* icon = lf::Node::create();
    ASSERT_TRUE(layer_->AddNode("icon", icon, 0));
    EXPECT_EQ(layer_->GetNode("icon"), icon);
    layer_->DelNode("icon", true);
    EXPECT_EQ(icon->getParent(), nullptr);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

class Touches : public LayerTest {
protected:
    // The window is 4:3 against a 16:9 design area, so the scene has bars above and below and the
    // translation has both a scale and an offset to undo.
    Touches() : LayerTest({1024, 768}) { layer_->setTouchEnabled(true); }
};

TEST_F(Touches, ArriveInDesignUnits) {
    // Rates 0.8 and base position (0, 96); the window point (100, 728) from the top is (100, 40) from below.
    engine_.touchBegin(100, 768 - 40);
    // A window point becomes a design point by taking off the base position and dividing by the
    // rate. Here x is 500 / 0.8 = 625, and y is 96 from below, so (96 - 96) / 0.8 = 0, the lower
    // edge of the design area.
    engine_.touchMove(500, 768 - 96);
    // The top right corner of the window gives 1024 / 0.8 = 1280 and (768 - 96) / 0.8 = 840. That
    // lies above the design height of 720: touches in the bars are passed on and not clamped.
    engine_.touchEnd(1024, 0);
    engine_.touchBegin(0, 768);
    engine_.touchCancel(0, 768);
    engine_.step();
    const std::vector<ProbeLayer::TouchRecord> expected = {
        {"began", {125, -70}}, {"moved", {625, 0}},      {"ended", {1280, 840}},
        {"began", {0, -120}},  {"cancelled", {0, -120}},
    };
    EXPECT_EQ(layer_->touches, expected);
}

TEST_F(Touches, StayOffUntilTheLayerEnablesThem) {
    // The fixture's constructor has switched touches on, so they are switched off again before the
    // tap.
    layer_->setTouchEnabled(false);
    engine_.tap(100, 100);
    engine_.step();
    EXPECT_TRUE(layer_->touches.empty());
}

using Sound = LayerTest;

TEST_F(Sound, MusicFadeReachesItsTargetAndStopsTheMusicAtZero) {
    lf::AudioEngine::getInstance()->playBackgroundMusic("theme.ogg", true);
    // The arguments are the target volume and the seconds to get there. After 60 frames, 1 of the
    // 2 seconds, the volume is halfway from 1 to 0.
    layer_->SetSoundVolume(0, 2);
    engine_.step(60);
    EXPECT_NEAR(engine_.audio().musicVolume(), 0.5f, 0.01f);
    EXPECT_EQ(engine_.audio().countOps("music-stop"), 0);

    // The last second plus a little more, so the fade is certainly over and the volume can be
    // compared exactly.
    engine_.advance(1.05);
    EXPECT_EQ(engine_.audio().musicVolume(), 0.0f);
    EXPECT_FALSE(engine_.audio().isMusicPlaying());
    EXPECT_EQ(engine_.audio().countOps("music-stop"), 1);

    // A fade of no time lands on the next frame; reaching a non-zero target stops nothing.
    layer_->SetSoundVolume(1, 0);
    engine_.step();
    EXPECT_EQ(engine_.audio().musicVolume(), 1.0f);
    engine_.step(10);
    // The count is a running total, so 1 is still the stop from the first fade.
    EXPECT_EQ(engine_.audio().countOps("music-stop"), 1);
}

// The fade must end on the exact frame however long it runs: 60 s is 3600 frames, so the music
// still plays after 3599 and stops on the next. At 1000 s there are 60000 frames, enough for
// rounding in a summed frame time to shift the end if it were allowed to build up.
TEST_F(Sound, ALongFadeEndsOnItsFrame) {
    for (const int seconds : {60, 300, 1000}) {
        SCOPED_TRACE(seconds);
        // The fade of the previous round stopped the music, so each round starts it again.
        lf::AudioEngine::getInstance()->playBackgroundMusic("theme.ogg", true);
        // Stops are counted over the whole test, so each round compares with the number it started
        // from.
        const int stops = engine_.audio().countOps("music-stop");
        layer_->SetSoundVolume(0, float(seconds));
        engine_.step(seconds * 60 - 1);
        EXPECT_EQ(engine_.audio().countOps("music-stop"), stops);
        engine_.step();
        EXPECT_EQ(engine_.audio().countOps("music-stop"), stops + 1);
    }
}

TEST_F(Sound, EffectsFadeReachesItsTargetWithoutStoppingAnything) {
    layer_->SetEffectVolume(0.25f, 1);
    engine_.step(30);
    // Half of the way from 1 to 0.25 is 1 - 0.375 = 0.625.
    EXPECT_NEAR(engine_.audio().effectsVolume(), 0.625f, 0.01f);
    engine_.advance(0.55);
    EXPECT_EQ(engine_.audio().effectsVolume(), 0.25f);
    EXPECT_EQ(engine_.audio().countOps("music-stop") + engine_.audio().countOps("effect-stop-all"), 0);
    // The fade is over: later frames leave the volume alone.
    const int volumeOps = engine_.audio().countOps("effect-volume");
    engine_.step(5);
    // A fade that kept setting its final volume would look right by value, so the number of volume
    // calls is compared instead.
    EXPECT_EQ(engine_.audio().countOps("effect-volume"), volumeOps);
}

TEST_F(Sound, LoopingEffectsStartOncePerFileAndStopByFile) {
    layer_->PlayEffect("drip.wav", true);
    layer_->PlayEffect("drip.wav", true);
    layer_->PlayEffect("knock.wav", false);
    layer_->PlayEffect("knock.wav", false);
    // Three plays: one for the loop, whose second request is ignored while it is running, and two
    // for the one-shot effect, which may overlap itself.
    EXPECT_EQ(engine_.audio().countOps("effect-play"), 3);
    layer_->StopEffect("drip.wav");
    layer_->StopEffect("drip.wav");
    // The second stop finds no loop registered for the file and does nothing. The size is asserted
    // because the next line reads the first element.
    ASSERT_EQ(engine_.audio().stoppedIds().size(), 1u);
    EXPECT_EQ(engine_.audio().effects().at(engine_.audio().stoppedIds()[0]).file, "drip.wav");

    layer_->LoadEffectFile("bell.wav");
    layer_->LoadEffectFile("bell.wav");
    layer_->UnLoadEffectFile("bell.wav");
    layer_->UnLoadEffectFile("bell.wav");
    // Repeated loads and unloads of one file reach the audio facility as a single preload and a
    // single unload.
    EXPECT_EQ(engine_.audio().countOps("preload"), 1);
    EXPECT_EQ(engine_.audio().countOps("unload"), 1);
}

}  // namespace
