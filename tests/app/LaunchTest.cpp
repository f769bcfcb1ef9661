// Launch and scene flow on the fixed-step clock: start scene, logo scene, main menu scene, with the
// splash pictures' fades; sending the application to the background; the audio shut down at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CMainMenuScene.h"
#include "data/CSoundManager.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CLayerBase.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"

namespace {

// A fresh writable directory per test and process.
std::filesystem::path WritableDir() {
    // The running test's name makes repeated calls within one test give the same path, and the
    // process id keeps parallel runs apart.
    return std::filesystem::temp_directory_path() /
           ("lanternfly-app-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(getpid()));
}

class Launch : public testing::Test {
protected:
    Launch() : engine_(Options()) {}
    ~Launch() override { std::filesystem::remove_all(WritableDir()); }

    // Static, because it runs while `engine_` is still being constructed; the directory exists
    // before the engine is given its path.
    static lf::HeadlessEngine::Options Options() {
        std::filesystem::create_directories(WritableDir());
        lf::HeadlessEngine::Options options;
        options.resourceRoots = {LANTERNFLY_APP_FIXTURES};
        // The trailing slash matters: paths are made by plain appending, as in `writablePath +
        // "res/"`.
        options.writablePath = WritableDir().string() + "/";
        return options;
    }

    std::string RunningScene() const {
        auto* scene = dynamic_cast<CSceneBase*>(lf::Director::getInstance()->getRunningScene());
        return scene == nullptr ? "" : scene->GetName();
    }
    // Runs frames until `seconds` of frame time have passed since launch.
    void AdvanceTo(double seconds) { engine_.advance(seconds - lf::Director::getInstance()->getTotalTime()); }
    // The opacity of the running splash layer's picture.
    int SplashOpacity() const {
        auto* scene = dynamic_cast<CSceneBase*>(lf::Director::getInstance()->getRunningScene());
        CLayerBase* layer = scene == nullptr ? nullptr : scene->GetLayer(scene->GetName());
        if (layer == nullptr || layer->getChildrenCount() != 1) return -1;
        return layer->getChildren()[0]->getOpacity();
    }

    // Declaration order counts: the log capture exists before the engine and the application, and
    // `app_` is destroyed first, while the engine is still there.
    lf::LogCapture log_;
    lf::HeadlessEngine engine_;
    AppDelegate app_;
};

TEST_F(Launch, StartAndLogoSceneLeadToTheMainMenuInFourSeconds) {
    ASSERT_TRUE(engine_.launch(app_));
    // Compared exactly: the literal is 1/60 as a double, and a value that had passed through a
    // float would differ.
    EXPECT_EQ(lf::Director::getInstance()->getAnimationInterval(), 0.016666666666666666);
    const auto& paths = lf::FileUtils::getInstance()->getSearchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), engine_.options().writablePath + "res/"), paths.end());

    // Frame by frame to 4.2 s: when each scene first runs, and the splash picture's opacity at set moments.
    struct Moment {
        double at;
        const char* scene;
        int minOpacity, maxOpacity;
    };
    // The bands fit a linear fade over the last half second of a two-second scene: at 1.75 s half
    // of 255 is about 127, and at 1.95 s a tenth is left, about 25. Entries must stay in rising
    // time order, since the loop only looks at the next one.
    const Moment moments[] = {
        {0.5, "Start", 255, 255}, {1.45, "Start", 255, 255}, {1.75, "Start", 120, 135},
        {1.95, "Start", 0, 30},   {2.5, "Logo", 255, 255},   {3.45, "Logo", 255, 255},
        {3.75, "Logo", 120, 135}, {3.95, "Logo", 0, 30},
    };
    std::map<std::string, double> firstRun = {{RunningScene(), 0.0}};
    size_t next = 0;
    lf::Director* director = lf::Director::getInstance();
    while (director->getTotalTime() < 4.2) {
        engine_.step();
        const double now = director->getTotalTime();
        // `emplace` leaves an existing key alone, so each name keeps the time of the first frame
        // it was seen in.
        firstRun.emplace(RunningScene(), now);
        if (next < std::size(moments) && now >= moments[next].at) {
            const Moment& m = moments[next++];
            SCOPED_TRACE(testing::Message() << "at " << now << " s");
            EXPECT_EQ(RunningScene(), m.scene);
            EXPECT_GE(SplashOpacity(), m.minOpacity);
            EXPECT_LE(SplashOpacity(), m.maxOpacity);
        }
    }
    // Without this, moments the loop never reached would go unchecked and unnoticed.
    EXPECT_EQ(next, std::size(moments));
    // Checked before the lookups below, because `operator[]` would insert a missing scene with
    // time 0. An unnamed scene would show up here as an extra entry.
    ASSERT_EQ(firstRun.size(), 3u);
    const double frame = engine_.frameInterval();
    EXPECT_EQ(firstRun["Start"], 0.0);
    // One and a half frames of slack, 0.025 s at 60 frames a second, allows for the frame on which
    // the switch lands.
    EXPECT_NEAR(firstRun["Logo"], 2.0, 1.5 * frame);
    EXPECT_NEAR(firstRun["MainMenu"], 4.0, 1.5 * frame);

    std::vector<std::string> flow;
    for (const std::string& line : log_.lines()) {
        if (line == "StartScene init()" || line == "LogoScene init()" || line == "NextScene")
            flow.push_back(line);
    }
    EXPECT_EQ(flow,
              (std::vector<std::string>{"StartScene init()", "NextScene", "LogoScene init()", "NextScene"}));
}

