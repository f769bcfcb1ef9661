// The node tree: bounding boxes, conversions, child order, enter/exit order, scene switching.
#include <cmath>

#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TableRow.h"

namespace lf::test {
namespace {

using NodeTree = EngineTest;

// Compares with a tolerance because rotated corners come from float trigonometry and rarely hit
// whole numbers.
void ExpectRect(const Rect& actual, const Rect& expected, const char* name) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << name;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << name;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << name;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << name;
}

// Every row puts a 100 x 50 node at (200, 100). Without rotation the box starts at the position
// minus anchor times scaled size: at scale 2 round the centre that is 200 - 100 = 100 and 100 - 50
// = 50. Positive angles turn clockwise, so a quarter turn round the lower-left corner points the
// width downwards and the box spans y from 0 to 100. At 45 degrees each half extent is (50 + 25) /
// sqrt(2).
TEST(NodeGeometry, BoundingBoxFollowsAnchorScaleAndRotation) {
    const float r2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect box;
    } cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        {"lower-left anchor", {0, 0}, 1, 1, 0, {200, 100, 100, 50}},
        {"upper-right anchor", {1, 1}, 1, 1, 0, {100, 50, 100, 50}},
        {"scaled round the anchor", {0.5f, 0.5f}, 2, 2, 0, {100, 50, 200, 100}},
        {"scaled per axis", {0, 0}, 2, 0.5f, 0, {200, 100, 200, 25}},
        {"mirrored", {0, 0}, -1, 1, 0, {100, 100, 100, 50}},
        {"quarter turn round the centre", {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
        {"quarter turn clockwise round the corner", {0, 0}, 1, 1, 90, {200, 0, 50, 100}},
        {"half turn", {0, 0}, 1, 1, 180, {100, 50, 100, 50}},
        {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {200 - 75 / r2, 100 - 75 / r2, 150 / r2, 150 / r2}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.name));
        Node* node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setPosition(200, 100);
        node->setAnchorPoint(c.anchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        ExpectRect(node->boundingBox(), c.box, c.name);
    }
    // No engine runs frames in this test, so the pool that would be emptied at the end of a frame
    // is cleared by hand to release the nodes.
    AutoreleasePool::getInstance()->clear();
}

TEST_F(NodeTree, ConversionsBetweenNodeAndWorldSpaceRoundTrip) {
    Layer* layer = Layer::create();  // position places its corner; scaling is round its centre
    layer->setScale(0.5f);
    layer->setPosition(10, 20);
    scene->addChild(layer);
    // The unscaled layer is 1280 x 720 with its corner at (10, 20), so its centre is at (650,
    // 380). Halving it round that centre leaves 640 x 360 starting at (650 - 320, 380 - 180) =
    // (330, 200).
    ExpectRect(layer->boundingBox(), Rect(330, 200, 640, 360), "scaled layer");

    Node* child = Node::create();
    child->setContentSize(Size(40, 40));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(100, 100);
    child->setRotation(90);
    layer->addChild(child);
    // The child's lower-left corner: (80, 120) in the layer after the clockwise quarter turn.
    Vec2 world = child->convertToWorldSpace(Vec2(0, 0));
    Vec2 expected = layer->convertToWorldSpace(Vec2(80, 120));
    EXPECT_NEAR(world.x, expected.x, 1e-3);
    EXPECT_NEAR(world.y, expected.y, 1e-3);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // The AR variant measures from the anchor point. (20, 20) is the centre of the 40 x 40 child
    // and also its anchor, so it comes back as (0, 0).
    Vec2 ar = child->convertToNodeSpaceAR(child->convertToWorldSpace(Vec2(20, 20)));
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);
}

TEST_F(NodeTree, ChildrenGoByZOrderThenArrivalAndAreFoundByTag) {
    Node* parent = Node::create();
    scene->addChild(parent);
    // The tags run from 10 to 14 in order of arrival. Sorted by z, 13 comes first with -1, then 11
    // and 14 with 0, then 10 and 12 with 1, and equals keep their arrival order.
    const int zs[] = {1, 0, 1, -1, 0};
    std::vector<Node*> made;
    for (int i = 0; i < 5; ++i) {
        made.push_back(Node::create());
        parent->addChild(made.back(), zs[i], 10 + i);
    }
    auto order = [&] {
        std::vector<int> tags;
        for (Node* n : parent->getChildren()) tags.push_back(n->getTag());
        return tags;
    };
    EXPECT_EQ(order(), (std::vector<int>{13, 11, 14, 10, 12}));
    made[1]->setZOrder(0);  // re-set: arrives again, after its equals
    EXPECT_EQ(order(), (std::vector<int>{13, 14, 11, 10, 12}));
    EXPECT_EQ(parent->getChildByTag(12), made[2]);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->removeChildByTag(12, true);
    EXPECT_EQ(order(), (std::vector<int>{13, 14, 11, 10}));
}

