// The author tools: a keypad layer put into every play scene (F5, F1), the overlay it carries, the
// on-screen load error, the reload, and the console.
#include "player/AuthorTools.h"

#include <iostream>
#include <sstream>
#include <thread>

#include "data/CDataManager.h"
#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "framework/SceneSwitch.h"
#include "lint/CatalogLint.h"
#include "lint/ScriptLint.h"
#include "play/CScriptScene.h"
#include "player/Warp.h"
#include "script/CScriptLayer.h"

namespace lf::play {
namespace {

constexpr int kAuthorZ = 10000;  // above every screen and puzzle
constexpr std::size_t kLastEvents = 6;

// `text` cut after `limit` bytes (never inside a letter) with "...".
std::string Shortened(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole letters
    return text.substr(0, cut) + "...";
}

// A finding line without the folder of its file: the screen has room for the message.
std::string WithoutFolder(const std::string& line) {
    const std::size_t colon = line.find(':');
    const std::size_t slash = line.rfind('/', colon);
    return slash == std::string::npos ? line : line.substr(slash + 1);
}

// Receives the author's keys in the play scene and shows the overlay and the load error.
class AuthorLayer : public Layer {
public:
    explicit AuthorLayer(AuthorTools& tools) : tools_(tools) {
        setKeypadEnabled(true);
        const Size window = Director::getInstance()->getWinSize();
        overlayBack_ = LayerColor::create(Color4B{0, 0, 0, 170}, 620, window.height);
        overlayBack_->setVisible(false);
        addChild(overlayBack_, 0);
        overlay_ = LabelTTF::create("", "", 15, Size(600, 0));
        overlay_->setAnchorPoint({0, 1});
        overlay_->setPosition({10, window.height - 10});
        overlay_->setVisible(false);
        addChild(overlay_, 1);
    }

    void keyPressed(const std::string& name) override {
        if (name == "F5") tools_.requestReload();
        if (name == "F1") tools_.toggleOverlay();
    }

    // Instead of a black picture: where ko.xml stopped parsing, and how to try again.
    void showLoadError(const ScriptLoadError& error) {
        std::string text = error.file +
                           (error.line > 0 ? ": line " + std::to_string(error.line) + ", column " +
                                                 std::to_string(error.column)
                                           : std::string()) +
                           "\n" + error.message + "\n\nF5 to reload";
        LabelTTF* label = LabelTTF::create(text, "", 28, Size(1100, 0));
        label->setColor(Color3B{255, 120, 110});
        const Size window = Director::getInstance()->getWinSize();
        label->setPosition({window.width / 2, window.height / 2});
        addChild(label, 2);
    }

    // The first of a reload's findings over the game, until a tap anywhere (which goes no further) or
    // the next reload.
    void showFindings(const std::vector<std::string>& findings) {
        const Size window = Director::getInstance()->getWinSize();
        std::string text = std::to_string(findings.size()) +
                           (findings.size() == 1 ? " finding" : " findings") +
                           " (tap to dismiss; all of them on the terminal)";
        for (std::size_t i = 0; i < findings.size() && i < kFindingsShown; ++i)
            text += "\n" + Shortened(WithoutFolder(findings[i]), 160);
        if (findings.size() > kFindingsShown)
            text += "\n... and " + std::to_string(findings.size() - kFindingsShown) + " more";
        LabelTTF* label = LabelTTF::create(text, "", 18, Size(window.width - 60, 0));
        label->setColor(Color3B{255, 214, 120});
        label->setAnchorPoint({0, 0});
        label->setPosition({30, 30});
        const float height = label->getContentSize().height + 40;
        LayerColor* back = LayerColor::create(Color4B{0, 0, 0, 200}, window.width - 20, height);
        back->setPosition({10, 10});
        // One item over the whole window: the tap that dismisses the findings reaches nothing else.
        MenuItem* item = MenuItem::create([this](Ref*) { findingsMenu_->setVisible(false); });
        item->setAnchorPoint({0, 0});
        item->setContentSize(window);
        item->addChild(back, 0);
        item->addChild(label, 1);
        findingsMenu_ = Menu::create(item);
        addChild(findingsMenu_, 3);
    }

