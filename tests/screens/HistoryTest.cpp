// The history screen in a play scene on the headless engine, opened from the system menu in author
// mode: its rows from the scene catalog, the question, restarting play at a scene with the continue
// slot's variables and the scene's necessary ones, and the touches it takes and gives back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/CDataManager.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "framework/AuthorMode.h"
#include "screens/CDialogLayer.h"
#include "screens/CHistory.h"
#include "screens/CScrollLayer.h"
#include "screens/CSystemMenuLayer.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

const char* const kTitles[] = {"프롤로그 - 초대장", "1장 - 복도", "2장 - 지하실", "3장 - 병실"};
const char* const kNames[] = {"Prologue", "Hall", "Cellar", "Ward"};

// Author mode set or not before anything is built, as the player's option sets it.
inline lf::Size WithAuthorMode(bool author, lf::Size window) {
    lf::setAuthorMode(author);
    return window;
}

// The fixture story and catalog; the game (in author mode unless told) waiting in its first scene,
// where the play scene offers the system menu.
class HistoryTest : public lf_test::PlayTest {
public:
    explicit HistoryTest(lf::Size window = {1280, 720}, bool author = true)
        : PlayTest(std::string(SCREENS_FIXTURES) + "/history", WithAuthorMode(author, window)) {
        Play("Prologue", 0.6);
    }
    ~HistoryTest() override { lf::setAuthorMode(false); }
    void TestBody() override {}
    using PlayTest::engine_;

    CSystemMenuLayer* Menu() const { return control_->GetSystemMenuLayer(); }
    DesignTouch Touch() { return {*engine_, *scene_}; }
    void Tap(lf::Vec2 design) {
        Touch().begin(design);
        engine_->step(1);
        Touch().end(design);
        engine_->step(1);
    }
    void TapOnNode(const lf::Node* node) {
        Tap(scene_->convertToNodeSpace(node->convertToWorldSpace(Centre(node))));
    }
    static lf::Vec2 Centre(const lf::Node* node) {
        return {node->getContentSize().width / 2, node->getContentSize().height / 2};
    }

    void OpenMenu() {
        TapOnNode(control_->GetSystemMenuButton());
        engine_->advance(0.2);
    }
    // The system menu's sixth button, as an author opens it.
    CHistory* Open() {
        OpenMenu();
        if (Menu()->GetHistoryButton() == nullptr) return nullptr;
        TapOnNode(Menu()->GetHistoryButton());
        return history_ = Menu()->GetHistory();
    }
    float RowHeight() const {
        return history_->GetList()->GetContentNode()->getChildByTag(1)->getContentSize().height;
    }
    // The middle of the n-th row (from 1) while the list is at its top, in design units.
    lf::Vec2 RowCentre(int n) const {
        const lf::Rect& window = history_->GetList()->GetScrollRect();
        return {window.getMidX(), window.getMaxY() - RowHeight() * (n - 0.5f)};
    }
    // Taps a row and waits until its question can be answered.
    void Ask(int row) {
        Tap(RowCentre(row));
        engine_->advance(0.2);
    }
    bool Asking() const { return history_->GetDialog() != nullptr && history_->GetDialog()->isShow(); }

    CHistory* history_ = nullptr;
};

