// The title screen and main menu on the fixed-step clock, with the bundled sample content: the title's
// timeline, the menu's arrival and its advertisement codes, continue without a save, the exit question
// with and without the comment flag, the back key twice, and the daily check on the same and the next day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/CMainMenuLayer.h"
#include "app/CMainMenuScene.h"
#include "app/DeviceConfig.h"
#include "data/CDataManager.h"
#include "data/CInventoryManager.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/WallClock.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CScriptScene.h"
#include "screens/CCommentDialogLayer.h"
#include "screens/CDialogLayer.h"
#include "screens/COptionLayer.h"
#include "screens/CSaveLoadLayer.h"
#include "script/CScriptLayer.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TableRow.h"

namespace fs = std::filesystem;

namespace {

// Noon on a mid-year day, local time, so "yesterday" and "an hour ago" never cross a year.
std::time_t Noon() {
    return LocalTime(2026, 6, 15, 12, 0);
}

struct Post {
    int frame;
    int code;
    bool operator==(const Post&) const = default;
};

void PrintTo(const Post& post, std::ostream* out) {
    *out << post.code << "@" << post.frame;
}

// The settings and the load screen from the menu, with the window points of their buttons.
struct MenuScreen {
    const char* label;
    bool settings;    // else the load screen
    lf::Vec2 button;  // opens it
    lf::Vec2 other;   // the other screen's button, which the screen covers
};
const MenuScreen kMenuScreens[] = {{"settings", true, {1143, 485}, {1143, 391}},
                                   {"load", false, {1143, 391}, {1143, 485}}};

class MainMenuLayerTest : public testing::Test {
protected:
    MainMenuLayerTest() {
        CMainMenuScene::applicationExit();
        CInventoryManager::freeInstance();
        fs::remove_all(save_);
        fs::create_directories(save_);
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {LANTERNFLY_RESOURCE_DIR};
        options.writablePath = save_.string() + "/";
        engine_ = std::make_unique<lf::HeadlessEngine>(options);
        lf::pinWallTime(Noon());
        lf::setRandomSeed(7);
        DeviceConfig::SetDataFromJava(0);
        DeviceConfig::SetStatusListener([this](int32_t code) { posts_.push_back({frame_, code}); });
    }
    ~MainMenuLayerTest() override {
        DeviceConfig::SetStatusListener(nullptr);
        lf::pinWallTime(std::nullopt);
        lf::setRandomSeed(std::nullopt);
        CMainMenuScene::applicationExit();
        CInventoryManager::freeInstance();
        engine_.reset();
        fs::remove_all(save_);
    }

    // Enters the main menu scene as the logo scene does (frame -1: before the first frame).
    CMainMenuLayer* Enter() {
        frame_ = -1;
        layer_ = SwitchScene<CMainMenuScene>()->GetMainMenuLayer();
        return layer_;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            engine_->step();
        }
    }
    // Steps until the frame whose end is `seconds` after the menu scene was entered.
    void StepTo(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5) - 1 - frame_); }
    // The host's answer to the notification, and the title touched once the message blinks. `late`: the
    // frames the scene started after its init (one when it replaced a running scene).
    void ToMenu(int late = 0) {
        DeviceConfig::SetDataFromJava(1104);
        StepTo(2.8);
        Step(late);
        ASSERT_TRUE(layer_->isWaitingForTouch());
        engine_->tap(640, 360);
        Step(120);
    }
    // From a fresh start, the menu's screen `c` opened by its button, `frames` after the tap.
    CLayerBase* OpenFromMenu(const MenuScreen& c, int frames) {
        engine_->reset();
        lf::pinWallTime(Noon());
        Enter();
        ToMenu();
        engine_->tap(c.button.x, c.button.y);
        Step(frames);
        return c.settings ? static_cast<CLayerBase*>(layer_->GetOptionLayer())
                          : static_cast<CLayerBase*>(layer_->GetSaveLoadLayer());
    }
    std::vector<int> CodesSince(size_t first) const {
        std::vector<int> codes;
        for (size_t i = first; i < posts_.size(); ++i) codes.push_back(posts_[i].code);
        return codes;
    }
    std::string RunningSceneName() const {
        auto* scene = dynamic_cast<CSceneBase*>(lf::Director::getInstance()->getRunningScene());
        return scene != nullptr ? scene->GetName() : "";
    }

    const fs::path save_ = fs::temp_directory_path() / ("lanternfly-menu-" + std::to_string(getpid()));
    std::unique_ptr<lf::HeadlessEngine> engine_;
    CMainMenuLayer* layer_ = nullptr;
    int frame_ = -1;  // the frame being run; -1 before the first
    std::vector<Post> posts_;
};

