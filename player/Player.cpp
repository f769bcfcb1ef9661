// The player's run: start-up, the frame loop with the input timeline, and the recorders. The loop is
// the same headless and in a window; only what advances a frame differs (the fixed-step clock, or the
// platform's paced loop).
#include "player/Player.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/AppDelegate.h"
#include "app/CMainMenuScene.h"
#include "app/DesktopHost.h"
#include "app/DeviceConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FileWrite.h"
#include "engine/core/LoadingThread.h"
#include "engine/core/Log.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/WallClock.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "framework/AuthorMode.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"
#include "lint/ScriptLint.h"
#include "play/CScriptScene.h"
#include "player/AuthorTools.h"
#include "player/InputRecorder.h"
#include "player/InputTimeline.h"
#include "player/Monkey.h"
#include "player/PlayerTrace.h"
#include "player/StateDump.h"
#include "player/TreeDump.h"
#include "player/Warp.h"
#include "script/CScriptLayer.h"

namespace lf::play {
namespace {

// The game's application object, which can also start play directly at a named script after the main
// menu scene's start-up work, as the history screen enters play.
class PlayerApp : public AppDelegate {
public:
    // `warp`, when set, starts play at a line instead of at the script `startScene`.
    PlayerApp(std::string startScene, std::optional<WarpTarget> warp, InputRecorder& recorder)
        : startScene_(std::move(startScene)), warp_(std::move(warp)), recorder_(recorder) {}

    // A relaunch starts as the app does, whatever the first launch started at.
    void fromLaunch() {
        startScene_.clear();
        warp_.reset();
    }