TEST_F(HistoryTest, OneRowPerCatalogSceneWithTitleAndScriptName) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(history_->getParent(), Menu());
    EXPECT_EQ(history_->getZOrder(), 50);
    CScrollLayer* list = history_->GetList();
    EXPECT_EQ(history_->GetNode("ScrollView"), list);
    EXPECT_EQ(list->getZOrder(), 10);
    EXPECT_EQ(list->GetScrollRect(), lf::Rect(250, 50, 400, 550));  // left of the system menu's panel
    ASSERT_EQ(list->GetEntries().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kNames[i]);
        const auto& entry = static_cast<const ScrollButtonNode&>(*list->GetEntries()[i]);
        EXPECT_EQ(entry.value, i);
        EXPECT_EQ(entry.tag, i + 1);
        EXPECT_EQ(entry.colour, (lf::Color4B{255, 255, 255, 150}));
        lf::Node* row = list->GetContentNode()->getChildByTag(entry.tag);
        auto* title = dynamic_cast<lf::LabelTTF*>(row->getChildByTag(1));
        auto* name = dynamic_cast<lf::LabelTTF*>(row->getChildByTag(2));
        ASSERT_TRUE(title && name);
        EXPECT_EQ(title->getString(), kTitles[i]);
        EXPECT_EQ(name->getString(), kNames[i]);
        EXPECT_EQ(title->getFontSize(), 30);
        EXPECT_EQ(name->getFontSize(), 20);
        EXPECT_EQ(title->getPosition(), lf::Vec2(10, 70));
        EXPECT_EQ(name->getPosition(), lf::Vec2(10, 30));
        EXPECT_EQ(title->getColor(), (lf::Color3B{0, 0, 0}));
    }
    EXPECT_TRUE(history_->isVisible());
    EXPECT_FALSE(Menu()->isTouchEnabled());
}

// Tapping the third row asks with its title; yes starts that scene on the continue slot's variables
// (the player's progress, which the play scene saves there, not those of slot 3) with the scene's
// necessary ones on top, and writes the result to slot 5.
class HistoryLoad : public HistoryTest, public testing::WithParamInterface<lf::Size> {
public:
    HistoryLoad() : HistoryTest(GetParam()) {}
};

TEST_P(HistoryLoad, ThirdRowAsksAndYesStartsThatScene) {
    CDataManager* data = CDataManager::getInstance();
    data->saveValriable({{"wrong", 1}}, 3);
    layer_->SetVariable("progress", 7);
    layer_->SetVariable("용기", 0);
    engine_->advance(0.5);  // the continue slot follows play
    ASSERT_EQ(data->loadValriable(CDataManager::kContinueSlot).at("progress"), 7);
    ASSERT_NE(Open(), nullptr);
    Ask(3);
    ASSERT_TRUE(Asking());
    EXPECT_EQ(history_->GetChosenEntry(), 3);
    EXPECT_EQ(history_->GetDialog()->GetMessageLabel()->getString(), "[2장 - 지하실]\n불러오시겠습니까?");
    EXPECT_FALSE(history_->GetList()->isTouchEnabled());  // the list behind the question waits
    EXPECT_EQ(engine_->audio().music(), "bgm_menuView.ogg");

    TapOnNode(history_->GetDialog()->GetYesItem());
    engine_->advance(0.2);
    ASSERT_NE(CScriptScene::s_pScriptScene, scene_);
    CScriptLayer* layer = CScriptScene::getScriptLayer();
    EXPECT_EQ(g_strBookMark, "CellarAct_1");
    EXPECT_EQ(layer->GetVariable("at_Cellar"), 1);
    EXPECT_EQ(layer->GetVariable("progress"), 7);
    EXPECT_EQ(layer->GetVariable("wrong"), 0);
    EXPECT_EQ(layer->GetVariable("item_01"), 1);
    EXPECT_EQ(layer->GetVariable("용기"), 2);
    const std::map<std::string, int> slot5 = data->loadValriable(CDataManager::kContinueSlot);
    EXPECT_EQ(slot5.at("progress"), 7);
    EXPECT_EQ(slot5.at("item_01"), 1);
    EXPECT_EQ(slot5.at("용기"), 2);
    EXPECT_FALSE(engine_->audio().isMusicPlaying());  // the menu music stays behind
}

