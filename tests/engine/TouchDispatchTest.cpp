// Touch dispatch: which touches a menu claims and swallows, and which reach the layers.
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TableRow.h"

namespace lf::test {
namespace {

// Writes touches and keys into one list of strings, so a test can compare both what arrived and in
// which order. A named key carries the prefix "key ", which keeps it apart from the "back" or
// "menu" it may also cause.
class RecordingLayer : public Layer {
public:
    // The reference from new goes to the autorelease pool, so the layer must be added to a parent,
    // or retained, before the pool is emptied.
    static RecordingLayer* create() {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void touchesBegan(const std::vector<Touch*>& t, Event*) override { record("began", t); }
    void touchesMoved(const std::vector<Touch*>& t, Event*) override { record("moved", t); }
    void touchesEnded(const std::vector<Touch*>& t, Event*) override { record("ended", t); }
    void touchesCancelled(const std::vector<Touch*>& t, Event*) override { record("cancelled", t); }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }
    void keyPressed(const std::string& name) override { events.push_back("key " + name); }

    std::vector<std::string> events;
    Vec2 lastLocation;
    // Runs inside the dispatch of a began touch, after the event is recorded, so a test can change
    // the node tree while other layers still wait for their turn.
    std::function<void()> onBegan;

private:
    void record(const char* what, const std::vector<Touch*>& touches) {
        events.push_back(what);
        // Each callback overwrites the location, so after a tap it holds the point of the end, not
        // of the beginning.
        if (!touches.empty()) lastLocation = touches.front()->getLocation();
        // The conversion to std::string makes this compare the text; comparing the two char
        // pointers would compare addresses.
        if (std::string(what) == "began" && onBegan) onBegan();
    }
};

// A touch-enabled layer under a menu with one 100 x 50 item centred at (200, 200): x 150..250 and
// y 175..225 in GL points. The menu sits in a plain node so its ancestor can be hidden.
struct MenuScene {
    // The node pointers are not retained here: the tree under the scene keeps the nodes alive. The
    // item's callback captures this, so the struct must stay where it was built for as long as the
    // item can fire.
    explicit MenuScene(Scene* scene) {
        layer = RecordingLayer::create();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        holder = Node::create();
        scene->addChild(holder, 5);
        item = MenuItem::create([this](Ref*) { ++activations; });
        item->setContentSize(Size(100, 50));
        item->setPosition(200, 200);
        menu = Menu::create(item);
        holder->addChild(menu);
    }
    RecordingLayer* layer;
    Node* holder;
    MenuItem* item;
    Menu* menu;
    int activations = 0;
};

class TouchDispatch : public EngineTest {
protected:
    // The base class is constructed before m, so its scene already exists when the menu is built
    // into it.
    TouchDispatch() : m(scene) {}
    MenuScene m;
};

using Strings = std::vector<std::string>;

// Each row changes one thing in a fresh MenuScene and taps once. The points are chosen to tell the
// cases apart: (250, 225) is the item's corner, 200 + 50 and 200 + 25; at scale 2 the item spans x
// 100..300 and y 150..250, so (290, 240) hits only because of the scale; a holder at x 500 moves
// the centre to 700.
TEST(TouchDispatchCases, MenuClaimsOnlyTouchesOnAnEnabledVisibleItemOfAnEnabledVisibleMenu) {
    struct Case {
        const char* name;
        std::function<void(MenuScene&)> setup;
        Vec2 at;
        bool claimed;
    } cases[] = {
        {"plain tap on the item", [](MenuScene&) {}, {200, 200}, true},
        {"edge of the item counts", [](MenuScene&) {}, {250, 225}, true},
        {"outside the item", [](MenuScene&) {}, {260, 200}, false},
        {"item at opacity 0 still answers", [](MenuScene& m) { m.item->setOpacity(0); }, {200, 200}, true},
        {"disabled menu", [](MenuScene& m) { m.menu->setEnabled(false); }, {200, 200}, false},
        {"menu with touch off", [](MenuScene& m) { m.menu->setTouchEnabled(false); }, {200, 200}, false},
        {"invisible menu", [](MenuScene& m) { m.menu->setVisible(false); }, {200, 200}, false},
        {"invisible ancestor", [](MenuScene& m) { m.holder->setVisible(false); }, {200, 200}, false},
        {"disabled item", [](MenuScene& m) { m.item->setEnabled(false); }, {200, 200}, false},
        {"invisible item", [](MenuScene& m) { m.item->setVisible(false); }, {200, 200}, false},
        {"menu moved with its parent", [](MenuScene& m) { m.holder->setPosition(500, 0); }, {700, 200}, true},
        {"scaled item", [](MenuScene& m) { m.item->setScale(2); }, {290, 240}, true},
        {"menu off the running scene", [](MenuScene& m) { m.holder->removeFromParent(); }, {200, 200}, false},
    };
    HeadlessEngine engine(FixtureOptions());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.name));
        // One engine serves all rows, so it is reset before each one and then given a new running
        // scene.
        engine.reset();
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        MenuScene m(scene);
        c.setup(m);
        // tapGL takes points with y counted from the bottom, like node positions. touchBegin,
        // touchMove and touchEnd count y from the top, which is why the tests below pass 720 - y.
        engine.tapGL(c.at);
        engine.step(1);
        // Only the counter and the layer are read after the step. The last row has taken the
        // holder off the tree, and MenuScene keeps no reference to the menu or item of its own.
        EXPECT_EQ(m.activations, c.claimed ? 1 : 0);
        // A claimed touch is swallowed; any other reaches the layer, in GL points.
        EXPECT_EQ(m.layer->events, c.claimed ? Strings{} : (Strings{"began", "ended"}));
        if (!c.claimed) {
            EXPECT_EQ(m.layer->lastLocation, c.at);
        }
    }
}

