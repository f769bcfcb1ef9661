// The history screen in a play scene on the headless engine: its rows from the scene catalog, the
// question, restarting play at a scene with the continue slot's variables and the scene's necessary
// ones, and the touches it takes and gives back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "data/CConfigurationManager.h"
#include "data/CDataManager.h"
#include "data/CInventoryManager.h"
#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "data/CSoundManager.h"
#include "data/CVibrationManager.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CScriptScene.h"
#include "screens/CDialogLayer.h"
#include "screens/CHistory.h"
#include "screens/CScrollLayer.h"
#include "script/CScriptLayer.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

namespace fs = std::filesystem;

const char* const kTitles[] = {"프롤로그 - 초대장", "1장 - 복도", "2장 - 지하실", "3장 - 병실"};
const char* const kNames[] = {"Prologue", "Hall", "Cellar", "Ward"};

// A play scene with a stand-in for the system menu (the history screen's owner) and the catalog of the
// fixture story; the writable directory is the test's own.
class HistoryTest : public testing::Test {
protected:
    explicit HistoryTest(lf::Size window = {1280, 720}) : engine_(Options(window)) {
        CSceneInfoManager::getInstance()->loadXMLFile("SceneInfo.xml");
        scene_ = SwitchScene<CScriptScene>();
        scene_->loadScript("Prologue");
        owner_ = new CLayerBase("SystemMenu");
        scene_->AddLayer(owner_, 9);
        owner_->setTouchEnabled(true);
        engine_.step(2);
    }

    ~HistoryTest() override {
        CScriptScene::m_pScriptLayer = nullptr;
        CDataManager::freeInstance();
        CItemInfoManager::freeInstance();
        CSceneInfoManager::freeInstance();
        CInventoryManager::freeInstance();
        CConfigurationManager::freeInstance();
        CSoundManager::freeInstance();
        CVibrationManager::freeInstance();
    }

    lf::HeadlessEngine::Options Options(lf::Size window) {
        fs::create_directories(save_);
        return ScreenOptions(window, {std::string(SCREENS_FIXTURES) + "/history", LANTERNFLY_RESOURCE_DIR},
                             save_.string() + "/");
    }

    // As the system menu opens it: made once, added at z 50, initialised, shown.
    CHistory* Open() {
        history_ = new CHistory(owner_);
        history_->autorelease();
        owner_->addChild(history_, 50);
        history_->init();
        history_->show();
        return history_;
    }

    float RowHeight() const {
        return history_->GetList()->GetContentNode()->getChildByTag(1)->getContentSize().height;
    }
    // The middle of the n-th row (from 1) while the list is at its top, in design units.
    lf::Vec2 RowCentre(int n) const {
        const lf::Rect& window = history_->GetList()->GetScrollRect();
        return {window.getMidX(), window.getMaxY() - RowHeight() * (n - 0.5f)};
    }
    DesignTouch Touch() { return {engine_, *scene_}; }
    void Tap(lf::Vec2 design) {
        Touch().begin(design);
        engine_.step(1);
        Touch().end(design);
        engine_.step(1);
    }
    // Taps a row and waits until its question can be answered.
    void Ask(int row) {
        Tap(RowCentre(row));
        engine_.advance(0.2);
    }
    bool Asking() const { return history_->GetDialog() != nullptr && history_->GetDialog()->isShow(); }

    const fs::path save_ = fs::temp_directory_path() / ("lanternfly-history-" + std::to_string(getpid()));
    lf::HeadlessEngine engine_;
    CScriptScene* scene_ = nullptr;
    CLayerBase* owner_ = nullptr;
    CHistory* history_ = nullptr;

    struct Cleanup {
        fs::path path;
        ~Cleanup() { fs::remove_all(path); }
    } cleanup_{save_};
};

TEST_F(HistoryTest, OneRowPerCatalogSceneWithTitleAndScriptName) {
    Open();
    CScrollLayer* list = history_->GetList();
    EXPECT_EQ(history_->GetNode("ScrollView"), list);
    EXPECT_EQ(list->getZOrder(), 10);
    EXPECT_EQ(list->GetScrollRect(), lf::Rect(440, 50, 400, 600));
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
    EXPECT_FALSE(owner_->isTouchEnabled());
    EXPECT_TRUE(history_->isVisible());
}

// Tapping the third row asks with its title; yes starts that scene on the continue slot's variables
// (not those of slot 3) with the scene's necessary ones on top, and writes the result to slot 5.
class HistoryLoad : public HistoryTest, public testing::WithParamInterface<lf::Size> {
protected:
    HistoryLoad() : HistoryTest(GetParam()) {}
};

