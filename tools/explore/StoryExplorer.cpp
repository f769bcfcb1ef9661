// The story explorer's search: a headless play is inspected after every frame for the waits where it
// branches or stops, and the script layer's event hook records what ran. A play goes on from where its
// parent decided, in a fork of the parent's process, or (replaying) from a fresh start through its
// prefix of decisions; either way its findings are taken in breadth-first order.
#include "tools/explore/StoryExplorer.h"

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "app/AppDelegate.h"
#include "app/CMainMenuScene.h"
#include "data/CInventoryManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Platform.h"
#include "engine/core/TextureCache.h"
#include "engine/core/WallClock.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/SceneSwitch.h"
#include "lint/ScriptLint.h"
#include "play/CControlLayer.h"
#include "play/CScriptScene.h"
#include "play/ScriptSceneCallbacks.h"
#include "player/AuthorTools.h"
#include "player/JsonWriter.h"
#include "screens/CInventoryLayer.h"
#include "screens/CItemGettingLayer.h"
#include "script/CScriptLayer.h"
#include "tools/explore/Processes.h"
#include "tools/explore/ScriptLines.h"

namespace lf::explore {
namespace {

namespace fs = std::filesystem;

// Stop kinds, as the report names them.
constexpr const char* kNoButtons = "choice-without-buttons";         // a choice wait with nothing to choose
constexpr const char* kTouchInRun = "touch-wait-in-continuous-run";  // "대기" while "연속실행" is on
constexpr const char* kChoiceInRun = "choice-wait-in-continuous-run";
constexpr const char* kNoCallback = "unregistered-callback";  // "함수호출" of a name nobody registers
constexpr const char* kDry = "queue-runs-dry";                // nothing left to run, no ending
constexpr const char* kMissingScript = "missing-script";      // a script name no SCRIPT has
constexpr const char* kStalled = "stalled";                   // events queued, nothing will run them
constexpr const char* kUntouchable = "choice-not-touchable";  // a tap on the button fires nothing
constexpr const char* kFrameLimit = "max-frames";
constexpr const char* kLeftPlay = "left-play";  // an ending: play was left some other way
// The exit status of a game process some of whose log lines could not be written.
constexpr int kLogLostExit = 3;
constexpr const char* kCrashed = "crashed";     // the forked play's process died
constexpr const char* kTimedOut = "timed-out";  // the forked play reached no wait in time

constexpr const char* kSelectedItem = "selectedItem";  // the item in use, set by the inventory's use

constexpr const char* kTimerChoice = "(timer)";  // nobody touches until the script timer fires
constexpr const char* kTouchChoice = "(touch)";  // a touch ends the wait before the timer does

// What a callback the play scene names does in an explored play. Names of the callback table that are
// none of these are puzzles: they are answered as solved and as given up.
enum class CallbackRole { Ending, ItemPopup, PlayScene };

std::optional<CallbackRole> KnownCallbackRole(const std::string& name) {
    if (name == "callGameOver" || name == "callMainMenu") return CallbackRole::Ending;
    if (name == "callItemGetting") return CallbackRole::ItemPopup;
    if (name.starts_with("callVibration")) return CallbackRole::PlayScene;
    for (const LocationCallback& location : kLocationCallbacks) {
        if (location.name == name) return CallbackRole::PlayScene;
    }
    return std::nullopt;
}

bool IsPuzzleCallback(const std::string& name) {
    if (KnownCallbackRole(name)) return false;
    return std::any_of(kScriptSceneCallbacks.begin(), kScriptSceneCallbacks.end(),
                       [&](std::string_view callback) { return callback == name; });
}

// A puzzle's result as the script sees it: "mg_clear" and the variables the puzzle sets besides.
struct PuzzleOutcome {
    std::string label;
    std::vector<std::pair<std::string, int32_t>> variables;
};

struct PuzzleRule {
    std::string_view name;
    std::vector<std::pair<std::string, int32_t>> onLaunch;
    std::vector<PuzzleOutcome> outcomes;  // empty: solved and given up
};

// Puzzles whose launch or result changes more than "mg_clear".
const std::vector<PuzzleRule>& PuzzleRules() {
    static const std::vector<PuzzleRule> rules = {
        {"callLockPick", {{"selectedItem", 0}, {"item_30", 0}}, {}},
        {"callDrugMix",
         {},
         {{"good mixture", {{"item_55", 1}, {"mg_clear", 1}}},
          {"bad mixture", {{"item_56", 1}, {"mg_clear", 1}}},
          {"given up", {{"mg_clear", 0}}}}},
    };
    return rules;
}

const PuzzleRule* FindPuzzleRule(const std::string& name) {
    for (const PuzzleRule& rule : PuzzleRules()) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

std::vector<PuzzleOutcome> PuzzleOutcomes(const std::string& name) {
    const PuzzleRule* rule = FindPuzzleRule(name);
    if (rule != nullptr && !rule->outcomes.empty()) return rule->outcomes;
    return {{"solved", {{"mg_clear", 1}}}, {"given up", {{"mg_clear", 0}}}};
}

// The condition of "조건" and "조건문": nullopt for an operator that is none of the four.
std::optional<bool> ConditionHolds(const ScriptEvent& event) {
    const int32_t value = CScriptScene::getScriptLayer()->GetVariable(ScriptArgText(event, 1));
    const std::string& op = ScriptArgText(event, 2);
    const int32_t operand = ScriptArgInt(event, 3);
    if (op == "크다") return value > operand;
    if (op == "작다") return value < operand;
    if (op == "같다") return value == operand;
    if (op == "틀리다") return value != operand;
    return std::nullopt;
}

// The script an event is about to queue, if any.
std::optional<std::string> ScriptQueuedBy(const ScriptEvent& event, const ScriptCommandInfo& info) {
    switch (info.command) {
        case ScriptCommand::CallScript:
        case ScriptCommand::ScriptClean:
        case ScriptCommand::ScriptTimer:
            return ScriptArgText(event, 1);
        case ScriptCommand::Language:
            if (ScriptArgText(event, 1) == "한국어") return ScriptArgText(event, 2);
            return std::nullopt;
        case ScriptCommand::Condition:
            if (ConditionHolds(event).value_or(false)) return ScriptArgText(event, 4);
            return std::nullopt;
        case ScriptCommand::ConditionElse: {
            std::optional<bool> holds = ConditionHolds(event);
            if (!holds) return std::nullopt;
            return ScriptArgText(event, *holds ? 4 : 5);
        }
        default:
            return std::nullopt;
    }
}

// Starts play at the start script after the main menu scene's start-up work, as the player's
// --start-scene does.
class ExplorerApp : public AppDelegate {
public:
    explicit ExplorerApp(std::string start) : start_(std::move(start)) {}
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setAnimationInterval(1.0 / 60);
        SwitchScene<CMainMenuScene>();
        SwitchScene<CScriptScene>()->loadScript(start_);
        return true;
    }

private:
    std::string start_;
};

// Singletons outlive a play; each branch starts as a fresh launch would.
void FreeSingletons() {
    CInventoryManager::freeInstance();
    CMainMenuScene::applicationExit();
}

// A window point (top-left origin) at the centre of a node's box.
Vec2 WindowCentre(const Node& node) {
    const Rect box = node.getBoundingBox();
    Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    if (const Node* parent = node.getParent()) centre = parent->convertToWorldSpace(centre);
    return {centre.x, Director::getInstance()->getWinSize().height - centre.y};
}

void CollectClaimingMenus(Node* node, std::vector<Menu*>& menus) {
    if (auto* menu = dynamic_cast<Menu*>(node); menu != nullptr && menu->canClaimTouches())
        menus.push_back(menu);
    for (Node* child : node->getChildren()) CollectClaimingMenus(child, menus);
}

// A window point where a touch reaches the layers rather than a menu: touch waits end on any touch.
Vec2 FreeTouchPoint() {
    std::vector<Menu*> menus;
    if (Scene* scene = Director::getInstance()->getRunningScene()) CollectClaimingMenus(scene, menus);
    const float height = Director::getInstance()->getWinSize().height;
    const Vec2 candidates[] = {{640, 60}, {40, 40}, {1240, 40}, {40, 680}, {1240, 680}, {640, 680}};
    for (const Vec2& point : candidates) {
        const Vec2 gl{point.x, height - point.y};
        if (std::none_of(menus.begin(), menus.end(), [&](Menu* menu) { return menu->itemForTouch(gl); }))
            return point;
    }
    return candidates[0];
}

// The choice buttons a tap can fire now, in the order the script made them.
std::vector<std::string> LiveButtons() {
    std::vector<std::string> names;
    CScriptLayer* layer = CScriptScene::getScriptLayer();
    for (const std::string& name : g_listButtonCG) {
        Node* menu = layer->GetNode(name);
        if (menu == nullptr || menu->getChildByTag(10) == nullptr || !g_mapButtonScript.contains(name))
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// The control layer while it offers its buttons (the inventory among them): at an "Act_" bookmark while the
// script waits for a choice, as its 0.4 s tick decides; null otherwise.
CControlLayer* OfferingControlLayer() {
    CControlLayer* control =
        CScriptScene::s_pScriptScene != nullptr ? CScriptScene::s_pScriptScene->getControlLayer() : nullptr;
    if (control == nullptr || control->IsSubScreenOpen() || !control->isButtonWaitEventState())
        return nullptr;
    if (CScriptScene::s_pScriptScene->isShowingItem()) return nullptr;
    if (CScriptScene::getScriptLayer()->GetBookMark().find("Act_") == std::string::npos) return nullptr;
    return control;
}

// The item numbers the inventory holds when it opens: it rebuilds itself from the variables "item_NN" that
// are 1.
std::vector<int32_t> HeldItems() {
    std::vector<int32_t> items;
    for (const auto& [name, value] : CScriptScene::getScriptLayer()->GetVariableList()) {
        int32_t item = 0;
        char rest = 0;
        if (value == 1 && std::sscanf(name.c_str(), "item_%d%c", &item, &rest) == 1) items.push_back(item);
    }
    return items;
}

// What the player can do with the held items: use one of each kind `useKind` tells apart (the first held,
// none of the kind in use already, none when every item is of one kind), combine each pair the catalog allows
// (a pair whose rules agree both ways once), split each divisible one.
std::vector<std::string> ItemOptions(const std::function<std::optional<std::string>(int32_t)>& useKind) {
    if (OfferingControlLayer() == nullptr) return {};
    const std::vector<int32_t> held = HeldItems();
    const CInventoryManager* inventory = CInventoryManager::getInstance();
    std::vector<std::string> options;
    // Using an item sets "selectedItem" to its catalog number (0 for an item the catalog lacks).
    std::set<std::optional<std::string>> kinds = {
        useKind(CScriptScene::getScriptLayer()->GetVariable("selectedItem"))};
    for (int32_t item : held) {
        if (kinds.insert(useKind(inventory->getItemInfo(ItemData{item}).index)).second)
            options.push_back("use item " + std::to_string(item));
    }
    std::set<std::tuple<int32_t, int32_t, int32_t>> pairs;
    for (int32_t first : held) {
        if (!inventory->enableMixing(ItemData{first})) continue;
        for (const MixInfoData& rule : inventory->getItemInfo(ItemData{first}).mixItems) {
            const bool partnerHeld =
                std::count(held.begin(), held.end(), rule.indexItem) > (rule.indexItem == first);
            if (rule.resultIndex == 0 || !partnerHeld) continue;
            const auto [low, high] = std::minmax(first, rule.indexItem);
            if (!pairs.insert({low, high, rule.resultIndex}).second) continue;
            options.push_back("combine " + std::to_string(first) + "+" + std::to_string(rule.indexItem));
        }
    }
    for (int32_t item : held) {
        if (inventory->enableDivision(ItemData{item})) options.push_back("split " + std::to_string(item));
    }
    return options;
}

// Nothing draws in the plays, so their pictures keep only their sizes (TextureCache::setPixelsKept),
// and each size is found once per distinct file content: every replayed branch starts the game afresh,
// and every forked play inherits the sizes its ancestors found, where it would otherwise decode the
// same pictures again and fill fresh pages with their pixels.
class CachingImageCodec : public ImageCodec {
public:
    explicit CachingImageCodec(ImageCodec& codec) : codec_(codec) {}
    std::optional<Image> decode(std::string_view bytes) override { return codec_.decode(bytes); }
    std::optional<Size> measure(std::string_view bytes) override {
        const XXH128_hash_t digest = XXH3_128bits(bytes.data(), bytes.size());
        const Key key{bytes.size(), digest.low64, digest.high64};
        auto it = sizes_.find(key);
        if (it == sizes_.end()) it = sizes_.emplace(key, codec_.measure(bytes)).first;
        return it->second;
    }
    // Known for the files MeasureAll() measured: a play then reads no picture file at all. The explorer
    // takes the resources as they are when it starts.
    std::optional<Size> knownSize(const std::string& path) override {
        const auto it = pathSizes_.find(fs::path(path).lexically_normal().string());
        if (it == pathSizes_.end()) return std::nullopt;
        return it->second;
    }
    // Every picture file of the resource roots, so that no forked play meets a picture it must decode or
    // read.
    void MeasureAll() {
        for (const std::string& root : FileUtils::getInstance()->getResourceRoots()) {
            std::error_code error;
            for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
                 it.increment(error)) {
                std::string extension = it->path().extension().string();
                std::ranges::transform(extension, extension.begin(),
                                       [](unsigned char c) { return std::tolower(c); });
                if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") continue;
                FileReadOptions read;
                read.limit = ResourceSizeLimit(ResourceKind::Picture);
                std::optional<std::string> bytes = ReadWholeFile(it->path().string(), read);
                if (!bytes) continue;
                if (const std::optional<Size> size = measure(*bytes))
                    pathSizes_.emplace(it->path().lexically_normal().string(), *size);
            }
        }
    }

private:
    // A file's content by its length and XXH3-128 digest, which keeps no copy of its bytes.
    using Key = std::tuple<std::size_t, uint64_t, uint64_t>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return std::get<1>(key) ^ std::get<2>(key); }
    };
    ImageCodec& codec_;
    std::unordered_map<Key, std::optional<Size>, KeyHash> sizes_;
    std::unordered_map<std::string, Size> pathSizes_;  // by the file's full path, lexically normal
};

// The headless platform with the caching image codec.
class ExplorerPlatform : public Platform {
public:
    explicit ExplorerPlatform(HeadlessPlatform& platform)
        : platform_(platform), images_(*platform.imageCodec()) {}
    ImageCodec* imageCodec() override { return &images_; }
    void MeasureAllPictures() { images_.MeasureAll(); }
    FontService* fontService() override { return platform_.fontService(); }
    AudioBackend* audioBackend() override { return platform_.audioBackend(); }
    Renderer* renderer() override { return platform_.renderer(); }
    bool pumpEvents() override { return platform_.pumpEvents(); }

private:
    HeadlessPlatform& platform_;
    CachingImageCodec images_;
};

// A wait where the play stands still until something from outside happens.
struct Wait {
    enum class Kind { None, Touch, Decision } kind = Kind::None;
    std::vector<std::string> options;
};

// What one branch played, from its first decision to the wait where it decides again or stops: the
// events in the order they ran and the waits reached between them. The coordinator takes it in
// breadth-first order and keeps what ran up to the first wait of a state played before.
struct Segment {
    struct Run {
        int32_t script = 0;  // the script's place in the file order
        int32_t from = -1;   // the script that ran before it when that was another one, else -1
        int64_t index = 0;   // the event's place in its script
    };
    struct Reached {
        int64_t runs = 0;  // events run before it
        std::string key;   // the play's state there
    };
    std::vector<Run> runs;
    std::vector<Reached> waits;
    std::optional<StoryStop> stop;
    bool ending = false;
    std::vector<std::string> options;  // not empty: the last wait is a decision between these
    int64_t frames = 0;                // frames this play ran
};

void WriteSegment(MessageWriter& out, const Segment& segment) {
    out.putRecords(segment.runs).put(static_cast<int64_t>(segment.waits.size()));
    for (const Segment::Reached& wait : segment.waits) out.put(wait.runs).put(wait.key);
    out.put(segment.stop.has_value());
    if (const std::optional<StoryStop>& stop = segment.stop) {
        out.put(stop->kind).put(stop->script).put(stop->line).put(stop->detail).put(stop->path);
        out.put(segment.ending);
    }
    out.put(segment.options).put(segment.frames);
}

bool ReadSegment(MessageReader& in, Segment& segment) {
    int64_t waits = 0;
    if (!in.getRecords(segment.runs) || !in.get(waits) || waits < 0) return false;
    for (int64_t i = 0; i < waits; ++i) {
        Segment::Reached& wait = segment.waits.emplace_back();
        if (!in.get(wait.runs) || !in.get(wait.key)) return false;
    }
    int64_t stopped = 0;
    if (!in.get(stopped)) return false;
    if (stopped != 0) {
        StoryStop& stop = segment.stop.emplace();
        int64_t line = 0;
        int64_t ending = 0;
        if (!in.get(stop.kind) || !in.get(stop.script) || !in.get(line) || !in.get(stop.detail) ||
            !in.get(stop.path) || !in.get(ending))
            return false;
        stop.line = static_cast<int>(line);
        segment.ending = ending != 0;
    }
    return in.get(segment.options) && in.get(segment.frames);
}

// Where a forked play stands, in memory it shares with the coordinator: the event it ran last, which the
// coordinator reports when the play crashes or hangs.
struct PlaySlot {
    char script[120];
    int32_t line;
    void set(const std::string& name, int at) {
        const std::size_t size = std::min(name.size(), sizeof script - 1);
        std::memcpy(script, name.data(), size);
        script[size] = '\0';
        line = at;
    }
};

// Messages between the coordinator and the game processes.
enum Message : int64_t {
    kStart = 1,  // to a snapshot: fork a play that takes an option (branch, option, slot, last, ahead)
    kExit,       // to a snapshot: no play will fork from it
    kStarted,    // from a snapshot's fork: a play runs or waits (branch, pid; its channel comes along)
    kFailed,     // from a snapshot: no play could be forked (branch, reason)
    kReport,     // from a play: its segment
    kPlay,       // to a play forked ahead: its turn has come
};

std::string FormatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

int CoreCount() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    return std::max(1, CPU_COUNT(&cores));
}