// The menu claims the touch at its beginning and keeps it until the end, even while the finger is
// elsewhere; the item's highlight follows the finger, and the place of the lift decides whether it
// fires.
TEST_F(TouchDispatch, ItemIsHighlightedWhileTheFingerIsOnItAndFiresOnlyWhenLiftedOnIt) {
    engine.touchBegin(200, 720 - 200);
    engine.step(1);
    EXPECT_TRUE(m.item->isSelected());
    engine.touchMove(400, 720 - 200);  // slides off
    engine.step(1);
    EXPECT_FALSE(m.item->isSelected());
    engine.touchEnd(400, 720 - 200);
    engine.step(1);
    EXPECT_EQ(m.activations, 0);
    EXPECT_TRUE(m.layer->events.empty()) << "the claimed touch never reaches the layer";

    // Three inputs are queued for a single frame and must be handled in order. The last move, to
    // (210, 210) in GL points, is inside 150..250 by 175..225, so the item ends up highlighted.
    engine.touchBegin(200, 720 - 200);
    engine.touchMove(400, 720 - 200);
    engine.touchMove(210, 720 - 210);  // and back on
    engine.step(1);
    EXPECT_TRUE(m.item->isSelected());
    engine.touchEnd(210, 720 - 210);
    engine.step(1);
    // The count of 1 comes from this second gesture alone, since the first one ended off the item.
    EXPECT_EQ(m.activations, 1);
    EXPECT_FALSE(m.item->isSelected());
}

TEST_F(TouchDispatch, ImageItemShowsItsSelectedImageAndPassesOpacityAndColourToItsImages) {
    MenuItemImage* button = MenuItemImage::create("frame1.png", "frame2.png", "box.png");
    m.menu->addChild(button);
    button->setPosition(600, 300);
    // The button is 10 x 10 although its disabled image, box.png, is 40 x 20 in the smoke test, so
    // that image does not set the size.
    EXPECT_EQ(button->getContentSize(), Size(10, 10));
    // The opacity stays at 0 for the rest of the test, so the touch below also shows that a fully
    // transparent button still reacts.
    button->setOpacity(0);
    button->setColor({1, 2, 3});
    for (Sprite* image : {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getOpacity(), 0);
        EXPECT_EQ(image->getColor(), (Color3B{1, 2, 3}));
    }
    EXPECT_EQ(m.menu->getOpacity(), 255) << "nothing else cascades";
    engine.touchBegin(600, 720 - 300);
    engine.step(1);
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    engine.touchEnd(600, 720 - 300);
    engine.step(1);
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    // The image changes within setEnabled itself: no frame is stepped before the checks.
    button->setEnabled(false);
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
}

