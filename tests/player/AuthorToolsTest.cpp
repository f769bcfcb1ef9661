// The author tools in-process on the headless engine: F5 through the key path reloads a changed story
// where the play stands with the variables kept, and the console's words inspect, run and jump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/CMainMenuScene.h"
#include "data/CInventoryManager.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "play/CScriptScene.h"
#include "player/AuthorTools.h"
#include "script/CScriptLayer.h"

namespace {

namespace fs = std::filesystem;

// Bookmarks "Room", sets x once, then shows the note that F5 finds changed.
std::string Story(const std::string& note) {
    return "<ELM>\n<SCRIPT NAME=\"Game_First\">\n"
           "<EVT><TXT>북마크</TXT><TXT>Room</TXT></EVT>\n"
           "<EVT><TXT>변수</TXT><TXT>x</TXT><TXT>5</TXT></EVT>\n"
           "<EVT><TXT>스크립트</TXT><TXT>Room</TXT></EVT>\n</SCRIPT>\n"
           "<SCRIPT NAME=\"Room\">\n"
           "<EVT><TXT>텍스트</TXT><TXT>note</TXT><TXT>640</TXT><TXT>360</TXT><TXT>0.5</TXT><TXT>0.5</TXT>"
           "<TXT>1</TXT><TXT>20</TXT><TXT></TXT><TXT>255</TXT><TXT>255</TXT><TXT>255</TXT><TXT>y</TXT><TXT>" +
           note +
           "</TXT></EVT>\n"
           "<EVT><TXT>대기</TXT></EVT>\n</SCRIPT>\n</ELM>\n";
}

// Enters the main menu and then play within the launch itself, so the first frames a test steps
// already belong to Game_First.
class StartApp : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        SwitchScene<CMainMenuScene>();
        SwitchScene<CScriptScene>()->loadScript("Game_First");
        return true;
    }
};

// Launches the app on a story file that each test can overwrite, then steps engine and author
// tools together. An edit to ko.xml shows only after a reload, so tests write the file, send F5
// through the touch dispatcher and step some frames before looking.
class AuthorToolsTest : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's files.
    static fs::path Dir() {
        return fs::temp_directory_path() / ("lanternfly-author-" + std::to_string(getpid()));
    }
    static lf::HeadlessEngine::Options Options() {
        fs::create_directories(Dir() / "saves");
        // The temporary stream closes at the end of the statement, so the whole story is on disk
        // before the engine is built from these options.
        std::ofstream(Dir() / "ko.xml") << Story("첫째");
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {Dir().string()};
        options.writablePath = (Dir() / "saves").string();
        return options;
    }

    // The player feeds the overlay from the interpreter's event hook.
    void SetUp() override {
        // Set before the launch so that no event is missed. The lambda holds this fixture's
        // address, so TearDown has to clear the observer before the fixture goes.
        SetScriptEventObserver([this](const ScriptEvent& event) { tools_.noteEvent(event); });
        ASSERT_TRUE(engine_.launch(app_));
    }
    void TearDown() override {
        SetScriptEventObserver(nullptr);
        // The engine goes before the inventory and the directory it was given for its saves.
        engine_.reset();
        CInventoryManager::freeInstance();
        CMainMenuScene::applicationExit();
        fs::remove_all(Dir());
    }

    // Frames as the player runs them: the author tools' turn after each.
    void Step(int frames) {
        // The tools get their turn after every single frame; stepping the engine several frames at
        // once would skip turns.
        for (int i = 0; i < frames; ++i) {
            engine_.step(1);
            tools_.afterFrame();
        }
    }

    static std::string NoteText() {
        // The cast gives null both when no node is called "note" and when that node is not a
        // label, so either case reads "(no note)". Play must be running, as the script layer is
        // used unchecked.
        auto* label = dynamic_cast<lf::LabelTTF*>(CScriptScene::getScriptLayer()->GetNode("note"));
        return label != nullptr ? label->getString() : "(no note)";
    }

    lf::HeadlessEngine engine_{Options()};
    StartApp app_;
    lf::play::AuthorTools tools_{false};
};

TEST_F(AuthorToolsTest, F5ShowsTheChangedLineWhereThePlayStandsAndKeepsTheVariables) {
    Step(10);
    ASSERT_EQ(NoteText(), "첫째");
    CScriptScene* before = CScriptScene::s_pScriptScene;

    std::ofstream(Dir() / "ko.xml") << Story("둘째");
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F5");
    Step(10);

    EXPECT_NE(CScriptScene::s_pScriptScene, before) << "play is entered again";
    EXPECT_EQ(NoteText(), "둘째");
    EXPECT_EQ(CScriptScene::getScriptLayer()->GetVariable("x"), 5)
        << "Room sets no x: it came back from the slot";
}