class Explorer {
public:
    Explorer(const ExploreOptions& options, ExploreReport& report, ScriptLineTable lines)
        : options_(options), report_(report), lines_(std::move(lines)) {
        for (std::size_t i = 0; i < lines_.order.size(); ++i)
            scriptIds_[lines_.order[i]] = static_cast<int32_t>(i);
        for (const auto& [script, events] : lines_.events) {
            for (std::size_t i = 0; i < events.size(); ++i)
                report_.lines.push_back({events[i].line, script, i, events[i].words, 0});
        }
        std::stable_sort(report_.lines.begin(), report_.lines.end(),
                         [](const EventLine& a, const EventLine& b) { return a.line < b.line; });
        for (std::size_t i = 0; i < report_.lines.size(); ++i)
            lineIndex_[{report_.lines[i].script, report_.lines[i].index}] = i;
        CollectSelectedItemTests();
        CollectLiveWords();
    }

    ~Explorer() {
        SetScriptEventObserver(nullptr);
        engine_.reset();
        FreeSingletons();
    }

    // False with `error` set when the plays cannot be forked.
    bool Run(std::string& error) {
        if (options_.replay) {
            RunReplay();
        } else if (!RunForked(error)) {
            return false;
        }
        for (const std::string& script : lines_.order)
            (reached_.contains(script) ? report_.reached : report_.unreached).push_back(script);
        return true;
    }

private:
    // The per-branch state the event hook and the frame loop share.
    struct Branch {
        std::vector<std::string> path;  // decisions taken so far
        int64_t frame = 0;              // frames played since the start
        std::optional<StoryStop> stop;
        bool ending = false;
        std::string pendingPuzzle;
        bool waitingForTimer = false;
        std::optional<Vec2> tapEnd;  // a tap began; it ends at the start of the next frame
        // The player's steps through the inventory still to take, front first: each is tried once a
        // frame until it says it is done.
        std::deque<std::function<bool()>> itemSteps;
        std::string tappedButton;  // the button of the last tap, until the play moves on
        std::string keyBeforeTap;  // the state the tap was made in
        ScriptEventOrigin lastOrigin;
        std::string lastScript;
    };