TEST_F(TouchDispatch, EveryTouchEnabledLayerGetsTheTouchAndHandlersMayChangeTheTree) {
    RecordingLayer* second = RecordingLayer::create();
    second->setTouchEnabled(true);
    scene->addChild(second);
    RecordingLayer* disabled = RecordingLayer::create();
    // Touch is left as it is after creation, which must mean off.
    scene->addChild(disabled);
    RecordingLayer* doomed = RecordingLayer::create();
    doomed->setTouchEnabled(true);
    scene->addChild(doomed);
    // The lambda refers to a local variable, which works because the tap is dispatched within this
    // test's body. After that doomed is not read again, as removal drops the scene's reference to
    // it.
    m.layer->onBegan = [&] { doomed->removeFromParent(); };  // removed before its turn
    // The point is far from the item, so the menu leaves the touch to the layers.
    engine.tap(640, 360);
    engine.step(1);
    EXPECT_EQ(m.layer->events, (Strings{"began", "ended"}));
    EXPECT_EQ(second->events, (Strings{"began", "ended"}));
    EXPECT_TRUE(disabled->events.empty());
}

TEST_F(TouchDispatch, OneTouchAtATimeAndBackKeyToKeypadLayers) {
    engine.touchBegin(640, 360);
    // The calls go straight to the dispatcher with finger id 7 while the engine's own touch is
    // down. Both its beginning and its end must vanish, or the list would hold more than one pair.
    Director::getInstance()->getTouchDispatcher()->touchBegan(10, 10, 7);  // second finger: ignored
    Director::getInstance()->getTouchDispatcher()->touchEnded(10, 10, 7);
    engine.touchEnd(640, 360);
    engine.step(1);
    EXPECT_EQ(m.layer->events, (Strings{"began", "ended"}));

    RecordingLayer* keypad = RecordingLayer::create();
    keypad->setKeypadEnabled(true);
    scene->addChild(keypad);
    engine.backKey();
    engine.step(1);
    // A plain back key arrives as "back" alone, without the "key ..." entry that a named key such
    // as Escape adds.
    EXPECT_EQ(keypad->events, Strings{"back"});
    EXPECT_EQ(m.layer->events.size(), 2u);
}

TEST_F(TouchDispatch, ATouchWhoseEndWasLostIsCancelledWhenTheSameFingerBeginsAgain) {
    // These y values count from the top, so (200, 200) is (200, 520) in GL points, clear of the
    // item centred at GL (200, 200). Both touches therefore reach the layer.
    engine.touchBegin(100, 100);
    engine.touchBegin(200, 200);
    engine.touchEnd(200, 200);
    engine.step(1);
    EXPECT_EQ(m.layer->events, (Strings{"began", "cancelled", "began", "ended"}));
}

TEST_F(TouchDispatch, NamedKeysReachKeypadLayersInTheFrameThatFollowsAndSomeAreAlsoBackOrMenu) {
    RecordingLayer* keypad = RecordingLayer::create();
    keypad->setKeypadEnabled(true);
    scene->addChild(keypad);
    engine.key("H");
    EXPECT_TRUE(keypad->events.empty());  // queued until the frame's input step
    engine.key("Escape");
    engine.key("Backspace");
    engine.key("Menu");
    engine.key("F5");
    engine.step(1);
    // The name always comes before the meaning derived from it. Escape and Backspace both become
    // "back", Menu becomes "menu", and H and F5 have no second meaning.
    EXPECT_EQ(keypad->events, (Strings{"key H", "key Escape", "back", "key Backspace", "back", "key Menu",
                                       "menu", "key F5"}));
    EXPECT_TRUE(m.layer->events.empty());  // not keypad-enabled
}

TEST_F(TouchDispatch, TheInputObserverSeesEachInputAsQueuedAndAKeyOnce) {
    Strings seen;
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->setInputObserver([&](TouchDispatcher::Input input, const Vec2& point, const std::string& key) {
        // An entry is the input's number, the x coordinate and the key name. Keys have no point
        // and show x as 0; touches have no name and end in a blank.
        seen.push_back(std::to_string(int(input)) + " " + std::to_string(int(point.x)) + " " + key);
    });
    engine.touchBegin(10, 20);
    engine.touchEnd(11, 21);
    engine.key("Escape");  // the back key it also becomes is not seen again: a replay would press it twice
    engine.backKey();
    // The observer refers to the local list, while the dispatcher is reached through the shared
    // Director, so it is removed before the list goes away. F5 then shows that nothing more is
    // seen.
    touches->setInputObserver(nullptr);
    engine.key("F5");
    using I = TouchDispatcher::Input;
    // No frame has been stepped, so everything in the list was reported at the moment of queueing.
    EXPECT_EQ(seen,
              (Strings{std::to_string(int(I::Began)) + " 10 ", std::to_string(int(I::Ended)) + " 11 ",
                       std::to_string(int(I::Key)) + " 0 Escape", std::to_string(int(I::Back)) + " 0 "}));
}

}  // namespace
}  // namespace lf::test