TEST_P(HistoryLoad, ThirdRowAsksAndYesStartsThatScene) {
    CDataManager* data = CDataManager::getInstance();
    data->saveValriable({{"progress", 7}, {"용기", 0}, {"item_01", 0}}, CDataManager::kContinueSlot);
    data->saveValriable({{"wrong", 1}}, 3);
    CScriptScene::getScriptLayer()->SetVariable("old_state", 1);
    engine_.audio().playMusic("bgm_menuView.ogg", true);  // the system menu's music
    Open();
    Ask(3);
    ASSERT_TRUE(Asking());
    EXPECT_EQ(history_->GetChosenEntry(), 3);
    EXPECT_EQ(history_->GetDialog()->GetMessageLabel()->getString(), "[2장 - 지하실]\n불러오시겠습니까?");
    EXPECT_FALSE(history_->GetList()->isTouchEnabled());  // the list behind the question waits

    Tap({510, 250});
    engine_.advance(0.2);
    CScriptLayer* layer = CScriptScene::getScriptLayer();
    EXPECT_EQ(layer->GetVariable("at_Cellar"), 1);
    EXPECT_EQ(layer->GetVariable("old_state"), 0);  // a fresh play state
    EXPECT_EQ(layer->GetVariable("progress"), 7);
    EXPECT_EQ(layer->GetVariable("wrong"), 0);
    EXPECT_EQ(layer->GetVariable("item_01"), 1);
    EXPECT_EQ(layer->GetVariable("용기"), 2);
    const std::map<std::string, int> slot5 = data->loadValriable(CDataManager::kContinueSlot);
    EXPECT_EQ(slot5.at("progress"), 7);
    EXPECT_EQ(slot5.at("item_01"), 1);
    EXPECT_EQ(slot5.at("용기"), 2);
    EXPECT_FALSE(engine_.audio().isMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Windows, HistoryLoad, testing::Values(lf::Size(1280, 720), lf::Size(1920, 1080)),
                         [](const testing::TestParamInfo<lf::Size>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

TEST_F(HistoryTest, NoClosesTheQuestionAndLeavesTheListAsItWas) {
    Open();
    Ask(2);
    ASSERT_TRUE(Asking());
    const float contentY = history_->GetList()->GetContentNode()->getPositionY();
    Tap({770, 250});
    engine_.advance(0.2);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(CScriptScene::s_pScriptScene, scene_);
    EXPECT_EQ(CScriptScene::getScriptLayer()->GetVariable("at_Hall"), 0);
    EXPECT_TRUE(history_->GetList()->isTouchEnabled());
    EXPECT_EQ(history_->GetList()->GetContentNode()->getPositionY(), contentY);
    Ask(4);
    EXPECT_TRUE(Asking());
    EXPECT_EQ(history_->GetDialog()->GetMessageLabel()->getString(), "[3장 - 병실]\n불러오시겠습니까?");
}

TEST_F(HistoryTest, DragReleasedOverARowAsksNothing) {
    Open();
    Touch().begin(RowCentre(2));
    engine_.step(1);
    Touch().move(RowCentre(3));
    engine_.step(1);
    Touch().end(RowCentre(3));
    engine_.advance(0.3);
    EXPECT_FALSE(Asking());
}

TEST_F(HistoryTest, CloseHidesTheScreenAndGivesTouchBack) {
    Open();
    lf::MenuItemImage* close = history_->GetCloseItem();
    EXPECT_EQ(close->getPosition(), lf::Vec2(960 + close->getContentSize().width / 2,
                                             720 - 120 - close->getContentSize().height / 2));
    Tap(close->getPosition());
    EXPECT_FALSE(history_->isVisible());
    EXPECT_TRUE(owner_->isTouchEnabled());
    // A hidden screen's list takes no touch.
    Ask(3);
    EXPECT_FALSE(Asking());
    history_->show();
    EXPECT_FALSE(owner_->isTouchEnabled());
    Ask(3);
    EXPECT_TRUE(Asking());
}

TEST_F(HistoryTest, EmptyCatalogShowsAnEmptyList) {
    CSceneInfoManager::freeInstance();
    Open();
    EXPECT_TRUE(history_->GetList()->GetEntries().empty());
    Tap({640, 400});
    engine_.advance(0.2);
    EXPECT_FALSE(Asking());
}

}  // namespace
