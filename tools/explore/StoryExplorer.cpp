// The story explorer's search: one headless play per branch, breadth first, each replaying its prefix
// of decisions; the script layer's event hook reports what ran, and the play is inspected after every
// frame for the waits where it branches or stops.
#include "tools/explore/StoryExplorer.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include "app/AppDelegate.h"
#include "app/CMainMenuScene.h"
#include "data/CInventoryManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Platform.h"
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

// Every branch starts the game afresh, so every branch would decode the same pictures again: decoding
// dominates the explorer's time. Pictures are decoded once per distinct file content.
class CachingImageCodec : public ImageCodec {
public:
    explicit CachingImageCodec(ImageCodec& codec) : codec_(codec) {}
    std::optional<Image> decode(std::string_view bytes) override {
        auto it = images_.find(bytes);
        if (it == images_.end()) it = images_.emplace(std::string(bytes), codec_.decode(bytes)).first;
        return it->second;
    }

private:
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    ImageCodec& codec_;
    std::unordered_map<std::string, std::optional<Image>, Hash, std::equal_to<>> images_;
};

// The headless platform with the caching image codec.
class ExplorerPlatform : public Platform {
public:
    explicit ExplorerPlatform(HeadlessPlatform& platform)
        : platform_(platform), images_(*platform.imageCodec()) {}
    ImageCodec* imageCodec() override { return &images_; }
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

class Explorer {
public:
    Explorer(const ExploreOptions& options, ExploreReport& report, ScriptLineTable lines)
        : options_(options), report_(report), lines_(std::move(lines)) {
        HeadlessEngine::Options engine;
        engine.resourceRoots = options.resourceRoots;
        engine.writablePath = options.writablePath;
        engine_.emplace(engine);
        platform_.emplace(engine_->platform());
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

    void Run() {
        pending_.push_back({});
        while (!pending_.empty()) {
            std::vector<std::string> prefix = std::move(pending_.front());
            pending_.pop_front();
            Play(prefix);
            ++report_.branches;
        }
        for (const std::string& script : lines_.order)
            (reached_.contains(script) ? report_.reached : report_.unreached).push_back(script);
    }

private:
    // The per-branch state the event hook and the frame loop share.
    struct Branch {
        std::vector<std::string> path;  // decisions taken so far
        std::size_t replay = 0;         // decisions of the prefix still to replay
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

    // What each script may still read: every word of it and of the scripts it can lead to (any word that
    // names a script counts as a way there), and which variables the script's conditions test.
    void CollectLiveWords() {
        std::map<std::string, std::set<std::string>> mentions;
        for (const auto& [script, events] : lines_.events) {
            for (const ScriptLineTable::Event& event : events) {
                if (event.words.empty()) continue;
                mentions[script].insert(event.words.begin() + 1, event.words.end());
                const ScriptCommandInfo* info = FindScriptCommand(event.words[0]);
                if (info != nullptr && event.words.size() > 1 &&
                    (info->command == ScriptCommand::Condition ||
                     info->command == ScriptCommand::ConditionElse))
                    testedVariables_.insert(event.words[1]);
            }
        }
        for (const auto& [script, words] : mentions) {
            std::set<std::string>& live = liveWords_[script];
            std::vector<std::string> todo = {script};
            std::set<std::string> visited = {script};
            while (!todo.empty()) {
                const std::string next = std::move(todo.back());
                todo.pop_back();
                const auto it = mentions.find(next);
                if (it == mentions.end()) continue;
                live.insert(it->second.begin(), it->second.end());
                for (const std::string& word : it->second) {
                    if (mentions.contains(word) && visited.insert(word).second) todo.push_back(word);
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
                live.insert(word);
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

    bool Replaying() const { return branch_.replay > 0; }

    void OnEventRun(const ScriptEvent& event) {
        const ScriptEventOrigin& origin = RunningEventOrigin();
        if (origin.known) {
            reached_.insert(origin.script);
            if (!Replaying()) {
                if (auto it = lineIndex_.find({origin.script, origin.index}); it != lineIndex_.end())
                    ++report_.lines[it->second].runs;
                if (origin.index == 0) ++report_.visits[origin.script];
                if (!branch_.lastScript.empty() && branch_.lastScript != origin.script)
                    ++report_.transitions[{branch_.lastScript, origin.script}];
            }
            branch_.lastScript = origin.script;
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

    void Play(const std::vector<std::string>& prefix) {
        branch_ = Branch{};
        branch_.replay = prefix.size();
        std::error_code error;
        fs::remove_all(options_.writablePath, error);
        fs::create_directories(options_.writablePath, error);
        engine_->reset();
        Platform::setCurrent(&*platform_);
        FreeSingletons();
        setRandomSeed(1);
        pinWallTime(1767225600);
        SetScriptEventObserver([this](const ScriptEvent& event) { OnEventRun(event); });
        ExplorerApp app(options_.start);
        engine_->launch(app);
        std::size_t nextDecision = 0;
        for (int64_t frame = 0;; ++frame) {
            if (frame >= options_.maxFrames) {
                StopHere(kFrameLimit, "the branch ran " + std::to_string(frame) + " frames",
                         branch_.lastOrigin);
                break;
            }
            engine_->step(1);
            ++report_.frames;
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
                if (!seen_.insert(std::move(key)).second) break;  // played from here already
                ++report_.states;
            }
            branch_.tappedButton.clear();
            if (wait.kind == Wait::Kind::Touch) {
                BeginTap(FreeTouchPoint());
                continue;
            }
            if (Replaying()) {
                --branch_.replay;
                Apply(prefix[nextDecision++]);
                continue;
            }
            for (const std::string& option : wait.options) {
                std::vector<std::string> next = branch_.path;
                next.push_back(option);
                pending_.push_back(std::move(next));
            }
            break;
        }
        SetScriptEventObserver(nullptr);
        if (branch_.stop) Record(std::move(*branch_.stop));
    }

    void Record(StoryStop stop) {
        std::vector<StoryStop>& list = branch_.ending             ? report_.endings
                                       : stop.kind == kFrameLimit ? report_.cutOff
                                                                  : report_.deadEnds;
        // Breadth first: the first path found to a stop is a shortest one.
        auto same = [&](const StoryStop& known) {
            return known.kind == stop.kind && known.script == stop.script && known.line == stop.line &&
                   (known.kind == kFrameLimit || known.detail == stop.detail);
        };
        if (std::none_of(list.begin(), list.end(), same)) list.push_back(std::move(stop));
    }

    const ExploreOptions& options_;
    ExploreReport& report_;
    ScriptLineTable lines_;
    std::map<std::pair<std::string, std::size_t>, std::size_t> lineIndex_;  // event -> report_.lines entry
    std::optional<HeadlessEngine> engine_;
    std::optional<ExplorerPlatform> platform_;
    std::deque<std::vector<std::string>> pending_;
    std::set<std::string> seen_;
    std::set<std::string> reached_;
    std::vector<std::pair<std::string, int32_t>> selectedItemTests_;  // (operator, operand) of each condition
    bool selectedItemExact_ = false;
    std::set<std::string> testedVariables_;                   // the first word after a condition's
    std::map<std::string, std::set<std::string>> liveWords_;  // script -> words it and its successors hold
    Branch branch_;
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
        explorer.Run();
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
    json.endObject();
    return json.take() + "\n";
}

std::string ReportSummary(const ExploreReport& report) {
    std::ostringstream out;
    out << "explored " << report.scriptFile << ": " << report.branches << " branches, " << report.states
        << " states, " << report.frames << " frames in " << report.seconds << " s\n";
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