    bool applicationDidFinishLaunching() override {
        if (startScene_.empty() && !warp_) return AppDelegate::applicationDidFinishLaunching();
        Director* director = Director::getInstance();
        director->setAnimationInterval(1.0 / 60);
        SetTitleScene<CMainMenuScene>();
        SwitchScene<CMainMenuScene>(false);
        auto* scene = SwitchScene<CScriptScene>();
        if (warp_) {
            WarpTo(*scene->playScript(), *warp_);
        } else {
            scene->loadScript(startScene_);
        }
        return true;
    }
    void applicationDidEnterBackground() override {
        recorder_.lifeCycle("background");
        AppDelegate::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override {
        recorder_.lifeCycle("foreground");
        AppDelegate::applicationWillEnterForeground();
    }

private:
    std::string startScene_;
    std::optional<WarpTarget> warp_;
    InputRecorder& recorder_;  // records nothing unless open
};

// What advances the game frame by frame: the fixed-step headless engine, or the SDL platform (paced
// in a window, fixed-step headless when pictures are wanted).
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual bool launch(Application& app) = 0;
    // Closes the running game (scenes, actions, timers, textures) so that launch can start it again.
    virtual void close() = 0;
    // Runs frames, calling afterFrame after each, until it returns false or the platform quits.
    virtual void run(const std::function<bool()>& afterFrame) = 0;
    // False, with the reason, when the picture cannot be written.
    virtual bool screenshot(const std::string& file, std::string& reason) = 0;
};

class HeadlessSource : public FrameSource {
public:
    explicit HeadlessSource(const HeadlessEngine::Options& options) : engine_(options) {}
    bool launch(Application& app) override { return engine_.launch(app); }
    void close() override { engine_.reset(); }
    void run(const std::function<bool()>& afterFrame) override {
        do {
            engine_.step(1);
        } while (afterFrame());
    }
    // Never asked: runs that want pictures use the SDL platform.
    bool screenshot(const std::string&, std::string& reason) override {
        reason = "nothing is drawn in this run";
        return false;
    }

private:
    HeadlessEngine engine_;
};

class SdlSource : public FrameSource {
public:
    // `launched`: what the first launch gave, when it ran as the platform opened.
    SdlSource(std::unique_ptr<SdlPlatform> platform, std::optional<bool> launched)
        : platform_(std::move(platform)), launched_(launched) {}
    bool launch(Application& app) override {
        if (launched_) return *std::exchange(launched_, std::nullopt);
        return platform_->launch(app);
    }
    void close() override {
        Director::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
    }
    void run(const std::function<bool()>& afterFrame) override {
        if (platform_->options().headless) {
            // The frame in which the game ends itself is finished too: afterFrame may relaunch it.
            while (platform_->step() || Director::getInstance()->isEnded()) {
                if (!afterFrame()) break;
            }
        } else {
            platform_->run([&afterFrame](uint64_t) { return afterFrame(); });
        }
    }
    bool screenshot(const std::string& file, std::string& reason) override {
        return platform_->captureScreenshot(file, &reason);
    }

private:
    std::unique_ptr<SdlPlatform> platform_;
    std::optional<bool> launched_;
};

int Fail(const std::string& message) {
    std::cerr << "lanternfly: " << message << "\n";
    return 2;
}

// Play started at a script the story does not have would run an empty scene on a black screen. The
// table loaded here is the one the play scene keeps when it loads the same file.
bool CheckStartScene(const std::string& name, std::string& error) {
    if (name.empty()) return true;
    CScriptLayer::LoadScriptFile(CScriptScene::kScriptFile);
    if (g_mapScript.count(name) != 0) return true;
    error = "--start-scene " + name + ": no SCRIPT of that name in " + CScriptScene::kScriptFile;
    std::vector<std::string_view> names;
    for (const auto& entry : g_mapScript) names.push_back(entry.first);
    if (std::string_view nearest = lint::NearestWord(name, names); !nearest.empty())
        error += " (nearest: " + std::string(nearest) + ")";
    return false;
}

// Play started at a line: the story's script, loaded as the play scene will load it, and its event on
// the line or after it.
std::optional<WarpTarget> CheckStartAt(const PlayerOptions& options, std::string& error) {
    const std::string what = "--start-at " + options.startAtFile + ":" + std::to_string(options.startAtLine);
    if (!NamesStoryFile(options.startAtFile)) {
        error = what + ": not the story's script, which is " +
                FileUtils::getInstance()->fullPathForFilename(CScriptScene::kScriptFile) +
                " (--resources DIR plays the ko.xml in DIR)";
        return std::nullopt;
    }
    CScriptLayer::LoadScriptFile(CScriptScene::kScriptFile);
    std::string problem;
    std::optional<WarpTarget> target = FindWarpTarget(options.startAtLine, problem);
    if (!target) error = what + ": " + problem;
    return target;
}

// The path this program runs from, so that the replay command a recording names runs it again.
std::string ProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("lanternfly") : self.string();
}

// What a monkey run prints when the game crashes or a sanitizer stops it: the monkey keeps its timeline
// in a scratch file, so the handler only copies bytes.
struct MonkeyWatch {
    const Monkey* monkey = nullptr;
    uint64_t seed = 0;
    int64_t frame = -1;
};
MonkeyWatch g_monkeyWatch;

void WriteMonkeyReport() {
    static volatile sig_atomic_t written = 0;
    if (g_monkeyWatch.monkey == nullptr || written) return;
    written = 1;
    g_monkeyWatch.monkey->writeReport(STDERR_FILENO, g_monkeyWatch.seed, g_monkeyWatch.frame);
}

void OnFatalSignal(int signal) {
    WriteMonkeyReport();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace
}  // namespace lf::play

// Called by AddressSanitizer and UndefinedBehaviorSanitizer before they end the process; absent otherwise.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace lf::play {
namespace {

void WatchMonkey(const Monkey* monkey, uint64_t seed) {
    g_monkeyWatch = {monkey, seed, -1};
    if (monkey == nullptr) return;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(signal, OnFatalSignal);
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback([] { WriteMonkeyReport(); });
}

// The observers that feed the trace, the author tools and the recording; removed again however the run
// ends.
struct Recorders {
    Recorders(PlayerTrace& trace, AuthorTools* author, InputRecorder& recorder)
        : trace_(trace), author_(author), recorder_(recorder) {
        install();
    }
    // Again after a relaunch, which resets the engine's observers.
    void install() {
        if (recorder_.isOpen()) {
            Director::getInstance()->getTouchDispatcher()->setInputObserver(
                [this](TouchDispatcher::Input input, const Vec2& point, const std::string& key) {
                    recorder_.input(input, point, key);
                });
            recording = true;
        }
        // What the game does while it loads beside the opening window reaches the trace at the join, in
        // order with its log lines (engine/core/LoadingThread.h).
        if (author_ != nullptr || trace_.isOpen()) {
            SetScriptEventObserver([this](const ScriptEvent& event) {
                ReportInOrder([this, event] {
                    if (trace_.isOpen()) trace_.event(event);
                    if (author_ != nullptr) author_->noteEvent(event);
                });
            });
            observing = true;
        }
        if (!trace_.isOpen()) return;
        SetLogListener([this](LogLevel level, const std::string& line) { trace_.log(level, line); });
        AudioEngine::getInstance()->setObserver(
            [this](const AudioOp& op) { ReportInOrder([this, op] { trace_.audio(op); }); });
        DeviceConfig::SetStatusListener(
            [this](int32_t status) { ReportInOrder([this, status] { trace_.host(status); }); });
        installed = true;
    }
    ~Recorders() {
        if (recording) Director::getInstance()->getTouchDispatcher()->setInputObserver(nullptr);
        if (observing) SetScriptEventObserver(nullptr);
        if (!installed) return;
        SetLogListener(nullptr);
        AudioEngine::getInstance()->setObserver(nullptr);
        DeviceConfig::SetStatusListener(nullptr);
    }
    PlayerTrace& trace_;
    AuthorTools* author_;
    InputRecorder& recorder_;
    bool installed = false;
    bool observing = false;
    bool recording = false;
};

class Loop {
public:
    Loop(const PlayerOptions& options, std::vector<InputAction> timeline, PlayerTrace& trace,
         AuthorTools* author, InputRecorder& recorder, Recorders& recorders)
        : options_(options),
          timeline_(std::move(timeline)),
          trace_(trace),
          author_(author),
          recorder_(recorder),
          recorders_(recorders) {
        if (options.monkey) {
            monkey_.emplace(*options.monkey, Size(float(options.windowWidth), float(options.windowHeight)));
            WatchMonkey(&*monkey_, *options.monkey);
        }
        for (const FrameFile& dump : options.dumps) dumps_.emplace(dump.frame, dump.file);
        for (const FrameFile& tree : options.trees) trees_.emplace(tree.frame, tree.file);
        for (const FrameFile& shot : options.screenshots) screenshots_.emplace(shot.frame, shot.file);
    }