    void refresh() {
        const bool shown = tools_.overlayShown();
        overlay_->setVisible(shown);
        overlayBack_->setVisible(shown);
        if (shown) overlay_->setString(tools_.OverlayText());
    }

private:
    AuthorTools& tools_;
    LayerColor* overlayBack_ = nullptr;  // children
    LabelTTF* overlay_ = nullptr;
    Menu* findingsMenu_ = nullptr;
};

// Console answers name the nearest word the console or the story knows, as the linter does.
std::string Nearest(const std::string& word, const std::vector<std::string_view>& candidates) {
    const std::string_view nearest = lint::NearestWord(word, candidates);
    return nearest.empty() ? std::string() : " (nearest: " + std::string(nearest) + ")";
}

// "warp LINE" (or FILE:LINE): a new play at that line of ko.xml.
std::string Warp(const std::string& where) {
    std::string file = CScriptScene::kScriptFile;
    int line = 0;
    const bool number = where.find_first_not_of("0123456789") == std::string::npos;
    if (!(number ? ParseFileLine(file + ":" + where, file, line) : ParseFileLine(where, file, line)))
        return "warp takes a line of ko.xml: warp 12, or warp ko.xml:12\n";
    if (!NamesStoryFile(file)) return file + " is not the story's script\n";
    // The table the new play scene will keep: a file changed since it was loaded is read now.
    CScriptLayer::LoadScriptFile(CScriptScene::kScriptFile);
    std::string problem;
    const std::optional<WarpTarget> target = FindWarpTarget(line, problem);
    if (!target) return problem + "\n";
    WarpTo(*SwitchScene<CScriptScene>()->playScript(), *target);
    return "warp " + std::string(CScriptScene::kScriptFile) + ":" + std::to_string(target->line) + " (" +
           Quote(target->script) + ", event " + std::to_string(target->index) + ")\n";
}

}  // namespace

std::string EventText(const ScriptEvent& event, std::size_t limit) {
    std::string out;
    for (const std::string& word : event) out += (out.empty() ? "" : " ") + word;
    return Shortened(std::move(out), limit);
}

// Lines typed on standard input, read on a thread of their own and taken between frames.
struct AuthorTools::Console {
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> lines;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    Console() {
        // Detached: a blocked read cannot be interrupted, and the lines it shares outlive it.
        std::thread([shared = shared] {
            for (std::string line; std::getline(std::cin, line);) {
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->lines.push_back(line);
            }
        }).detach();
    }

    std::deque<std::string> take() {
        std::lock_guard<std::mutex> lock(shared->mutex);
        return std::exchange(shared->lines, {});
    }
};

AuthorTools::AuthorTools(bool console) {
    if (console) console_ = std::make_unique<Console>();
}

AuthorTools::~AuthorTools() = default;

void AuthorTools::noteEvent(const ScriptEvent& event) {
    const int line = RunningEventLine();
    lastEvents_.push_back((line > 0 ? "ko.xml:" + std::to_string(line) + " " : std::string("(made up) ")) +
                          EventText(event));
    if (lastEvents_.size() > kLastEvents) lastEvents_.pop_front();
}

void AuthorTools::attach() {
    Scene* running = Director::getInstance()->getRunningScene();
    auto* scene = dynamic_cast<CScriptScene*>(running);
    if (scene == nullptr || scene == attachedScene_) return;
    attachedScene_ = scene;
    auto* layer = new AuthorLayer(*this);
    layer->autorelease();
    scene->addChild(layer, kAuthorZ);
    if (const std::optional<ScriptLoadError>& error = LastScriptLoadError()) {
        layer->showLoadError(*error);  // the findings would only say it again
    } else if (!findings_.empty()) {
        layer->showFindings(findings_);
    }
    findings_.clear();
}

void AuthorTools::afterFrame() {
    if (reloadRequested_) {
        reloadRequested_ = false;
        Reload();
    }
    attach();
    if (auto* scene = static_cast<CScriptScene*>(attachedScene_);
        scene != nullptr && scene == Director::getInstance()->getRunningScene()) {
        for (Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<AuthorLayer*>(child)) layer->refresh();
        }
    }
    if (console_) {
        for (const std::string& line : console_->take()) std::cout << RunConsoleLine(line) << std::flush;
    }
}