INSTANTIATE_TEST_SUITE_P(Windows, HistoryLoad, testing::Values(lf::Size(1280, 720), lf::Size(1920, 1080)),
                         [](const testing::TestParamInfo<lf::Size>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

TEST_F(HistoryTest, NoClosesTheQuestionAndLeavesTheListAsItWas) {
    ASSERT_NE(Open(), nullptr);
    Ask(2);
    ASSERT_TRUE(Asking());
    const float contentY = history_->GetList()->GetContentNode()->getPositionY();
    TapOnNode(history_->GetDialog()->GetNoItem());
    engine_->advance(0.2);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(CScriptScene::s_pScriptScene, scene_);
    EXPECT_EQ(layer_->GetVariable("at_Hall"), 0);
    EXPECT_TRUE(history_->GetList()->isTouchEnabled());
    EXPECT_EQ(history_->GetList()->GetContentNode()->getPositionY(), contentY);
    Ask(4);
    EXPECT_TRUE(Asking());
    EXPECT_EQ(history_->GetDialog()->GetMessageLabel()->getString(), "[3장 - 병실]\n불러오시겠습니까?");
}

TEST_F(HistoryTest, ASecondTapOnYesRestartsOnceAndAsksNothingElse) {
    // The yes button lies over the list: a quick second tap used to land on a row, whose question
    // dropped the confirmed restart.
    ASSERT_NE(Open(), nullptr);
    Ask(3);
    ASSERT_TRUE(Asking());
    lf::MenuItemImage* yes = history_->GetDialog()->GetYesItem();
    ASSERT_TRUE(history_->GetList()->GetScrollRect().containsPoint(
        scene_->convertToNodeSpace(yes->convertToWorldSpace(Centre(yes)))));
    lf::LogCapture log;
    TapOnNode(yes);
    TapOnNode(yes);
    engine_->advance(0.2);
    EXPECT_NE(CScriptScene::s_pScriptScene, scene_);
    EXPECT_EQ(log.count("Load Name : Cellar"), 1);
    EXPECT_EQ(g_strBookMark, "CellarAct_1");
}

TEST_F(HistoryTest, DragReleasedOverARowAsksNothing) {
    ASSERT_NE(Open(), nullptr);
    Touch().begin(RowCentre(2));
    engine_->step(1);
    Touch().move(RowCentre(3));
    engine_->step(1);
    Touch().end(RowCentre(3));
    engine_->advance(0.3);
    EXPECT_FALSE(Asking());
}

TEST_F(HistoryTest, CloseHidesTheScreenAndGivesTouchBackToTheMenu) {
    ASSERT_NE(Open(), nullptr);
    lf::MenuItemImage* close = history_->GetCloseItem();
    EXPECT_EQ(close->getPosition(), lf::Vec2(490 + close->getContentSize().width / 2,
                                             720 - 20 - close->getContentSize().height / 2));
    TapOnNode(close);
    EXPECT_FALSE(history_->isVisible());
    EXPECT_TRUE(Menu()->isTouchEnabled());
    Ask(3);  // a hidden screen's list takes no touch
    EXPECT_FALSE(Asking());
    TapOnNode(Menu()->GetHistoryButton());
    EXPECT_EQ(Menu()->GetHistory(), history_);  // made once, shown again
    EXPECT_TRUE(history_->isVisible());
    Ask(3);
    EXPECT_TRUE(Asking());
}

// Players never see the screen: their system menu has its five buttons and H does nothing. In author
// mode the sixth button opens it (above), and so does H while the system menu is the screen in front.
TEST(HistoryOffer, OnlyAuthorsGetTheButtonAndTheKey) {
    const struct {
        const char* what;
        bool author;
        bool menuOpen;
        bool opens;
    } cases[] = {{"player, menu open", false, true, false},
                 {"author, menu open", true, true, true},
                 {"author, menu closed", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryTest game({1280, 720}, c.author);
        CSystemMenuLayer* menu = game.Menu();
        EXPECT_EQ(menu->GetHistoryButton() != nullptr, c.author);
        EXPECT_EQ(menu->GetMenu()->getChildrenCount(), c.author ? 6u : 5u);
        if (c.menuOpen) game.OpenMenu();
        game.engine_->key("H");
        game.engine_->step(2);
        EXPECT_EQ(menu->GetHistory() != nullptr && menu->GetHistory()->isVisible(), c.opens);
        EXPECT_EQ(menu->isTouchEnabled(), !c.opens && c.menuOpen);
    }
}

}  // namespace