// The scratch position lrand48 gives for `base` from two draws.
lf::Vec2 Scratched(const lf::Vec2& base) {
    const long a = lrand48() % 20, b = lrand48() % 20;
    return {base.x + static_cast<float>(a % 2 ? a : -a), base.y + static_cast<float>(b % 2 ? b : -b)};
}

}  // namespace

TEST_F(MainMenuLayerTest, TitleThenTouchThenMenuWithItsAdvertisementCodes) {
    lf::LogCapture log;
    Enter();
    EXPECT_EQ(engine_->audio().music(), "bgm_titleView.ogg");
    EXPECT_TRUE(engine_->audio().musicLoops());
    // A first start: the date is stored, the notification is asked for 0.05 s later, touch stays off.
    EXPECT_EQ(posts_, (std::vector<Post>{{-1, 1112}}));
    EXPECT_FALSE(layer_->isTouchEnabled());
    Step(3);
    EXPECT_EQ(posts_, (std::vector<Post>{{-1, 1112}, {2, 1101}}));

    // The scratches start after 1 s, each at its base position moved by the 48-bit generator.
    StepTo(1.0);
    srand48(7);
    const lf::Vec2 first = Scratched({280, 500});
    lrand48();  // the first scratch's fade time
    const lf::Vec2 second = Scratched({900, 600});
    auto* scratch0 = dynamic_cast<lf::Sprite*>(layer_->getChildByTag(0));
    auto* scratch1 = dynamic_cast<lf::Sprite*>(layer_->getChildByTag(1));
    ASSERT_NE(scratch0, nullptr);
    ASSERT_NE(scratch1, nullptr);
    EXPECT_EQ(scratch0->getPosition(), first);
    EXPECT_EQ(scratch1->getPosition(), second);
    Step(3);
    EXPECT_GT(scratch0->getOpacity(), 0);

    // The host answers; the next frame gives the touch back (and hides the advertisement).
    DeviceConfig::SetDataFromJava(1104);
    Step();
    EXPECT_TRUE(log.contains("MessageID : 1104"));
    EXPECT_EQ(DeviceConfig::GetDataFromJava(), 0);
    EXPECT_TRUE(layer_->isTouchEnabled());
    EXPECT_EQ(posts_.back(), (Post{frame_, 1112}));
    EXPECT_TRUE(CDataManager::getInstance()->loadLastFlag());

    // A touch before the message blinks does nothing; the message comes at 2.8 s.
    engine_->tap(640, 360);
    StepTo(2.8 - 1.0 / 60);
    EXPECT_FALSE(layer_->isWaitingForTouch());
    EXPECT_EQ(layer_->GetMenu(), nullptr);
    Step();
    EXPECT_TRUE(layer_->isWaitingForTouch());

    const size_t before = posts_.size();
    engine_->tap(640, 360);
    Step();
    const int touched = frame_;
    EXPECT_FALSE(layer_->isWaitingForTouch());
    EXPECT_EQ(scratch0->getOpacity(), 0);
    EXPECT_EQ(scratch0->numberOfRunningActions(), 0u);
    // The backgrounds slide for 1 s (the touch's own frame counted); 0.2 s after the buttons start,
    // 1111 and at once 1114.
    Step(70);
    EXPECT_EQ(posts_.size(), before);
    Step();
    ASSERT_NE(layer_->GetMenu(), nullptr);
    EXPECT_EQ(std::vector<Post>(posts_.begin() + before, posts_.end()),
              (std::vector<Post>{{touched + 71, 1111}, {touched + 71, 1114}}));
    Step(60);
    // No save in the continue slot: no continue button; the others end flush with the right edge.
    int visible = 0;
    for (lf::Node* child : layer_->GetMenu()->getChildren()) {
        auto* item = static_cast<lf::MenuItemImage*>(child);
        if (!item->isVisible()) continue;
        ++visible;
        EXPECT_EQ(item->getOpacity(), 255);
        const lf::Rect box = item->boundingBox();
        if (box.size.width > 200) {
            EXPECT_FLOAT_EQ(box.origin.x + box.size.width, 1280);
        }
    }
    EXPECT_EQ(visible, 6);
}