    // The item in use ("selectedItem") matters only as far as the script's conditions on it tell values
    // apart (the control layer's own test, 0 or less, only puts the item's picture away). Using each held
    // item would otherwise play the rest of the story once per item.
    void CollectSelectedItemTests() {
        for (const auto& [script, events] : lines_.events) {
            for (const ScriptLineTable::Event& event : events) {
                if (event.words.size() < 2 || event.words[1] != kSelectedItem) continue;
                const ScriptCommandInfo* info = FindScriptCommand(event.words[0]);
                const bool test = info != nullptr && (info->command == ScriptCommand::Condition ||
                                                      info->command == ScriptCommand::ConditionElse);
                const bool assignment = info != nullptr && info->command == ScriptCommand::Variable;
                if (test && event.words.size() > 3) {
                    selectedItemTests_.push_back({event.words[2], ScriptArgInt(event.words, 3)});
                } else if (!assignment) {
                    selectedItemExact_ = true;  // changed otherwise, e.g. by arithmetic: every value counts
                }
            }
        }
    }

    // What each script may still read: the variables its conditions test and those of the scripts it can
    // lead to (any word that names a script counts as a way there). Only tested variables can be told
    // dead, so no other word is kept.
    void CollectLiveWords() {
        for (const auto& [script, events] : lines_.events) {
            for (const ScriptLineTable::Event& event : events) {
                const ScriptCommandInfo* info =
                    event.words.empty() ? nullptr : FindScriptCommand(event.words[0]);
                if (info != nullptr && event.words.size() > 1 &&
                    (info->command == ScriptCommand::Condition ||
                     info->command == ScriptCommand::ConditionElse))
                    testedVariables_.insert(event.words[1]);
            }
        }
        std::map<std::string, std::set<std::string>> tested;  // script -> the tested variables it names
        std::map<std::string, std::set<std::string>> next;    // script -> the scripts it names
        for (const auto& [script, events] : lines_.events) {
            for (const ScriptLineTable::Event& event : events) {
                for (std::size_t i = 1; i < event.words.size(); ++i) {
                    const std::string& word = event.words[i];
                    if (testedVariables_.contains(word)) tested[script].insert(word);
                    if (const auto it = lines_.events.find(word);
                        it != lines_.events.end() && !it->second.empty())
                        next[script].insert(word);
                }
            }
        }
        for (const auto& [script, events] : lines_.events) {
            if (events.empty()) continue;
            std::set<std::string>& live = liveWords_[script];
            std::vector<std::string> todo = {script};
            std::set<std::string> visited = {script};
            while (!todo.empty()) {
                const std::string at = std::move(todo.back());
                todo.pop_back();
                if (const auto it = tested.find(at); it != tested.end())
                    live.insert(it->second.begin(), it->second.end());
                const auto it = next.find(at);
                if (it == next.end()) continue;
                for (const std::string& word : it->second) {
                    if (visited.insert(word).second) todo.push_back(word);
                }
            }
        }
    }

    // The words the play may still read from here: those of the queue and of every script the running
    // one, the queue, the choice buttons and the script timer may lead to.
    std::set<std::string> LiveWords() const {
        std::set<std::string> live;
        auto from = [&](const std::string& script) {
            if (const auto it = liveWords_.find(script); it != liveWords_.end())
                live.insert(it->second.begin(), it->second.end());
        };
        if (const ScriptEventOrigin& origin = RunningEventOrigin(); origin.known) from(origin.script);
        for (const ScriptEvent& event : g_listEventList) {
            for (const std::string& word : event) {
                if (testedVariables_.contains(word)) live.insert(word);
                from(word);
            }
        }
        for (const auto& [button, script] : g_mapButtonScript) from(script);
        if (g_fScriptTimer != -1.0f) from(g_strScriptName);
        return live;
    }

    // A variable the script tests but can no longer read makes no difference to the play. The game's own
    // code reads the items' variables, which always count ("selectedItem" it reads only to put the item's
    // picture away).
    bool IsDead(const std::string& name, const std::set<std::string>& live) const {
        return testedVariables_.contains(name) && !name.starts_with("item_") && !live.contains(name);
    }

    // The values of "selectedItem" no condition tells apart share a kind.
    std::string SelectedItemKind(int32_t value) const {
        if (selectedItemExact_) return std::to_string(value);
        std::string kind;
        for (const auto& [op, operand] : selectedItemTests_) {
            const bool holds = op == "크다"   ? value > operand
                               : op == "작다" ? value < operand
                               : op == "같다" ? value == operand
                                              : value != operand;
            kind += holds ? '1' : '0';
        }
        return kind;
    }

