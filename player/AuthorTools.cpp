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
#include "framework/SceneSwitch.h"
#include "lint/ScriptLint.h"
#include "play/CScriptScene.h"
#include "script/CScriptLayer.h"

namespace lf::play {
namespace {

constexpr int kAuthorZ = 10000;  // above every screen and puzzle
constexpr std::size_t kLastEvents = 6;

int LineOfRunningEvent() {
    const ScriptEventOrigin& origin = RunningEventOrigin();
    if (!origin.known) return 0;
    auto lines = g_mapScriptEventLines.find(origin.script);
    return lines != g_mapScriptEventLines.end() && origin.index < lines->second.size()
               ? lines->second[origin.index]
               : 0;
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
};

}  // namespace

std::string EventText(const ScriptEvent& event, std::size_t limit) {
    std::string out;
    for (const std::string& word : event) out += (out.empty() ? "" : " ") + word;
    if (out.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // whole letters
        out = out.substr(0, cut) + "...";
    }
    return out;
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
    const int line = LineOfRunningEvent();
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
    if (const std::optional<ScriptLoadError>& error = LastScriptLoadError()) layer->showLoadError(*error);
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
    // A play whose story did not load stands nowhere: the slot keeps where the last good one stood.
    if (!LastScriptLoadError()) data->saveSlot(CDataManager::kContinueSlot);

    // The catalogs append what they read: new instances read the changed files alone.
    CItemInfoManager::freeInstance();
    CItemInfoManager::getInstance()->loadXMLFile("ItemInfo.xml");
    CSceneInfoManager::freeInstance();
    CSceneInfoManager::getInstance()->loadXMLFile("SceneInfo.xml");

    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename("ko.xml");
    lint::LintInput input;
    input.fileName = path;
    input.text = files->getFileData("ko.xml", ResourceKind::Script).value_or("");
    input.resourceExists = [files](const std::string& name) { return files->isFileExist(name); };
    for (const SceneInfoData& scene : CSceneInfoManager::getInstance()->getSceneInfoListData())
        input.startScripts.push_back(scene.name);
    const lint::LintResult findings = lint::LintScript(input);
    std::cout << "reload: " << path << " (" << findings.findings.size() << " findings)\n";
    for (const lint::Finding& finding : findings.findings)
        std::cout << lint::FormatFinding(path, finding) << "\n";
    std::cout << std::flush;

    // As the continue button enters play: the slot's scene, then its variables.
    data->loadScene();
    const std::string scene = data->m_arrSceneData[CDataManager::kContinueSlot].scene.name;
    SwitchScene<CScriptScene>()->loadScript(scene);
    data->restoreSlot(CDataManager::kContinueSlot, scene);
}

std::string AuthorTools::RunConsoleLine(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) return "";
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
        if (!g_mapScript.contains(words[1])) return "no script named \"" + words[1] + "\"\n";
        // Whatever the script waited for is abandoned, as when a script timer fires.
        layer->stopAllActions();
        g_listEventList.clear();
        g_bTouchEvent = false;
        g_bTouchMenu = false;
        layer->LoadScript(words[1]);
        layer->OnEvent();
        out << "goto " << words[1] << "\n";
    } else if (FindScriptCommand(words[0]) == nullptr) {
        out << "unknown command word \"" << words[0]
            << "\" (vars, queue, nodes, goto SCRIPT, or a script event)\n";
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