TEST_F(MainMenuLayerTest, ContinueWithoutASaveAsksForANewGameAndYesStartsTheStory) {
    Enter();
    ToMenu();
    const size_t before = posts_.size();
    layer_->onClickContinue();
    // Hide the advertisement, touch off, and the new question takes the touch again: 1112 each time.
    EXPECT_EQ(CodesSince(before), (std::vector<int>{1112, 1112, 1112}));
    ASSERT_NE(layer_->GetQuestionDialog(), nullptr);
    EXPECT_TRUE(layer_->GetQuestionDialog()->isShow());
    EXPECT_EQ(layer_->GetQuestionDialog()->getZOrder(), 600);
    EXPECT_EQ(layer_->GetQuestionDialog()->GetMessageLabel()->getString(), "새로 시작 하시겠습니까?");
    EXPECT_EQ(engine_->audio().countOps("music-stop"), 1);
    Step(6);
    lf::LogCapture log;
    engine_->tap(510, 720 - 250);
    Step(5);
    EXPECT_FALSE(log.contains("SceneName : Game_First"));
    Step();
    EXPECT_TRUE(log.contains("CScriptScene call loadScene() SceneName : Game_First"));
    Step();
    EXPECT_EQ(RunningSceneName(), "ScriptScene");
    ASSERT_NE(CScriptScene::getScriptLayer(), nullptr);
}

TEST_F(MainMenuLayerTest, ContinueShowsWithASaveAndRestoresTheContinueSlot) {
    SwitchScene<CMainMenuScene>(false);  // the writable copies, as at launch
    SwitchScene<CScriptScene>()->loadScript("Corridor");
    Step(5);
    CScriptScene::getScriptLayer()->SetVariable("복도", 7);
    CScriptScene::getScriptLayer()->SetVariable("item_03", 1);
    ASSERT_TRUE(CDataManager::getInstance()->updateContinueSlot());

    Enter();
    ToMenu(1);  // entered from play: it runs from the next frame's scene switch on
    ASSERT_NE(layer_->GetMenu(), nullptr);
    auto* continueButton = static_cast<lf::Node*>(layer_->GetMenu()->getChildren().front());
    EXPECT_TRUE(continueButton->isVisible());
    lf::LogCapture log;
    const size_t before = posts_.size();
    layer_->onClickContinue();
    EXPECT_EQ(CodesSince(before), (std::vector<int>{1112, 1112}));
    Step(2);
    EXPECT_EQ(RunningSceneName(), "ScriptScene");
    EXPECT_TRUE(log.contains("CScriptScene call loadScene() SceneName : Corridor"));
    EXPECT_TRUE(log.contains("Load Name : Corridor"));
    CScriptLayer* script = CScriptScene::getScriptLayer();
    EXPECT_EQ(script->GetVariable("복도"), 7);
    // The inventory rebuilt from the slot's variables, then the scene's necessary variables set.
    ASSERT_EQ(CInventoryManager::getInstance()->getItems().size(), 1u);
    EXPECT_EQ(CInventoryManager::getInstance()->getItems()[0].index, 3);
    EXPECT_EQ(script->GetVariable("용기"), 1);
    EXPECT_EQ(script->GetVariable("item_01"), 1);
}

TEST_F(MainMenuLayerTest, ExitAsksForACommentUnlessTheFlagIsSetAndEndsAfterTheClosingCodes) {
    struct Case {
        const char* label;
        bool commentFlag;
        const char* prompt;      // the comment prompt's answer: "link", "exit" or the back key ("back")
        std::vector<int> codes;  // after the exit question's yes
        int endFrames;           // from the frame of 1200 to the end (0: no end): 0.8 s, the frame of a
                                 // touch's answer counted, that of a delayed answer not
    };
    // Every dialog close and show gives and takes the menu's touch (1112).
    const Case cases[] = {
        {"no flag: the prompt, then exit", false, "exit", {1112, 1112, 1112, 1113, 1200}, 47},
        {"no flag: the prompt's link", false, "link", {1112, 1112, 1112, 1103}, 0},
        {"no flag: the back key on the prompt exits", false, "back", {1112, 1112, 1112, 1113, 1200}, 47},
        {"flag set: no prompt", true, "exit", {1112, 1113, 1200}, 48},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        engine_->reset();
        lf::pinWallTime(Noon());
        CDataManager::getInstance()->saveCommentFlag(c.commentFlag);
        Enter();
        ToMenu();
        lf::LogCapture log;
        engine_->backKey();
        Step();
        ASSERT_TRUE(layer_->GetQuestionDialog()->isShow());
        EXPECT_EQ(layer_->GetQuestionDialog()->GetMessageLabel()->getString(),
                  "검은 편지를\n종료 하시겠습니까?");
        Step(6);
        const size_t before = posts_.size();
        engine_->tap(510, 720 - 250);
        Step(7);
        if (!c.commentFlag) {
            ASSERT_NE(layer_->GetCommentDialog(), nullptr);
            EXPECT_EQ(layer_->GetCommentDialog()->getZOrder(), 701);
            Step(6);
            const std::string prompt = c.prompt;
            if (prompt == "back") {
                engine_->backKey();
            } else {
                const lf::Node* button = prompt == "link" ? layer_->GetCommentDialog()->GetLinkItem()
                                                          : layer_->GetCommentDialog()->GetExitItem();
                const lf::Size& size = button->getContentSize();
                engine_->tapGL(button->convertToWorldSpace(lf::Vec2(size.width / 2, size.height / 2)));
            }
            Step();
        }
        EXPECT_EQ(CodesSince(before), c.codes);
        EXPECT_EQ(CDataManager::getInstance()->loadCommnetFlag(),
                  c.commentFlag || std::string(c.prompt) == "link");
        const int closing = posts_.back().code == 1200 ? posts_.back().frame : frame_;
        Step(closing + (c.endFrames > 0 ? c.endFrames : 60) - 1 - frame_);
        EXPECT_FALSE(lf::Director::getInstance()->isEnded());
        Step();
        EXPECT_EQ(lf::Director::getInstance()->isEnded(), c.endFrames > 0);
        EXPECT_EQ(log.contains("exitApplication"), c.endFrames > 0);
    }
}