    int LineOf(const ScriptEventOrigin& origin) const {
        return origin.known ? lines_.LineOf(origin.script, origin.index) : 0;
    }

    void StopHere(const char* kind, std::string detail, const ScriptEventOrigin& origin) {
        if (branch_.stop) return;
        branch_.stop = StoryStop{kind, origin.script, LineOf(origin), std::move(detail), branch_.path};
    }

    bool Replaying() const { return !replay_.empty(); }

    void OnEventRun(const ScriptEvent& event) {
        const ScriptEventOrigin& origin = RunningEventOrigin();
        if (origin.known) {
            const auto id = scriptIds_.find(origin.script);
            if (!Replaying() && id != scriptIds_.end()) {
                const auto from = scriptIds_.find(branch_.lastScript);
                const bool moved = from != scriptIds_.end() && branch_.lastScript != origin.script;
                segment_.runs.push_back(
                    {id->second, moved ? from->second : -1, static_cast<int64_t>(origin.index)});
            }
            branch_.lastScript = origin.script;
            if (slot_ != nullptr) {
                slot_->set(origin.script, LineOf(origin));
                const ExploreOptions::Fault& fault = options_.faultForTests;
                if (fault.kind != ExploreOptions::Fault::Kind::None && origin.index == 0 &&
                    origin.script == fault.script)
                    TripFault();
            }
        }
        branch_.lastOrigin = origin;
        const ScriptCommandInfo* info = FindScriptCommand(event[0]);
        if (info == nullptr) return;
        if (g_bNotDelay && info->command == ScriptCommand::Wait)
            StopHere(kTouchInRun, "\"대기\" does not wait while \"연속실행\" is on", origin);
        if (g_bNotDelay && info->command == ScriptCommand::ChoiceWait)
            StopHere(kChoiceInRun, "\"선택지대기\" does not wait while \"연속실행\" is on", origin);
        if (std::optional<std::string> queued = ScriptQueuedBy(event, *info);
            queued && !g_mapScript.contains(*queued))
            StopHere(kMissingScript, "\"" + event[0] + "\" names script " + Quote(*queued), origin);
        if (info->command == ScriptCommand::CallFunction) AnswerCallback(ScriptArgText(event, 1), origin);
    }

    // Puts the explorer's answer in place of a callback before the dispatcher looks it up.
    void AnswerCallback(const std::string& name, const ScriptEventOrigin& origin) {
        CScriptLayer* layer = CScriptScene::getScriptLayer();
        const std::optional<CallbackRole> role = KnownCallbackRole(name);
        if (role == CallbackRole::Ending) {
            if (!branch_.stop) {
                branch_.stop = StoryStop{name, origin.script, LineOf(origin), "", branch_.path};
                branch_.ending = true;
            }
            layer->AddCallFunC(name, nullptr, [] {});
        } else if (role == CallbackRole::ItemPopup) {
            // The popup only shows the item; closing it resumes the script.
            layer->AddCallFunC(name, nullptr, [layer] { layer->OnEvent(); });
        } else if (IsPuzzleCallback(name)) {
            layer->AddCallFunC(name, nullptr, [this, name] { branch_.pendingPuzzle = name; });
            if (const PuzzleRule* rule = FindPuzzleRule(name)) {
                for (const auto& [variable, value] : rule->onLaunch) layer->SetVariable(variable, value);
            }
        } else if (!role && !g_mapCallFunC.contains(name)) {
            StopHere(kNoCallback, "the play scene registers no callback " + Quote(name), origin);
        }
    }

    // The state that decides what the play does from here: where the script stands, what it holds and
    // what it waits for.
    std::string StateKey() const {
        std::ostringstream key;
        const ScriptEventOrigin& origin = RunningEventOrigin();
        key << origin.known << '\x1f' << origin.script << '\x1f' << origin.index << '\x1e';
        for (const ScriptEvent& event : g_listEventList) {
            for (const std::string& word : event) key << word << '\x1f';
            key << '\x1d';
        }
        key << '\x1e';
        const std::set<std::string> live = LiveWords();
        for (const auto* variables : {&g_mapVariable, &g_mapGlobalVariable}) {
            for (const auto& [name, value] : *variables) {
                if (IsDead(name, live)) continue;
                key << name << '=';
                if (name == kSelectedItem) {
                    key << SelectedItemKind(value);
                } else {
                    key << value;
                }
                key << '\x1f';
            }
            key << '\x1e';
        }
        for (const std::string& name : LiveButtons())
            key << name << '>' << g_mapButtonScript.at(name) << '\x1f';
        key << '\x1e' << g_bTouchEvent << g_bTouchMenu << g_bNotDelay << branch_.pendingPuzzle << '\x1e';
        if (g_fScriptTimer != -1.0f) key << g_strScriptName;
        key << '\x1e' << g_strBookMark << '\x1e';
        // Opening the inventory reorders it by variable name; the order shows nowhere else.
        std::vector<ItemData> items = CInventoryManager::getInstance()->getItems();
        std::sort(items.begin(), items.end(), [](ItemData a, ItemData b) { return a.index < b.index; });
        for (const ItemData& item : items) key << item.index << ',';
        return key.str();
    }

    // What the play waits for, when it waits: nothing is scheduled on the script layer and no event is
    // due.
    Wait CurrentWait() {
        CScriptLayer* layer = CScriptScene::getScriptLayer();
        Wait wait;
        if (layer == nullptr || g_bEvent || layer->numberOfRunningActions() != 0) return wait;
        const bool timer = g_fScriptTimer != -1.0f;
        if (branch_.waitingForTimer && timer) return wait;
        branch_.waitingForTimer = false;
        if (!branch_.pendingPuzzle.empty()) {
            wait.kind = Wait::Kind::Decision;
            for (const PuzzleOutcome& outcome : PuzzleOutcomes(branch_.pendingPuzzle))
                wait.options.push_back(branch_.pendingPuzzle + ": " + outcome.label);
            return wait;
        }
        if (g_bTouchEvent) {
            wait.kind = timer ? Wait::Kind::Decision : Wait::Kind::Touch;
            if (timer) wait.options = {kTouchChoice, kTimerChoice};
            return wait;
        }
        if (g_bTouchMenu) {
            wait.options = LiveButtons();
            if (timer) wait.options.push_back(kTimerChoice);
            const bool useMatters = !IsDead(kSelectedItem, LiveWords());
            auto useKind = [&](int32_t item) {
                return useMatters ? std::optional(SelectedItemKind(item)) : std::nullopt;
            };
            for (std::string& option : ItemOptions(useKind)) wait.options.push_back(std::move(option));
            if (wait.options.empty()) {
                StopHere(kNoButtons, "no choice button is on screen", branch_.lastOrigin);
                return wait;
            }
            wait.kind = Wait::Kind::Decision;
            return wait;
        }
        if (timer) return wait;
        if (g_listEventList.empty()) {
            StopHere(kDry, "the event queue is empty and no ending was reached", branch_.lastOrigin);
        } else {
            StopHere(kStalled,
                     "nothing resumes the script; next: " + play::EventText(g_listEventList.front(), 60),
                     branch_.lastOrigin);
        }
        return wait;
    }

    void BeginTap(const Vec2& point) {
        engine_->touchBegin(point.x, point.y);
        branch_.tapEnd = point;
    }

    // A tap on `node` once the game shows it, as the player waits for a button to appear.
    std::function<bool()> TapWhenShown(std::function<Node*()> node) {
        return [this, node = std::move(node)] {
            Node* target = node();
            if (target == nullptr || !target->isVisible()) return false;
            BeginTap(WindowCentre(*target));
            return true;
        };
    }

    // A tap on an inventory button; a disabled one ends the action by the back button.
    std::function<bool()> TapButton(std::function<MenuItem*()> button) {
        return [this, button = std::move(button)] {
            MenuItem* target = button();
            if (!target->isEnabled()) {
                AbandonItemAction();
                return true;
            }
            BeginTap(WindowCentre(*target));
            return true;
        };
    }

    // A tap on the grid entry of `item` (the `skip`-th of that number), or, when the inventory does not show
    // it, the back button and no further step.
    std::function<bool()> TapItem(int32_t item, int skip) {
        return [this, item, skip] {
            CInventoryLayer* inventory = InventoryLayer();
            int seen = 0;
            for (const CInventoryLayer::Item& entry : inventory->GetItems()) {
                if (entry.index == item && seen++ == skip) {
                    BeginTap(WindowCentre(*entry.sprite));
                    return true;
                }
            }
            AbandonItemAction();
            return true;
        };
    }