// Each of the four calls has to leave the tree as it was and log one error. Accepting any of the
// first three would give a node two parents or make the tree a loop.
TEST_F(NodeTree, AddingANodeUnderItselfItsDescendantOrASecondParentIsRefusedWithALogLine) {
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    LogCapture log;
    scene->addChild(child);    // a second parent
    child->addChild(parent);   // under its own descendant
    parent->addChild(parent);  // under itself
    parent->addChild(nullptr);
    EXPECT_EQ(log.linesAtLeast(lf::LogLevel::Error).size(), 4u);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getParent(), scene);
}

// Writes its entering, leaving and destruction into a shared list. The list is held by reference,
// so it has to outlive every recorder.
class Recorder : public Node {
public:
    static Recorder* create(std::string name, std::vector<std::string>& log) {
        auto* r = new Recorder(std::move(name), log);
        r->autorelease();
        return r;
    }
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    ~Recorder() override { log_.push_back("free " + name_); }
    void onEnter() override {
        // Logged before the base call, because that call goes on to enter the children. Logging
        // after it would list them ahead of their parent.
        log_.push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        // The base call comes first here, as it takes the children out, so a parent is listed
        // after them.
        Node::onExit();
        log_.push_back("exit " + name_);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST_F(NodeTree, EnterRunsParentFirstExitChildrenFirstAndRemovedNodesGoAtTheFrameEnd) {
    std::vector<std::string> log;
    Recorder* parent = Recorder::create("parent", log);
    parent->addChild(Recorder::create("child", log));
    // The parent is not in the running scene yet, so giving it a child enters neither of them.
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit child", "exit parent"}));
    // The removed parent can still be asked because it stays alive until the frame ends.
    EXPECT_EQ(parent->getParent(), nullptr);
    log.clear();
    engine.step(1);
    // The body of the parent's destructor logs before its base class lets go of the child, hence
    // this order.
    EXPECT_EQ(log, (std::vector<std::string>{"free parent", "free child"}));
}

class RecordingScene : public Scene {
public:
    explicit RecordingScene(std::vector<std::string>& log) : log_(log) {}
    ~RecordingScene() override { log_.push_back("scene freed"); }
    void onEnter() override {
        log_.push_back("scene enter");
        Scene::onEnter();
    }
    void onExit() override {
        Scene::onExit();
        log_.push_back("scene exit");
    }

private:
    // Held by reference: a scene that is still running when a test ends would write here from its
    // destructor, so the engine has to drop it first.
    std::vector<std::string>& log_;
};

TEST_F(NodeTree, ReplacedSceneExitsAtTheSwitchStepAndIsFreedWhenTheFrameEnds) {
    std::vector<std::string> log;
    auto* first = new RecordingScene(log);
    first->autorelease();
    Director::getInstance()->replaceScene(first);
    engine.step(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);

    int oldUpdates = 0, newUpdates = 0;
    first->addChild(Probe::create([&] { ++oldUpdates; }));
    RecordingScene* second = nullptr;
    // The convention of the game: construct, hand over, then initialise.
    first->addChild(Probe::create([&] {
        // The engine has run one frame by the time this probe is added, so frame 3 is the second
        // one it sees. The test makes the callback ask for the switch just once.
        if (FrameNumber() == 3) {
            second = new RecordingScene(log);
            second->autorelease();
            Director::getInstance()->replaceScene(second);
            second->init();
            second->addChild(Probe::create([&] { ++newUpdates; }));
        }
    }));
    // Drops the line from entering the first scene, so what follows belongs to the switch alone.
    log.clear();
    engine.step(1);  // frame 2
    engine.step(1);  // frame 3: the switch
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    // The exit and the freeing are the old scene's, the enter is the new one's. The old scene is
    // freed last because it lives until the end of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"scene exit", "scene enter", "scene freed"}));
    EXPECT_EQ(newUpdates, 0) << "the new scene's updates start with the next frame";
    engine.step(2);
    // The old probe ran in frames 2 and 3, including the frame that asked for the switch, and the
    // new one in frames 4 and 5.
    EXPECT_EQ(oldUpdates, 2);
    EXPECT_EQ(newUpdates, 2);
    engine.reset();  // before `log` goes
}

}  // namespace
}  // namespace lf::test