    ~Loop() {
        if (monkey_) WatchMonkey(nullptr, 0);
    }

    // Whether the timeline opens the game again at `frame`.
    bool timelineRelaunches(int64_t frame) const {
        for (std::size_t i = next_; i < timeline_.size() && timeline_[i].frame <= frame; ++i) {
            if (timeline_[i].frame == frame && timeline_[i].kind == InputAction::Kind::Relaunch) return true;
        }
        return false;
    }

    // Whether the run goes on to `frame` after the game ended itself: when something opens it again.
    bool relaunchDue(int64_t frame) const { return monkey_.has_value() || timelineRelaunches(frame); }

    // Input of `frame`, queued so that the frame's first step delivers it: the timeline's, then the
    // monkey's. A game that ended itself is opened again first, by the timeline or else the monkey.
    void deliverInput(int64_t frame) {
        if (monkey_ && Director::getInstance()->isEnded() && !timelineRelaunches(frame))
            deliver(monkey_->relaunch(frame));
        for (; next_ < timeline_.size() && timeline_[next_].frame <= frame; ++next_) {
            if (timeline_[next_].frame == frame) deliver(timeline_[next_]);
        }
        if (monkey_) {
            g_monkeyWatch.frame = frame;
            for (const InputAction& action : monkey_->actionsFor(frame, TouchableBoxes)) deliver(action);
        }
    }

    // The game closed and started again from launch in the same process, on the same resources and
    // writable directory, as a player reopening the app: what it saved survives.
    void relaunch() {
        AudioEngine* audio = AudioEngine::getInstance();
        audio->stopAllEffects();
        audio->stopBackgroundMusic(true);
        app_->applicationWillTerminate();
        source_->close();
        FileUtils::getInstance()->setResourceRoots(options_.resourceRoots);
        FileUtils::getInstance()->setWritablePath(options_.writablePath);
        recorders_.install();
        scene_ = nullptr;  // the new first scene is reported even where the old one was
        app_->fromLaunch();
        if (!source_->launch(*app_)) relaunchFailed_ = true;
    }

    void deliver(const InputAction& action) {
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        switch (action.kind) {
            case InputAction::Kind::TouchBegin:
                touches->touchBegan(action.x, action.y);
                break;
            case InputAction::Kind::TouchMove:
                touches->touchMoved(action.x, action.y);
                break;
            case InputAction::Kind::TouchEnd:
                touches->touchEnded(action.x, action.y);
                break;
            case InputAction::Kind::Back:
                touches->backKey();
                break;
            case InputAction::Kind::Key:
                touches->keyPressed(std::string(action.key));
                break;
            case InputAction::Kind::HostData:
                DeviceConfig::SetDataFromJava(action.value);
                break;
            case InputAction::Kind::Background:
                Application::getInstance()->applicationDidEnterBackground();
                break;
            case InputAction::Kind::Foreground:
                Application::getInstance()->applicationWillEnterForeground();
                break;
            case InputAction::Kind::Relaunch:
                relaunch();
                break;
        }
    }