    // Goes on only when the tap selected `item`; otherwise leaves the inventory by its back button.
    std::function<bool()> Selected(int32_t item) {
        return [this, item] {
            if (InventoryLayer()->GetSelectedItem() != item) AbandonItemAction();
            return true;
        };
    }

    void AbandonItemAction() {
        branch_.itemSteps.clear();
        branch_.itemSteps.push_back(TapButton([] { return InventoryLayer()->GetBackButton(); }));
    }

    static CInventoryLayer* InventoryLayer() {
        return CScriptScene::s_pScriptScene->getControlLayer()->GetInventoryLayer();
    }

    // The player's way through the inventory for an item option ("use item N", "combine A+B", "split N"):
    // the inventory button, the item, the function button, the announcement of a new item, the back
    // button. False when `option` is none of them.
    bool PlanItemAction(const std::string& option) {
        int32_t first = 0;
        int32_t second = 0;
        char rest = 0;
        std::function<MenuItem*()> button;
        if (std::sscanf(option.c_str(), "use item %d%c", &first, &rest) == 1) {
            button = [] { return InventoryLayer()->GetUseButton(); };
        } else if (std::sscanf(option.c_str(), "combine %d+%d%c", &first, &second, &rest) == 2) {
            button = [] { return InventoryLayer()->GetMixButton(); };
        } else if (std::sscanf(option.c_str(), "split %d%c", &first, &rest) == 1) {
            button = [] { return InventoryLayer()->GetDivisionButton(); };
        } else {
            return false;
        }
        std::deque<std::function<bool()>>& steps = branch_.itemSteps;
        steps.push_back(TapWhenShown(
            [] { return CScriptScene::s_pScriptScene->getControlLayer()->GetInventoryButton(); }));
        steps.push_back([] { return InventoryLayer()->isVisible(); });
        steps.push_back(TapItem(first, 0));
        steps.push_back(Selected(first));
        steps.push_back(TapButton(std::move(button)));
        if (option.starts_with("use")) return true;  // using closes the inventory
        if (second != 0) steps.push_back(TapItem(second, second == first ? 1 : 0));
        // A new item is announced; the announcement closes on a touch once it has faded in.
        steps.push_back([this] {
            CItemGettingLayer* announcement = InventoryLayer()->GetItemGettingLayer();
            if (!announcement->isShowing()) return true;
            if (!announcement->isTouchEnabled()) return false;
            BeginTap({640, 360});
            return true;
        });
        steps.push_back([] { return !InventoryLayer()->GetItemGettingLayer()->isShowing(); });
        steps.push_back(TapButton([] { return InventoryLayer()->GetBackButton(); }));
        return true;
    }

    void Apply(const std::string& option) {
        CScriptLayer* layer = CScriptScene::getScriptLayer();
        branch_.path.push_back(option);
        branch_.tappedButton.clear();
        if (!branch_.pendingPuzzle.empty()) {
            const std::string name = std::exchange(branch_.pendingPuzzle, {});
            for (const PuzzleOutcome& outcome : PuzzleOutcomes(name)) {
                if (name + ": " + outcome.label != option) continue;
                for (const auto& [variable, value] : outcome.variables) layer->SetVariable(variable, value);
            }
            layer->OnEvent();
        } else if (option == kTimerChoice) {
            branch_.waitingForTimer = true;
        } else if (option == kTouchChoice) {
            BeginTap(FreeTouchPoint());
        } else if (PlanItemAction(option)) {
        } else if (Node* menu = layer->GetNode(option)) {
            branch_.tappedButton = option;
            branch_.keyBeforeTap = StateKey();
            BeginTap(WindowCentre(*menu->getChildByTag(10)));
        }
    }

    // A fresh start of play, its saves in `writable`.
    void Launch(const std::string& writable) {
        branch_ = Branch{};
        playedHere_.clear();
        std::error_code error;
        fs::remove_all(writable, error);
        fs::create_directories(writable, error);
        if (!engine_) {
            HeadlessEngine::Options engine;
            engine.resourceRoots = options_.resourceRoots;
            engine.writablePath = writable;
            engine_.emplace(engine);
            platform_.emplace(engine_->platform());
        }
        engine_->reset();
        Platform::setCurrent(&*platform_);
        FreeSingletons();
        TextureCache::getInstance()->setPixelsKept(false);
        setRandomSeed(1);
        pinWallTime(1767225600);
        SetScriptEventObserver([this](const ScriptEvent& event) { OnEventRun(event); });
        app_.emplace(options_.start);
        engine_->launch(*app_);
    }

    using KeyTest = std::function<bool(const std::string&)>;

    // Plays on from where the play stands, `option` taken first, until it waits for a decision or stops.
    // The decisions of `replay` are taken at the waits they come to, unseen and unrecorded. A wait in a
    // state that `played` knows, or that this process played already, ends the play there.
    Segment PlayOn(const std::string* option, std::deque<std::string> replay, const KeyTest& played) {
        segment_ = Segment{};
        replay_ = std::move(replay);
        if (option != nullptr) {
            Apply(*option);
            ++branch_.frame;
        }
        for (;; ++branch_.frame) {
            if (branch_.frame >= options_.maxFrames) {
                StopHere(kFrameLimit, "the branch ran " + std::to_string(branch_.frame) + " frames",
                         branch_.lastOrigin);
                break;
            }
            engine_->step(1);
            ++segment_.frames;
            if (branch_.stop) break;
            if (CScriptScene::getScriptLayer() == nullptr) {
                // Something left play without a callback the explorer knows as an ending.
                branch_.stop = StoryStop{kLeftPlay, branch_.lastOrigin.script, LineOf(branch_.lastOrigin),
                                         "play ended", branch_.path};
                branch_.ending = true;
                break;
            }
            if (branch_.tapEnd) {
                engine_->touchEnd(branch_.tapEnd->x, branch_.tapEnd->y);
                branch_.tapEnd.reset();
                continue;
            }
            if (!branch_.itemSteps.empty()) {
                std::function<bool()> step = std::move(branch_.itemSteps.front());
                branch_.itemSteps.pop_front();
                if (!step()) branch_.itemSteps.push_front(std::move(step));
                continue;
            }
            Wait wait = CurrentWait();
            if (branch_.stop) break;
            if (wait.kind == Wait::Kind::None) continue;
            if (!Replaying()) {
                std::string key = StateKey();
                if (!branch_.tappedButton.empty() && key == branch_.keyBeforeTap) {
                    StopHere(kUntouchable, "a tap on \"" + branch_.tappedButton + "\" fires nothing",
                             branch_.lastOrigin);
                    break;
                }
                const bool known = played(key) || !playedHere_.insert(key).second;
                segment_.waits.push_back({static_cast<int64_t>(segment_.runs.size()), std::move(key)});
                if (known) break;  // played from here already
            }
            branch_.tappedButton.clear();
            if (wait.kind == Wait::Kind::Touch) {
                BeginTap(FreeTouchPoint());
                continue;
            }
            if (Replaying()) {
                const std::string next = std::move(replay_.front());
                replay_.pop_front();
                Apply(next);
                continue;
            }
            segment_.options = std::move(wait.options);
            break;
        }
        if (branch_.stop) {
            segment_.stop = std::exchange(branch_.stop, std::nullopt);
            segment_.ending = branch_.ending;
        }
        return std::move(segment_);
    }

    // Takes a branch's findings, in breadth-first order, up to its first wait in a state played before.
    // True when it ends at a decision not taken before: each of its options is a branch.
    bool Commit(const Segment& segment) {
        ++report_.branches;
        report_.frames += segment.frames;
        std::size_t counted = 0;
        auto count = [&](int64_t upTo) {
            for (; counted < static_cast<std::size_t>(upTo); ++counted) {
                const Segment::Run& run = segment.runs[counted];
                const std::string& script = lines_.order[static_cast<std::size_t>(run.script)];
                reached_.insert(script);
                if (auto it = lineIndex_.find({script, run.index}); it != lineIndex_.end())
                    ++report_.lines[it->second].runs;
                if (run.index == 0) ++report_.visits[script];
                if (run.from >= 0)
                    ++report_.transitions[{lines_.order[static_cast<std::size_t>(run.from)], script}];
            }
        };
        for (const Segment::Reached& wait : segment.waits) {
            count(wait.runs);
            if (!seen_.insert(wait.key).second) return false;
            ++report_.states;
        }
        count(static_cast<int64_t>(segment.runs.size()));
        if (segment.stop) Record(*segment.stop, segment.ending);
        return !segment.options.empty();
    }