// The labels shown in the running scene, wherever they are in its tree.
void CollectTexts(lf::Node* node, std::string& out) {
    // A hidden node hides everything below it, so its children are skipped even if their own flag
    // says visible.
    if (!node->isVisible()) return;
    // The newline keeps neighbouring labels apart and lets a test match the end of a line, as with
    // "bookmark: Room\n".
    if (auto* label = dynamic_cast<lf::LabelTTF*>(node)) out += label->getString() + "\n";
    for (lf::Node* child : node->getChildren()) CollectTexts(child, out);
}

std::string ShownTexts() {
    std::string out;
    CollectTexts(lf::Director::getInstance()->getRunningScene(), out);
    return out;
}

TEST_F(AuthorToolsTest, F1TogglesTheOverlayWithBookmarkEventsAndVariables) {
    Step(10);
    // The overlay starts hidden; without this check the first F1 could be switching it off.
    EXPECT_EQ(ShownTexts().find("bookmark:"), std::string::npos);
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F1");
    Step(2);
    const std::string shown = ShownTexts();
    EXPECT_NE(shown.find("bookmark: Room\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ko.xml:9 대기"), std::string::npos) << shown;  // the last event, with its line
    EXPECT_NE(shown.find("x=5"), std::string::npos) << shown;
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F1");
    Step(2);
    EXPECT_EQ(ShownTexts().find("bookmark:"), std::string::npos);
}

TEST_F(AuthorToolsTest, AStoryThatDoesNotParseIsShownOnScreenUntilF5LoadsTheMendedOne) {
    Step(10);
    std::ofstream(Dir() / "ko.xml")
        << "<ELM>\n<SCRIPT NAME=\"Room\">\n<EVT><TXT>대기</TXT>\n</SCRIPT>\n</ELM>\n";
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F5");
    Step(3);
    const std::string shown = ShownTexts();
    EXPECT_NE(shown.find("ko.xml: line 4, column"), std::string::npos) << shown;
    EXPECT_NE(shown.find("F5 to reload"), std::string::npos) << shown;

    std::ofstream(Dir() / "ko.xml") << Story("셋째");
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F5");
    Step(10);
    EXPECT_EQ(ShownTexts().find("F5 to reload"), std::string::npos);
    EXPECT_EQ(NoteText(), "셋째");
}

TEST_F(AuthorToolsTest, AReloadThatFailsKeepsTheLastGoodPlaceForTheNextGoodOne) {
    Step(10);
    std::ofstream(Dir() / "ko.xml") << "<ELM>\n<SCRIPT NAME=\"Room\">\n<EVT><TXT>대기\n</SCRIPT>\n</ELM>\n";
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F5");
    Step(60);  // past the control layer's 0.4 s saves, which the play that stands nowhere also runs

    std::ofstream(Dir() / "ko.xml") << Story("넷째");
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F5");
    Step(10);
    EXPECT_EQ(NoteText(), "넷째");
    EXPECT_EQ(g_strBookMark, "Room");
    // Only Game_First sets x, so a play begun at Room without the kept variables would read 0
    // here.
    EXPECT_EQ(CScriptScene::getScriptLayer()->GetVariable("x"), 5);
}

TEST_F(AuthorToolsTest, F5WhereNoBookmarkWasSetPlaysTheScriptThatRanAgain) {
    Step(10);
    // Overwrites the "Room" that the story's own first event has set, which leaves the reload only
    // the script that was running to go by.
    g_strBookMark = "None";  // as in a story that sets none on its way to Room

    std::ofstream(Dir() / "ko.xml") << Story("둘째");
    lf::Director::getInstance()->getTouchDispatcher()->keyPressed("F5");
    Step(10);
    EXPECT_EQ(NoteText(), "둘째") << "Room, where the play stood, and not a script named \"None\"";
}