    void noteScene() {
        Scene* running = Director::getInstance()->getRunningScene();
        if (running == scene_) return;
        scene_ = running;
        auto* base = dynamic_cast<CSceneBase*>(running);
        trace_.scene(base != nullptr ? base->GetName() : std::string());
    }

    // What the end of `frame` writes. False when a file cannot be written.
    bool endFrame(int64_t frame, FrameSource& source, std::string& error) {
        if (author_ != nullptr) author_->afterFrame();
        noteScene();
        const struct {
            const std::multimap<int64_t, std::string>& files;
            std::string (*dump)(int64_t frame);
            const char* what;
        } kDumps[] = {{dumps_, DumpState, "state dump"}, {trees_, DumpTree, "tree dump"}};
        for (const auto& kind : kDumps) {
            for (auto [it, end] = kind.files.equal_range(frame); it != end; ++it) {
                std::string reason;
                if (!WriteWholeFile(it->second, kind.dump(frame), &reason)) {
                    error = std::string("cannot write the ") + kind.what + " " + it->second + ": " + reason;
                    return false;
                }
            }
        }
        for (auto [it, end] = screenshots_.equal_range(frame); it != end; ++it) {
            std::string reason;
            if (!source.screenshot(it->second, reason)) {
                error = "cannot write the screenshot " + it->second + ": " + reason;
                return false;
            }
        }
        return trace_.flush(error) && recorder_.good(error);
    }