    void Record(StoryStop stop, bool ending) {
        std::vector<StoryStop>& list = ending                     ? report_.endings
                                       : stop.kind == kFrameLimit ? report_.cutOff
                                                                  : report_.deadEnds;
        // Breadth first: the first path found to a stop is a shortest one.
        auto same = [&](const StoryStop& known) {
            return known.kind == stop.kind && known.script == stop.script && known.line == stop.line &&
                   (known.kind == kFrameLimit || known.detail == stop.detail);
        };
        if (std::none_of(list.begin(), list.end(), same)) list.push_back(std::move(stop));
    }

    // One branch at a time, each from a fresh start through its prefix of decisions.
    void RunReplay() {
        std::deque<std::vector<std::string>> pending = {{}};
        auto played = [this](const std::string& key) { return seen_.contains(key); };
        while (!pending.empty()) {
            const std::vector<std::string> prefix = std::move(pending.front());
            pending.pop_front();
            Launch(options_.writablePath);
            const Segment segment = PlayOn(nullptr, {prefix.begin(), prefix.end()}, played);
            SetScriptEventObserver(nullptr);
            if (!Commit(segment)) continue;
            for (const std::string& option : segment.options) {
                std::vector<std::string> next = branch_.path;
                next.push_back(option);
                pending.push_back(std::move(next));
            }
        }
    }

    // --- The forked exploration. The coordinator (this process) plays nothing: a first game process
    // plays to the first decision and waits there as a snapshot; for each option the coordinator asks the
    // snapshot for a fork that takes it and plays on. Plays run `jobs` at once; their findings are
    // committed in breadth-first order, so a snapshot lives until its branch is committed and its options
    // have all been forked. Where the machine has cores the plays leave idle, the next plays are forked
    // ahead and wait for their turn, so that a play's start does not wait for its fork.

    // The coordinator's view of a branch, in breadth-first order.
    struct Planned {
        std::vector<std::string> path;
        pid_t parent = 0;  // the snapshot it forks from
        // Ready: forked ahead, waiting for its turn.
        enum class State { Waiting, Starting, Ready, Running, Done } state = State::Waiting;
        bool ahead = false;  // started before its turn
        pid_t pid = 0;
        int slot = -1;
        std::chrono::steady_clock::time_point deadline;
        std::optional<Segment> segment;
        std::optional<StoryStop> failure;  // crashed or timed out
    };
    // A live game process.
    struct Game {
        std::unique_ptr<Inbox> inbox;
        std::size_t branch = 0;     // the branch it plays or played
        std::size_t unstarted = 0;  // as a snapshot: options not forked yet
        bool killed = false;        // ended for taking too long
    };

    std::string BranchFolder(std::size_t branch) const {
        return (fs::path(options_.writablePath) / ("branch-" + std::to_string(branch))).string();
    }

    static bool NothingPlayedElsewhere(const std::string&) { return false; }

    [[noreturn]] void TripFault() {
        if (options_.faultForTests.kind == ExploreOptions::Fault::Kind::Crash) std::abort();
        for (;;) pause();
    }

    // A game process ends telling whether its log lines all reached the log: the coordinator cannot see
    // what failed in another process.
    [[noreturn]] static void EndPlay() {
        _exit(std::fflush(stderr) == 0 && !std::ferror(stderr) ? 0 : kLogLostExit);
    }

    // In a game process: sends each segment it plays; at a decision, forks a play for each option it is
    // asked for but the last, which it takes itself. A play started ahead of its turn waits for it.
    [[noreturn]] void ReportAndServe(Segment segment) {
        for (;;) {
            MessageWriter report;
            report.put(kReport);
            WriteSegment(report, segment);
            if (!SendMessage(channel_, report.bytes()) || segment.options.empty()) EndPlay();
            for (std::string command;;) {
                int64_t kind = 0, branch = 0, slot = 0, last = 0, ahead = 0;
                std::string option;
                if (!ReceiveMessage(channel_, command)) EndPlay();
                MessageReader in(command);
                if (!in.get(kind) || kind != kStart || !in.get(branch) || !in.get(option) || !in.get(slot) ||
                    !in.get(last) || !in.get(ahead))
                    EndPlay();
                if (last == 0) {
                    ForkPlay(static_cast<std::size_t>(branch), option, static_cast<std::size_t>(slot),
                             ahead != 0);
                    continue;
                }
                const std::string folder = BranchFolder(static_cast<std::size_t>(branch));
                std::error_code error;
                fs::rename(FileUtils::getInstance()->getWritablePath(), folder, error);
                FileUtils::getInstance()->setWritablePath(folder);
                slot_ = &slots_[slot];
                SendMessage(channel_, MessageWriter().put(kStarted).put(branch).put(getpid()).bytes());
                if (ahead != 0) AwaitTurn();
                segment = PlayOn(&option, {}, NothingPlayedElsewhere);
                break;
            }
        }
    }

    void AwaitTurn() {
        std::string command;
        int64_t kind = 0;
        if (!ReceiveMessage(channel_, command) || !MessageReader(command).get(kind) || kind != kPlay)
            EndPlay();
    }