TEST_F(MainMenuLayerTest, TheBackKeyTwiceOpensAndClosesTheExitQuestion) {
    Enter();
    ToMenu();
    engine_->backKey();
    Step();
    ASSERT_NE(layer_->GetQuestionDialog(), nullptr);
    EXPECT_TRUE(layer_->GetQuestionDialog()->isShow());
    EXPECT_EQ(layer_->GetQuestionDialog()->getZOrder(), 601);
    EXPECT_FALSE(layer_->isTouchEnabled());
    engine_->backKey();
    Step(10);
    EXPECT_FALSE(layer_->GetQuestionDialog()->isShow());
    EXPECT_FALSE(layer_->GetQuestionDialog()->isVisible());
    EXPECT_TRUE(layer_->isTouchEnabled());
    EXPECT_TRUE(layer_->GetMenu()->isTouchEnabled());
    EXPECT_FALSE(lf::Director::getInstance()->isEnded());
}

TEST_F(MainMenuLayerTest, AQuestionOverTheSettingsOrLoadScreenGivesTheTouchBackToThatScreen) {
    for (std::size_t i = 0; i < std::size(kMenuScreens); ++i) {
        const MenuScreen& c = kMenuScreens[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        CLayerBase* screen = OpenFromMenu(c, 2);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
        layer_->showExitDialog();  // the menu's own question, as its back key asked it over such a screen
        Step(7);
        engine_->tap(770, 720 - 250);  // no
        Step(8);
        EXPECT_TRUE(screen->isTouchEnabled());
        EXPECT_FALSE(layer_->isTouchEnabled());
        EXPECT_FALSE(layer_->GetMenu()->isTouchEnabled());
        DeviceConfig::SetDataFromJava(1104);  // a late answer of the host gives the menu no touch either
        Step();
        EXPECT_FALSE(layer_->GetMenu()->isTouchEnabled());
        engine_->tap(c.other.x, c.other.y);
        Step(3);
        EXPECT_EQ(c.settings ? static_cast<lf::Node*>(layer_->GetSaveLoadLayer())
                             : static_cast<lf::Node*>(layer_->GetOptionLayer()),
                  nullptr)
            << "a button under the screen opened its screen";
    }
}

TEST_F(MainMenuLayerTest, TheBackKeyClosesTheSettingsOrLoadScreenAsItsBackButtonDoes) {
    for (std::size_t i = 0; i < std::size(kMenuScreens); ++i) {
        const MenuScreen& c = kMenuScreens[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        CLayerBase* screen = OpenFromMenu(c, 40);  // the switches set on opening complete
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
        if (c.settings) {
            const lf::Node* effects = layer_->GetOptionLayer()->GetEffectSwitch();
            const lf::Size& size = effects->getContentSize();
            engine_->tapGL(effects->convertToWorldSpace(lf::Vec2(size.width / 2, size.height / 2)));
            Step(40);
        }
        engine_->backKey();
        Step(10);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_FALSE(layer_->GetQuestionDialog() != nullptr && layer_->GetQuestionDialog()->isShow())
            << "the back key asked to quit over an open screen";
        EXPECT_TRUE(layer_->GetMenu()->isTouchEnabled());
        if (c.settings) {
            std::ifstream config(save_ / "\\Config.dat", std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(config), std::istreambuf_iterator<char>()};
            EXPECT_EQ(bytes, std::string("\1\0\1", 3)) << "written as the back button writes it";
        }
    }
}

TEST_F(MainMenuLayerTest, SettingsOpenTheOptionsScreenOverTheMenuAndLeavingWritesConfig) {
    Enter();
    ToMenu();
    engine_->tap(1143, 485);  // the settings button, slid in
    Step(2);
    COptionLayer* options = layer_->GetOptionLayer();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(layer_->GetMenu()->isTouchEnabled()) << "the menu under the options screen takes no touch";
    Step(40);  // the switches set on opening complete
    const lf::Size& size = options->GetEffectSwitch()->getContentSize();
    engine_->tapGL(
        options->GetEffectSwitch()->convertToWorldSpace(lf::Vec2(size.width / 2, size.height / 2)));
    Step(40);
    const lf::Size& back = options->GetBackButton()->getContentSize();
    engine_->tapGL(options->GetBackButton()->convertToWorldSpace(lf::Vec2(back.width / 2, back.height / 2)));
    Step(2);
    EXPECT_FALSE(options->isVisible());
    EXPECT_TRUE(layer_->GetMenu()->isTouchEnabled());
    std::ifstream config(save_ / "\\Config.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(config), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, std::string("\1\0\1", 3)) << "effects off";
}

TEST_F(MainMenuLayerTest, SettingsChangedAreWrittenBeforeTheExitQuestionsYesEndsTheGame) {
    // Music off in the settings, then the exit question over them and yes: the game used to quit without
    // them. (The back key now closes the settings first, writing them as their back button does.)
    CDataManager::getInstance()->saveCommentFlag(true);
    Enter();
    ToMenu();
    engine_->tap(1143, 485);  // the settings button
    Step(40);
    COptionLayer* options = layer_->GetOptionLayer();
    ASSERT_NE(options, nullptr);
    const lf::Size& size = options->GetMusicSwitch()->getContentSize();
    engine_->tapGL(options->GetMusicSwitch()->convertToWorldSpace(lf::Vec2(size.width / 2, size.height / 2)));
    Step(40);
    layer_->showExitDialog();
    Step(7);
    ASSERT_NE(layer_->GetQuestionDialog(), nullptr);
    ASSERT_TRUE(layer_->GetQuestionDialog()->isShow());
    engine_->tap(510, 720 - 250);
    auto config = [this] {
        std::ifstream in(save_ / "\\Config.dat", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    // Written by the time the host is told to close (1200), which may end the process at once.
    while (posts_.empty() || posts_.back().code != 1200) {
        ASSERT_LT(frame_, 2000);
        Step();
    }
    EXPECT_EQ(config(), std::string("\0\1\1", 3)) << "music off";
}

TEST_F(MainMenuLayerTest, TheDailyCheckAsksOncePerDayOfTheYear) {
    struct Case {
        const char* label;
        long storedAgo;  // seconds before now the date was stored; -1: never
        bool flag;       // the notification flag before
        bool notifies;
        const char* logged;
    };
    const Case cases[] = {
        {"first start", -1, false, true, "Call Notification"},
        {"same day, dealt with", 3600, true, false, "Same Day"},
        {"same day, not dealt with", 3600, false, true, "Same Day"},
        {"next day, dealt with yesterday", 86400, true, true, "Call Notification"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine_->reset();
        fs::remove(save_ / "\\DayData.dat");
        CDataManager* data = CDataManager::getInstance();
        if (c.storedAgo >= 0) {
            lf::pinWallTime(Noon() - c.storedAgo);
            data->saveLastDate();
            lf::pinWallTime(Noon());
        }
        data->saveLastFlag(c.flag);
        posts_.clear();
        lf::LogCapture log;
        Enter();
        Step(3);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(log.contains("Today Already Called Notification"), !c.notifies);
        EXPECT_EQ(layer_->isTouchEnabled(), !c.notifies);
        bool posted = false;
        for (const Post& post : posts_) posted |= post.code == 1101;
        EXPECT_EQ(posted, c.notifies);
        // The stored date is written once and then kept.
        EXPECT_EQ(data->loadLastDate(), c.storedAgo >= 0 ? Noon() - c.storedAgo : Noon());
        if (c.notifies) {
            // The host's "not now" clears the flag and gives the touch back.
            DeviceConfig::SetDataFromJava(1103);
            Step();
            EXPECT_TRUE(layer_->isTouchEnabled());
            EXPECT_FALSE(data->loadLastFlag());
        }
    }
}