TEST_F(Launch, BackgroundDuringTheLogoStopsTheFrameLoopAndTheMusicUntilForeground) {
    ASSERT_TRUE(engine_.launch(app_));
    lf::AudioEngine::getInstance()->playBackgroundMusic("theme.ogg", true);
    lf::AudioEngine::getInstance()->setBackgroundMusicVolume(0.7f);
    // Half a second into the logo scene, before its picture starts to fade.
    AdvanceTo(2.5);
    ASSERT_EQ(RunningScene(), "Logo");

    engine_.enterBackground();
    EXPECT_FALSE(lf::Director::getInstance()->isAnimating());
    EXPECT_TRUE(engine_.audio().musicPaused());
    const uint64_t frames = lf::Director::getInstance()->getTotalFrames();
    // 600 steps would be ten seconds of frames, far past the logo's end at 4 s, if any of them
    // ran.
    engine_.step(600);
    EXPECT_EQ(lf::Director::getInstance()->getTotalFrames(), frames);
    EXPECT_EQ(RunningScene(), "Logo");

    engine_.enterForeground();
    EXPECT_TRUE(lf::Director::getInstance()->isAnimating());
    EXPECT_TRUE(engine_.audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(engine_.audio().musicVolume(), 0.7f);  // the settings' volume is left as it was
    // Time in the background does not count: the director's clock resumes from 2.5 s, so the menu
    // still arrives between 3.9 and 4.1 s.
    AdvanceTo(3.9);
    EXPECT_EQ(RunningScene(), "Logo");
    AdvanceTo(4.1);
    EXPECT_EQ(RunningScene(), "MainMenu");
}

TEST_F(Launch, SettingsChangedAreWrittenWhenTheGameGoesToTheBackgroundOrCloses) {
    // A host may end a game in the background without a word, and a window may close at any time.
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "background" : "closed");
        // The first pass leaves its file behind, which would let the second pass succeed without
        // writing anything. The backslash is an ordinary character of the file name here, not a
        // separator.
        std::filesystem::remove(WritableDir() / "\\Config.dat");
        ASSERT_TRUE(engine_.launch(app_));
        AdvanceTo(4.5);
        ASSERT_EQ(RunningScene(), "MainMenu");
        // Changes the setting without leaving the menu through any screen, so the write has to
        // come from the background or terminate call below.
        CSoundManager::getInstance()->enableEffect(false);
        if (background) {
            engine_.enterBackground();
            engine_.enterForeground();
        } else {
            app_.applicationWillTerminate();
        }
        std::ifstream in(WritableDir() / "\\Config.dat", std::ios::binary);
        // The length is given because the middle byte is zero; built from the bare literal, the
        // string would end after its first byte.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  std::string("\1\0\1", 3))
            << "effects off";
        // Both passes share one engine and one application, so the state is torn down here and the
        // next launch begins again at the start scene.
        CMainMenuScene::applicationExit();
        engine_.reset();
    }
}

TEST_F(Launch, LaunchMakesTheMainMenuTheWayBackToTheTitle) {
    ASSERT_TRUE(engine_.launch(app_));
    // Called while the start scene is still running, about four seconds before the splash sequence
    // would reach the menu by itself, so the menu on the next frame can only come from this call.
    SwitchToTitleScene();
    engine_.step();
    EXPECT_EQ(RunningScene(), "MainMenu");
}

// Uses its own engine instead of the fixture, whose application lives until the test is over; the
// inner scope ends the application while the engine can still be asked.
TEST(AppLifetime, DestroyingTheApplicationShutsTheAudioDown) {
    lf::HeadlessEngine engine;
    {
        AppDelegate app;
        ASSERT_TRUE(engine.launch(app));
        EXPECT_FALSE(engine.audio().wasShutDown());
    }
    EXPECT_TRUE(engine.audio().wasShutDown());
}

}  // namespace