    // In a snapshot: a play that takes `option`, forked as the snapshot's sibling with its own saves, and
    // announced to the coordinator with its channel; forked `ahead`, it waits for its turn.
    void ForkPlay(std::size_t branch, const std::string& option, std::size_t slot, bool ahead) {
        std::string why = WhyNotFork();
        int pair[2] = {-1, -1};
        if (why.empty() && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            why = std::string("socketpair: ") + std::strerror(errno);
        const pid_t play = why.empty() ? ForkSibling() : -1;
        if (play == 0) {
            close(channel_);
            close(pair[0]);
            channel_ = pair[1];
            BecomeGameProcess(coordinator_, getpgrp());
            const std::string folder = BranchFolder(branch);
            // Linked, not copied: the game never writes a file in place (every write makes a new file
            // and renames it over the old name), so a link stays the parent's until the play replaces it.
            std::error_code error;
            fs::copy(FileUtils::getInstance()->getWritablePath(), folder,
                     fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
            FileUtils::getInstance()->setWritablePath(folder);
            slot_ = &slots_[slot];
            if (ahead) AwaitTurn();
            ReportAndServe(PlayOn(&option, {}, NothingPlayedElsewhere));
        }
        if (play < 0 && why.empty()) why = std::string("fork: ") + std::strerror(errno);
        MessageWriter message;
        if (play < 0) {
            message.put(kFailed).put(static_cast<int64_t>(branch)).put(why);
        } else {
            message.put(kStarted).put(static_cast<int64_t>(branch)).put(play);
        }
        SendMessage(channel_, message.bytes(), play < 0 ? -1 : pair[0]);
        for (int fd : pair) {
            if (fd >= 0) close(fd);
        }
    }

    bool RunForked(std::string& error) {
        if (std::string why = WhyNotFork(); !why.empty()) {
            error = "cannot fork the plays: " + why;
            return false;
        }
        const std::size_t cores = static_cast<std::size_t>(CoreCount());
        const std::size_t jobs = options_.jobs > 0 ? static_cast<std::size_t>(options_.jobs) : cores;
        // Finished plays wait for their turn to be committed; a slow one holds back at most this many.
        const std::size_t window = 4 * jobs;
        // Plays forked ahead of their turn, on cores the plays leave idle.
        const std::size_t ahead = std::min(jobs, cores > jobs ? cores - jobs : 0);
        const std::size_t slots = jobs + ahead;
        const auto timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(std::clamp(options_.timeoutSeconds, 0.001, 1e9)));
        RaiseDescriptorLimit();
        SignalWatch signals;
        void* shared = mmap(nullptr, sizeof(PlaySlot) * slots, PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) {
            error = std::string("cannot share memory with the plays: ") + std::strerror(errno);
            return false;
        }
        slots_ = static_cast<PlaySlot*>(shared);
        coordinator_ = getpid();
        std::vector<std::size_t> freeSlots;
        for (std::size_t slot = slots; slot-- > 1;) freeSlots.push_back(slot);

        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            error = std::string("socketpair: ") + std::strerror(errno);
            munmap(shared, sizeof(PlaySlot) * slots);
            return false;
        }
        std::fflush(nullptr);
        const pid_t root = fork();
        if (root == 0) {
            close(pair[0]);
            signals.forget();
            BecomeGameProcess(coordinator_, 0);
            channel_ = pair[1];
            slot_ = &slots_[0];
            Launch(BranchFolder(0));
            Segment first = PlayOn(nullptr, {}, NothingPlayedElsewhere);
            platform_->MeasureAllPictures();
            // Every play descends from this one: with its memory in huge pages, their forks copy one page
            // table entry for 2 MB of it instead of 512.
            PreferHugePages();
            ReportAndServe(std::move(first));
        }
        close(pair[1]);
        MemorySampler memory;  // this process forks no more
        std::map<pid_t, Game> games;
        std::vector<Planned> branches(1);
        if (root < 0) {
            error = std::string("fork: ") + std::strerror(errno);
            close(pair[0]);
        } else {
            setpgid(root, root);
            games[root] = Game{std::make_unique<Inbox>(pair[0])};
            branches[0].state = Planned::State::Running;
            branches[0].pid = root;
            branches[0].slot = 0;
            branches[0].deadline = std::chrono::steady_clock::now() + timeout;
        }
        // Branches before `started` were asked for, those before `launched` told to play.
        std::size_t committed = 0, started = 1, launched = 1, running = 1;
        bool gamesChanged = true;

        auto finish = [&](Planned& branch) {
            if (branch.state == Planned::State::Running) --running;
            branch.state = Planned::State::Done;
            freeSlots.push_back(static_cast<std::size_t>(branch.slot));
        };
        auto handle = [&](pid_t sender, const std::string& message) {
            Game& game = games.at(sender);
            MessageReader in(message);
            int64_t kind = 0;
            in.get(kind);
            if (kind == kReport) {
                Planned& branch = branches[game.branch];
                Segment& segment = branch.segment.emplace();
                if (!ReadSegment(in, segment)) error = "a play sent a damaged report";
                finish(branch);
            } else if (kind == kStarted) {
                int64_t id = 0, pid = 0;
                in.get(id);
                in.get(pid);
                Planned& branch = branches.at(static_cast<std::size_t>(id));
                branch.state = branch.ahead ? Planned::State::Ready : Planned::State::Running;
                branch.pid = static_cast<pid_t>(pid);
                branch.deadline = std::chrono::steady_clock::now() + timeout;
                if (branch.pid == sender) {
                    game.branch = static_cast<std::size_t>(id);  // the snapshot took its last option itself
                } else {
                    games[branch.pid] =
                        Game{std::make_unique<Inbox>(game.inbox->takeFd()), static_cast<std::size_t>(id)};
                    gamesChanged = true;
                }
            } else {
                std::string why;
                in.get(kind);
                in.get(why);
                error = "cannot start a play: " + why;
            }
        };
        auto readAll = [&](pid_t pid) {
            Game& game = games.at(pid);
            const bool open = game.inbox->read();
            while (std::optional<std::string> message = game.inbox->next()) handle(pid, *message);
            return open;
        };
        auto reaped = [&](pid_t pid, int status) {
            if (!games.contains(pid)) return;
            if (WIFEXITED(status) && WEXITSTATUS(status) == kLogLostExit) report_.logLost = true;
            readAll(pid);
            Game& game = games.at(pid);
            Planned& branch = branches[game.branch];
            if (branch.state == Planned::State::Running || branch.state == Planned::State::Ready) {
                const PlaySlot& slot = slots_[branch.slot];
                branch.failure = StoryStop{
                    game.killed ? kTimedOut : kCrashed, std::string(slot.script), slot.line,
                    game.killed ? "no wait reached within " + FormatSeconds(options_.timeoutSeconds) + " s"
                                : "the play ended by " + ExitText(status),
                    branch.path};
                finish(branch);
            }
            if (game.unstarted != 0) error = "a snapshot ended before its plays were forked";
            std::error_code ignored;
            fs::remove_all(BranchFolder(game.branch), ignored);
            games.erase(pid);
            gamesChanged = true;
        };

        while (error.empty() && committed < branches.size()) {
            if (const int signal = signals.drain()) {
                report_.interruptedBy = signal;
                error = "interrupted";
                break;
            }
            for (;;) {
                if (running < jobs && launched < started) {
                    Planned& branch = branches[launched];
                    if (branch.state == Planned::State::Starting) break;  // its fork has not answered yet
                    if (branch.state == Planned::State::Ready) {
                        SendMessage(games.at(branch.pid).inbox->fd(), MessageWriter().put(kPlay).bytes());
                        branch.state = Planned::State::Running;
                        branch.deadline = std::chrono::steady_clock::now() + timeout;
                        ++running;
                    }
                    ++launched;  // or it ended before its turn
                    continue;
                }
                if (started == branches.size() || started - committed >= window) break;
                const bool now = running < jobs && launched == started;
                if (!now && started - launched >= ahead) break;
                Planned& branch = branches[started];
                Game& parent = games.at(branch.parent);
                branch.slot = static_cast<int>(freeSlots.back());
                freeSlots.pop_back();
                std::memset(&slots_[branch.slot], 0, sizeof(PlaySlot));
                const bool last = --parent.unstarted == 0;
                branch.ahead = !now;
                SendMessage(parent.inbox->fd(), MessageWriter()
                                                    .put(kStart)
                                                    .put(static_cast<int64_t>(started))
                                                    .put(branch.path.back())
                                                    .put(branch.slot)
                                                    .put(last)
                                                    .put(branch.ahead)
                                                    .bytes());
                branch.state = Planned::State::Starting;
                ++started;
                if (now) {
                    ++launched;
                    ++running;
                }
            }
            report_.peakSnapshots = std::max(report_.peakSnapshots, static_cast<int64_t>(games.size()));
            if (std::exchange(gamesChanged, false)) {
                std::vector<pid_t> pids;
                for (const auto& [pid, game] : games) pids.push_back(pid);
                memory.setProcesses(std::move(pids));
            }

            auto now = std::chrono::steady_clock::now();
            auto wake = now + std::chrono::seconds(1);
            for (std::size_t i = committed; i < started; ++i) {
                if (branches[i].state == Planned::State::Running) wake = std::min(wake, branches[i].deadline);
            }
            std::vector<pollfd> watched = {{signals.fd(), POLLIN, 0}};
            std::vector<pid_t> owners = {0};
            for (const auto& [pid, game] : games) {
                // A closed channel stays readable: its process's end comes as SIGCHLD.
                if (game.inbox->ended()) continue;
                watched.push_back({game.inbox->fd(), POLLIN, 0});
                owners.push_back(pid);
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1;
            poll(watched.data(), watched.size(), static_cast<int>(std::max<int64_t>(0, wait)));
            for (std::size_t i = 1; i < watched.size(); ++i) {
                if (watched[i].revents != 0 && games.contains(owners[i])) readAll(owners[i]);
            }
            int status = 0;
            for (pid_t pid; (pid = waitpid(-root, &status, WNOHANG)) > 0;) reaped(pid, status);
            now = std::chrono::steady_clock::now();
            for (std::size_t i = committed; i < started; ++i) {
                Planned& branch = branches[i];
                if (branch.state != Planned::State::Running || now < branch.deadline) continue;
                if (Game& game = games.at(branch.pid); !game.killed) {
                    game.killed = true;
                    kill(branch.pid, SIGKILL);
                }
            }
            for (; error.empty() && committed < branches.size() &&
                   branches[committed].state == Planned::State::Done;
                 ++committed) {
                Planned& branch = branches[committed];
                if (branch.failure) {
                    // What the play ran is lost with it, but for where it was.
                    ++report_.branches;
                    if (!branch.failure->script.empty()) reached_.insert(branch.failure->script);
                    Record(std::move(*branch.failure), false);
                    continue;
                }
                const std::vector<std::string> options = std::move(branch.segment->options);
                branch.segment->options = options;
                const bool decides = Commit(*branch.segment);
                branch.segment.reset();
                if (options.empty()) continue;
                auto game = games.find(branch.pid);
                if (game == games.end()) {
                    if (decides) error = "a snapshot ended before its plays were forked";
                    continue;
                }
                if (!decides) {
                    SendMessage(game->second.inbox->fd(), MessageWriter().put(kExit).bytes());
                    continue;
                }
                game->second.unstarted = options.size();
                for (const std::string& option : options) {
                    Planned& next = branches.emplace_back();
                    next.path = branches[committed].path;
                    next.path.push_back(option);
                    next.parent = branches[committed].pid;
                }
            }
        }
        // Whatever still runs (after an error or an interruption: plays being forked too) ends here, and
        // every game process is reaped. Once none is left, its group's number may belong to another.
        const bool forking =
            std::any_of(branches.begin() + static_cast<std::ptrdiff_t>(committed), branches.end(),
                        [](const Planned& b) { return b.state == Planned::State::Starting; });
        if (root > 0 && (!games.empty() || forking)) kill(-root, SIGKILL);
        for (int status = 0; root > 0;) {
            if (waitpid(-root, &status, 0) < 0) {
                if (errno != EINTR) break;
            } else if (WIFEXITED(status) && WEXITSTATUS(status) == kLogLostExit) {
                report_.logLost = true;
            }
        }
        report_.peakSnapshotMemory = memory.peak();
        std::error_code ignored;
        for (std::size_t i = 0; i < branches.size(); ++i) fs::remove_all(BranchFolder(i), ignored);
        munmap(shared, sizeof(PlaySlot) * slots);
        slots_ = nullptr;
        return error.empty();
    }

    const ExploreOptions& options_;
    ExploreReport& report_;
    ScriptLineTable lines_;
    std::map<std::pair<std::string, std::size_t>, std::size_t> lineIndex_;  // event -> report_.lines entry
    std::map<std::string, int32_t> scriptIds_;  // script -> its place in lines_.order
    std::optional<HeadlessEngine> engine_;
    std::optional<ExplorerPlatform> platform_;
    std::optional<ExplorerApp> app_;
    std::set<std::string> seen_;
    std::set<std::string> reached_;
    std::vector<std::pair<std::string, int32_t>> selectedItemTests_;  // (operator, operand) of each condition
    bool selectedItemExact_ = false;
    std::set<std::string> testedVariables_;  // the first word after a condition's
    std::map<std::string, std::set<std::string>>
        liveWords_;  // script -> tested variables it and its successors name
    Branch branch_;
    Segment segment_;                             // what the play records since its last decision
    std::deque<std::string> replay_;              // decisions still to replay
    std::unordered_set<std::string> playedHere_;  // the states this process and its ancestors played
    // The forked exploration.
    pid_t coordinator_ = 0;
    PlaySlot* slots_ = nullptr;  // shared with every play, one per job
    PlaySlot* slot_ = nullptr;   // in a forked play: its own
    int channel_ = -1;           // in a game process: to the coordinator
};

void WriteStops(play::JsonWriter& json, const char* key, const std::vector<StoryStop>& stops) {
    json.key(key).beginArray();
    for (const StoryStop& stop : stops) {
        json.beginObject().key("kind").value(stop.kind).key("script").value(stop.script);
        json.key("line").value(stop.line).key("detail").value(stop.detail).key("path").beginArray();
        for (const std::string& step : stop.path) json.value(step);
        json.endArray().endObject();
    }
    json.endArray();
}

std::string PathText(const std::vector<std::string>& path) {
    if (path.empty()) return "(no choice)";
    std::string out;
    for (const std::string& step : path) out += (out.empty() ? "" : " > ") + step;
    return out;
}

}  // namespace