void AuthorTools::Reload() {
    CScriptLayer* layer = CScriptScene::getScriptLayer();
    if (layer == nullptr) return;
    CDataManager* data = CDataManager::getInstance();
    if (!LastScriptLoadError()) {
        data->saveSlot(CDataManager::kContinueSlot);
        lastGood_ = Place{data->m_arrSceneData[CDataManager::kContinueSlot].scene.name, g_strBookMark,
                          layer->GetVariableList()};
        // A bookmark that names no script (none was set: "None") resumes in the script that runs.
        if (!g_mapScript.contains(lastGood_->scene) && RunningEventOrigin().known)
            lastGood_->scene = RunningEventOrigin().script;
    } else if (lastGood_) {
        // The play that stood nowhere has saved its empty variables into the slot since.
        data->saveValriable(lastGood_->variables, CDataManager::kContinueSlot);
    }

    // The catalogs append what they read: new instances read the changed files alone.
    CItemInfoManager::freeInstance();
    CItemInfoManager::getInstance()->loadXMLFile(lint::kItemCatalog);
    CSceneInfoManager::freeInstance();
    CSceneInfoManager::getInstance()->loadXMLFile(lint::kSceneCatalog);

    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(CScriptScene::kScriptFile);
    const lint::StoryCheck check = lint::CheckStory(
        path, files->getFileData(CScriptScene::kScriptFile, ResourceKind::Script).value_or(""),
        files->getResourceRoots());
    std::cout << "reload: " << path << " (" << check.lines.size() << " findings)\n";
    for (const std::string& line : check.lines) std::cout << line << "\n";
    std::cout << std::flush;
    findings_ = check.lines;

    // As the continue button enters play: the slot's scene, then its variables.
    std::string scene;
    if (lastGood_) {
        scene = lastGood_->scene;
    } else {
        data->loadScene();
        scene = data->m_arrSceneData[CDataManager::kContinueSlot].scene.name;
    }
    SwitchScene<CScriptScene>()->loadScript(scene);
    data->restoreSlot(CDataManager::kContinueSlot, scene);
    if (lastGood_) {
        // Until the scene's own bookmark runs, so that the next reload finds the same place.
        g_strBookMark = lastGood_->bookmark;
        data->saveSlot(CDataManager::kContinueSlot);
    }
}

void AuthorTools::WarnForeignCatalogs() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(CScriptScene::kScriptFile)) return;
    for (const std::string& warning : lint::ForeignCatalogWarnings(
             files->fullPathForFilename(CScriptScene::kScriptFile), files->getResourceRoots()))
        Log(LogLevel::Warning, "%s", warning.c_str());
}

std::string AuthorTools::RunConsoleLine(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) return "";
    if (words[0] == "warp" && words.size() == 2) return Warp(words[1]);
    CScriptLayer* layer = CScriptScene::getScriptLayer();
    if (layer == nullptr) return "not in play\n";
    std::ostringstream out;
    if (words[0] == "vars" && words.size() == 1) {
        for (const auto& [name, value] : g_mapVariable) out << name << " = " << value << "\n";
        for (const auto& [name, value] : g_mapGlobalVariable) out << name << " = " << value << " (global)\n";
        if (g_mapVariable.empty() && g_mapGlobalVariable.empty()) out << "no variables\n";
    } else if (words[0] == "queue" && words.size() == 1) {
        std::size_t index = 0;
        for (const ScriptEvent& event : g_listEventList)
            out << index++ << ": " << EventText(event, 200) << "\n";
        if (index == 0) out << "the queue is empty\n";
    } else if (words[0] == "nodes" && words.size() == 1) {
        for (const auto& [name, tag] : layer->GetNodeNameList()) out << name << "\n";
        if (layer->GetNodeNameList().empty()) out << "no named nodes\n";
    } else if (words[0] == "goto" && words.size() == 2) {
        if (!g_mapScript.contains(words[1])) {
            std::vector<std::string_view> scripts;
            for (const auto& entry : g_mapScript) scripts.push_back(entry.first);
            return "no script named \"" + words[1] + "\"" + Nearest(words[1], scripts) + "\n";
        }
        // Whatever the script waited for is abandoned, as when a script timer fires.
        layer->stopAllActions();
        g_listEventList.clear();
        g_bTouchEvent = false;
        g_bTouchMenu = false;
        layer->LoadScript(words[1]);
        layer->OnEvent();
        out << "goto " << words[1] << "\n";
    } else if (FindScriptCommand(words[0]) == nullptr) {
        std::vector<std::string_view> known = {"vars", "queue", "nodes", "goto", "warp"};
        for (const ScriptCommandInfo& info : ScriptCommandTable()) known.push_back(info.word);
        out << "unknown command word \"" << words[0] << "\"" << Nearest(words[0], known)
            << " (vars, queue, nodes, goto SCRIPT, warp LINE, or a script event)\n";
    } else {
        // Untimed: the command acts at once and leaves the script's own course alone.
        layer->OnEvent(words, false);
        out << "ran: " << EventText(words, 200) << "\n";
    }
    return out.str();
}

std::string AuthorTools::OverlayText() const {
    std::ostringstream out;
    out << "bookmark: " << g_strBookMark << "\n";
    out << "next: "
        << (g_listEventList.empty() ? std::string("(empty queue)") : EventText(g_listEventList.front()))
        << "\n";
    out << "waiting: " << (g_bTouchEvent ? "touch" : g_bTouchMenu ? "choice" : "-") << "\n";
    out << "last events:\n";
    for (const std::string& event : lastEvents_) out << "  " << event << "\n";
    out << "variables:";
    for (const auto* variables : {&g_mapVariable, &g_mapGlobalVariable}) {
        for (const auto& [name, value] : *variables) out << " " << name << "=" << value;
    }
    return out.str();
}

}  // namespace lf::play