TEST_F(AuthorToolsTest, F5ShowsTheFindingsUntilATapThatGoesNoFurtherAndACleanOneSaysSoInOneLine) {
    Step(10);
    std::string typo = Story("둘째");
    typo.insert(typo.find("<EVT><TXT>대기"), "<EVT><TXT>대샤</TXT></EVT>");
    std::ofstream(Dir() / "ko.xml") << typo;
    lf::TouchDispatcher* input = lf::Director::getInstance()->getTouchDispatcher();
    input->keyPressed("F5");
    Step(10);
    const std::string shown = ShownTexts();
    EXPECT_NE(shown.find("ko.xml:9: error: unknown command word \"대샤\""), std::string::npos) << shown;
    // The unknown word did not stop the script: it went on to the wait behind it. The checks after
    // the tap need this wait to be open.
    ASSERT_TRUE(g_bTouchEvent) << "Room waits for a touch";

    input->touchBegan(640, 360);
    // A frame between press and release lets each half of the tap be handled on its own.
    Step(1);
    input->touchEnded(640, 360);
    Step(2);
    EXPECT_EQ(ShownTexts().find("대샤"), std::string::npos) << "the tap dismissed the findings";
    EXPECT_TRUE(g_bTouchEvent) << "and did not end the script's touch wait";

    std::ofstream(Dir() / "ko.xml")
        << "<ELM>\n<SCRIPT NAME=\"Game_First\"><EVT><TXT>스크립트</TXT><TXT>Room</TXT></EVT>"
           "</SCRIPT>\n<SCRIPT NAME=\"Room\"><EVT><TXT>대기</TXT></EVT></SCRIPT>\n</ELM>\n";
    // Capturing starts right before the key, since the comparison below is exact and any other
    // output would fail it.
    testing::internal::CaptureStdout();
    input->keyPressed("F5");
    Step(3);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "reload: " + (Dir() / "ko.xml").string() + " (0 findings)\n");
    // With nothing to report, the result goes to standard output alone and no panel covers the
    // play.
    EXPECT_EQ(ShownTexts().find("finding"), std::string::npos);
}

TEST_F(AuthorToolsTest, ConsoleWarpStartsANewPlayAtTheLineAfterSettingWhatTheScriptSetBeforeIt) {
    Step(10);
    CScriptScene* before = CScriptScene::s_pScriptScene;
    // Line 5 calls Room; the bookmark and x before it are set at once.
    EXPECT_EQ(lf::play::AuthorTools::RunConsoleLine("warp 5"), "warp ko.xml:5 (\"Game_First\", event 2)\n");
    Step(10);
    EXPECT_NE(CScriptScene::s_pScriptScene, before);
    EXPECT_EQ(g_strBookMark, "Room");
    EXPECT_EQ(CScriptScene::getScriptLayer()->GetVariable("x"), 5);
    EXPECT_EQ(NoteText(), "첫째");
    // The text can be read without F1 having been pressed. It should list the event warped to,
    // which shows that this event ran and was not skipped with those before it.
    const std::string overlay = tools_.OverlayText();
    EXPECT_NE(overlay.find("ko.xml:5 스크립트 Room"), std::string::npos) << overlay;

    // A line without an event goes to the next one: Room's first.
    EXPECT_EQ(lf::play::AuthorTools::RunConsoleLine("warp ko.xml:6"), "warp ko.xml:8 (\"Room\", event 0)\n");
}

TEST_F(AuthorToolsTest, ConsoleInspectsRunsEventsAndJumps) {
    Step(10);
    // The order of the rows matters, as they act on one running play: y must be set before "vars"
    // lists it, and the queue must be looked at before "goto Room" fills it again. The story has
    // 11 lines, so "warp 12" is the first line past its end.
    struct Case {
        const char* label;
        const char* line;
        const char* answer;  // a piece of the answer
    } cases[] = {
        {"a script event", "변수 y 7", "ran: 변수 y 7\n"},
        {"variables", "vars", "y = 7\n"},
        {"named nodes", "nodes", "note\n"},
        {"queue (the running wait has left it)", "queue", "the queue is empty\n"},
        {"jump", "goto Room", "goto Room\n"},
        {"jump nowhere", "goto Nowhere", "no script named \"Nowhere\""},
        {"jump to a typo", "goto Rom", "no script named \"Rom\" (nearest: Room)\n"},
        {"not a command", "대샤 a", "unknown command word \"대샤\" (nearest: 대사)"},
        {"a console word misspelt", "vras", "unknown command word \"vras\" (nearest: vars)"},
        {"warp past the file", "warp 12", "ko.xml ends at line 11\n"},
        {"warp without a line", "warp here", "warp takes a line of ko.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string answer = lf::play::AuthorTools::RunConsoleLine(c.line);
        EXPECT_NE(answer.find(c.answer), std::string::npos) << answer;
    }
    EXPECT_EQ(CScriptScene::getScriptLayer()->GetVariable("y"), 7);
    // The jump dropped the touch wait: Room runs again from its first event.
    EXPECT_FALSE(g_bTouchEvent);
    // No frame has run since the jump, so Room's events are still queued from the first one, and
    // the failed commands after it have not disturbed them. The assertion also guards front(),
    // which is undefined on an empty list.
    ASSERT_FALSE(g_listEventList.empty());
    EXPECT_EQ(g_listEventList.front()[0], "텍스트");
}

}  // namespace