std::string ScratchSaveDirectory(const std::string& name) {
    std::error_code error;
    const fs::path memory = "/dev/shm";
    const fs::path base = fs::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0
                              ? memory
                              : fs::temp_directory_path();
    return (base / (name + "-" + std::to_string(getpid()))).string();
}

ExploreReport Explore(const ExploreOptions& options, std::string& error) {
    ExploreReport report;
    const auto started = std::chrono::steady_clock::now();
    FileUtils::getInstance()->setResourceRoots(options.resourceRoots);
    report.scriptFile = FileUtils::getInstance()->fullPathForFilename("ko.xml");
    std::optional<ScriptLineTable> lines = ReadScriptLines("ko.xml", error);
    if (!lines) return report;
    if (!lines->events.contains(options.start)) {
        error = "no SCRIPT named \"" + options.start + "\" in " + report.scriptFile;
        return report;
    }
    {
        Explorer explorer(options, report, std::move(*lines));
        if (!explorer.Run(error)) return report;
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

std::string ReportJson(const ExploreReport& report) {
    play::JsonWriter json;
    json.beginObject().key("script_file").value(report.scriptFile);
    for (const auto& [key, names] :
         {std::pair{"reached", &report.reached}, {"unreached", &report.unreached}}) {
        json.key(key).beginArray();
        for (const std::string& name : *names) json.value(name);
        json.endArray();
    }
    WriteStops(json, "dead_ends", report.deadEnds);
    WriteStops(json, "endings", report.endings);
    WriteStops(json, "cut_off", report.cutOff);
    json.key("branches").value(report.branches).key("states").value(report.states);
    json.key("frames").value(report.frames).key("seconds").value(static_cast<float>(report.seconds));
    json.key("snapshots").beginObject().key("peak").value(report.peakSnapshots);
    json.key("peak_bytes").value(report.peakSnapshotMemory).endObject();
    json.endObject();
    return json.take() + "\n";
}

std::string ReportSummary(const ExploreReport& report) {
    std::ostringstream out;
    out << "explored " << report.scriptFile << ": " << report.branches << " branches, " << report.states
        << " states, " << report.frames << " frames in " << std::fixed << std::setprecision(1)
        << report.seconds << " s\n";
    if (report.peakSnapshots > 0)
        out << "live snapshots: at most " << report.peakSnapshots << " at once, "
            << (report.peakSnapshotMemory + (1 << 19)) / (1 << 20) << " MB\n";
    out << "scripts reached: " << report.reached.size() << ", never reached: " << report.unreached.size()
        << "\n";
    for (const std::string& name : report.unreached) out << "  never reached: " << name << "\n";
    auto stops = [&](const char* title, const std::vector<StoryStop>& list) {
        out << title << ": " << list.size() << "\n";
        for (const StoryStop& stop : list) {
            out << "  " << report.scriptFile << ":" << stop.line << ": " << stop.kind << " in \""
                << stop.script << "\"";
            if (!stop.detail.empty()) out << ": " << stop.detail;
            out << "\n    path: " << PathText(stop.path) << "\n";
        }
    };
    stops("dead ends", report.deadEnds);
    stops("endings", report.endings);
    if (!report.cutOff.empty()) stops("cut off at --max-frames", report.cutOff);
    return out.str();
}

std::string VisitGraphDot(const ExploreReport& report) {
    std::string out = "digraph story {\n    node [shape=box];\n";
    for (const std::string& name : report.reached) {
        auto it = report.visits.find(name);
        out += "    " + lint::DotQuote(name) + " [label=" +
               lint::DotQuote(name + "\n" + std::to_string(it == report.visits.end() ? 0 : it->second) +
                              " visits") +
               "];\n";
    }
    for (const std::string& name : report.unreached)
        out += "    " + lint::DotQuote(name) + " [label=" + lint::DotQuote(name + "\nnever reached") +
               ", style=dashed, color=gray];\n";
    for (const auto& [edge, count] : report.transitions)
        out += "    " + lint::DotQuote(edge.first) + " -> " + lint::DotQuote(edge.second) +
               " [label=" + lint::DotQuote(std::to_string(count)) + "];\n";
    auto mark = [&](const std::vector<StoryStop>& stops, const char* colour) {
        for (const StoryStop& stop : stops)
            out += "    " + lint::DotQuote(stop.script) + " -> " +
                   lint::DotQuote(stop.kind + " (line " + std::to_string(stop.line) + ")") + ";\n    " +
                   lint::DotQuote(stop.kind + " (line " + std::to_string(stop.line) + ")") +
                   " [shape=ellipse, color=" + colour + "];\n";
    };
    mark(report.deadEnds, "red");
    mark(report.endings, "darkgreen");
    return out + "}\n";
}

std::string CoverageText(const ExploreReport& report) {
    std::string out;
    for (const EventLine& line : report.lines) {
        out += report.scriptFile + ":" + std::to_string(line.line) + ": ";
        out += line.runs == 0 ? std::string("never played") : "played " + std::to_string(line.runs);
        out += ": " + play::EventText(line.words, 80) + "\n";
    }
    return out;
}

}  // namespace lf::explore