    int run(FrameSource& source, PlayerApp& app) {
        source_ = &source;
        app_ = &app;
        trace_.setFrame(-1);
        if (!source.launch(app)) return Fail("the game did not start");
        std::string error;
        if (!endFrame(-1, source, error)) return Fail(error);
        const int64_t frames = options_.frames.value_or(-1);
        int64_t frame = -1;  // the last frame that ran
        if (frames != 0) {
            trace_.setFrame(++frame);
            recorder_.setFrame(frame);
            deliverInput(frame);
            source.run([&] {
                if (!endFrame(frame, source, error)) return false;
                if (!options_.headless) desktopHost_.poll();
                if (frame + 1 == frames) return false;
                if (Director::getInstance()->isEnded() && !relaunchDue(frame + 1)) return false;
                trace_.setFrame(++frame);
                recorder_.setFrame(frame);
                deliverInput(frame);
                return !relaunchFailed_;
            });
        }
        app.applicationWillTerminate();  // the window closed, or the run is over
        recorder_.finish(frame + 1);
        if (error.empty()) recorder_.good(error);
        if (!error.empty()) return Fail(error);
        if (relaunchFailed_) return Fail("the game did not start again at frame " + std::to_string(frame));
        // The game ended (or the run was cut short) before some requested frames.
        for (const auto* files : {&dumps_, &trees_, &screenshots_}) {
            for (auto it = files->upper_bound(frame); it != files->end(); ++it)
                std::cerr << "lanternfly: frame " << it->first << " was not reached; " << it->second
                          << " not written\n";
        }
        return 0;
    }

private:
    const PlayerOptions& options_;
    std::vector<InputAction> timeline_;
    std::size_t next_ = 0;
    std::optional<Monkey> monkey_;
    PlayerTrace& trace_;
    std::multimap<int64_t, std::string> dumps_;
    std::multimap<int64_t, std::string> trees_;
    std::multimap<int64_t, std::string> screenshots_;
    Scene* scene_ = nullptr;   // the running scene last reported (compared, never used)
    DesktopHost desktopHost_;  // the host's part in a window: answers, rumbles and shakes
    AuthorTools* author_;      // null without --author
    InputRecorder& recorder_;
    Recorders& recorders_;
    FrameSource* source_ = nullptr;  // borrowed for the run
    PlayerApp* app_ = nullptr;       // borrowed for the run
    bool relaunchFailed_ = false;
};

}  // namespace

void ApplySeedAndClock(const PlayerOptions& options) {
    std::optional<long> seed = options.seed;
    // A recorded session is replayed headless, which seeds 1 unless told otherwise.
    if (!seed && (options.headless || !options.recordFile.empty())) seed = 1;
    setRandomSeed(seed);
    pinWallTime(options.now ? std::optional<std::time_t>(*options.now) : std::nullopt);
    seedGameRandom();
}

int RunPlayer(const PlayerOptions& given) {
    PlayerOptions options = given;
    SetLogOutputLevel(options.logLevel);
    std::vector<InputAction> timeline;
    if (!options.inputFile.empty()) {
        // Only a regular file, up to a limit: a device or an endless pipe would fill the memory.
        FileStatus status = FileStatus::Read;
        const std::optional<std::string> text =
            ReadWholeFile(options.inputFile, {.limit = kInputFileLimit}, &status);
        if (!text)
            return Fail("cannot read the input file " + options.inputFile + ": " +
                        FileStatusText(status, kInputFileLimit));
        std::string error;
        std::optional<std::vector<InputAction>> parsed = ParseInputTimeline(*text, error);
        if (!parsed) return Fail(options.inputFile + ":" + error);
        timeline = std::move(*parsed);
        if (!options.frames) options.frames = RecordedFrames(*text);
    }
    if (options.headless && !options.frames)
        return Fail("--headless needs --frames N" +
                    (options.inputFile.empty()
                         ? std::string()
                         : ": " + options.inputFile + " is not a recording that ends with its frame count"));
    // A recording pins the wall clock, as the seed, so that its replay reads the same times.
    if (!options.recordFile.empty() && !options.now) options.now = std::time(nullptr);
    PlayerTrace trace;
    std::string error;
    if (!options.traceFile.empty() && !trace.open(options.traceFile, error)) return Fail(error);
    trace.version(kPlayerVersion);

    FileUtils::getInstance()->setResourceRoots(options.resourceRoots);
    if (!CheckStartScene(options.startScene, error)) return Fail(error);
    std::optional<WarpTarget> warp;
    if (options.startAtLine > 0 && !(warp = CheckStartAt(options, error))) return Fail(error);

    InputRecorder recorder;
    if (!options.recordFile.empty() &&
        !recorder.open(options.recordFile, ReplayCommand(options, ProgramPath()), error))
        return Fail(error);
    setAuthorMode(options.author);
    std::optional<AuthorTools> author;
    if (options.author) author.emplace(options.console);
    Recorders recorders(trace, author ? &*author : nullptr, recorder);
    if (author) AuthorTools::WarnForeignCatalogs();
    FileUtils::getInstance()->setWritablePath(options.writablePath);
    ApplySeedAndClock(options);
    struct Unpin {
        ~Unpin() {
            setRandomSeed(std::nullopt);
            pinWallTime(std::nullopt);
        }
    } unpin;  // however the run ends
    PlayerApp app(options.startScene, warp, recorder);
    Loop loop(options, std::move(timeline), trace, author ? &*author : nullptr, recorder, recorders);
    const Size window(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight));
    std::unique_ptr<FrameSource> source;
    if (options.headless && options.screenshots.empty()) {
        // Nothing is drawn: the engine alone, without SDL's video or audio.
        HeadlessEngine::Options engine;
        engine.windowSize = window;
        engine.resourceRoots = options.resourceRoots;
        engine.writablePath = options.writablePath;
        source = std::make_unique<HeadlessSource>(engine);
    } else {
        SdlPlatform::Options platform;
        platform.headless = options.headless;
        platform.pictures = !options.screenshots.empty();
        platform.audio = !options.headless;
        platform.windowSize = window;
        platform.fixedStep = !options.recordFile.empty();
        // The game loads (script, catalogs, font, first pictures) while the window and renderer are made.
        std::optional<bool> launched;
        platform.whileOpening = [&](SdlPlatform& opening) { launched = opening.launch(app); };
        // Headless pictures are drawn offscreen; a driver the user chose is respected.
        if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::unique_ptr<SdlPlatform> sdl = SdlPlatform::create(platform);
        if (!sdl) return Fail("the SDL platform could not start (see the log line above)");
        source = std::make_unique<SdlSource>(std::move(sdl), launched);
    }
    int code = loop.run(*source, app);
    if (!trace.close(error) && code == 0) code = Fail(error);
    return code;
}

int PlayerMain(const std::vector<std::string>& args) {
    std::string error;
    std::optional<PlayerOptions> options = ParsePlayerOptions(args, DefaultPlayerOptions(), error);
    if (!options) {
        std::cerr << "lanternfly: " << error << " (see --help)\n";
        return 2;
    }
    if (options->help) {
        std::cout << kPlayerUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "lanternfly " << kPlayerVersion << "\n";
        return 0;
    }
    return RunPlayer(*options);
}

}  // namespace lf::play
