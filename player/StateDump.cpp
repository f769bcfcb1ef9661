// Building the state dump from the running scene and the process-wide script state.
#include "player/StateDump.h"

#include "data/CInventoryManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgressTimer.h"
#include "engine/core/Sprite.h"
#include "framework/CLayerBase.h"
#include "framework/CSceneBase.h"
#include "play/CScriptScene.h"
#include "player/JsonWriter.h"
#include "script/CScriptLayer.h"

namespace lf::play {
namespace {

// The caller has already written the key, so a value must follow in either case. Absent text
// becomes null, which a reader can tell apart from an empty string.
void WriteOptional(JsonWriter& json, const std::optional<std::string>& text) {
    text ? json.value(*text) : json.null();
}

// Writes one flat object without the node's children. The name is passed in because it is the one
// the script layer registered, not something read from the node.
void WriteNode(JsonWriter& json, const std::string& name, const Node& node) {
    const auto* progress = dynamic_cast<const ProgressTimer*>(&node);
    json.beginObject();
    json.key("name").value(name).key("kind").value(NodeKind(node));
    json.key("x").value(node.getPositionX()).key("y").value(node.getPositionY());
    json.key("anchorX").value(node.getAnchorPoint().x).key("anchorY").value(node.getAnchorPoint().y);
    json.key("width").value(node.getContentSize().width).key("height").value(node.getContentSize().height);
    json.key("scaleX").value(node.getScaleX()).key("scaleY").value(node.getScaleY());
    json.key("rotation").value(node.getRotation());
    json.key("opacity").value(static_cast<int>(node.getOpacity()));
    json.key("visible").value(node.isVisible());
    json.key("z").value(node.getZOrder());
    // json.key("image") returns the writer, so the key is down before WriteOptional adds its
    // value. A progress timer holds its picture in an inner sprite, so that sprite is asked; for a
    // node that is neither, the cast gives null and ImageOf turns it into no image.
    WriteOptional(json.key("image"),
                  ImageOf(progress != nullptr ? progress->getSprite() : dynamic_cast<const Sprite*>(&node)));
    WriteOptional(json.key("text"), NodeText(node));
    json.key("percentage");
    // Null for every node that is not a progress timer, so 0 can stand for a timer at its start.
    progress != nullptr ? json.value(progress->getPercentage()) : json.null();
    json.endObject();
}

// std::map iterates in key order, so equal contents give the same text whatever order the
// variables were set in.
void WriteIntMap(JsonWriter& json, const char* key, const std::map<std::string, int32_t>& map) {
    json.key(key).beginObject();
    for (const auto& [name, value] : map) json.key(name).value(static_cast<int64_t>(value));
    json.endObject();
}

// Copies the interpreter's process-wide variables under their own names, so renaming a key here
// changes what readers of the dump must look for. It must be called with the enclosing object open
// and between two keys.
void WriteScript(JsonWriter& json) {
    json.key("script").beginObject();
    json.key("g_bEvent").value(g_bEvent);
    json.key("g_bTouchEvent").value(g_bTouchEvent);
    json.key("g_bTouchMenu").value(g_bTouchMenu);
    json.key("g_bNotDelay").value(g_bNotDelay);
    json.key("g_fScriptTimer").value(g_fScriptTimer);
    json.key("g_strScriptName").value(g_strScriptName);
    json.key("g_strBookMark").value(g_strBookMark);
    // An array of arrays in list order, one inner array of words per event: two waiting events of
    // two words and one word give [["a","b"],["c"]].
    json.key("g_listEventList").beginArray();
    for (const ScriptEvent& event : g_listEventList) {
        json.beginArray();
        for (const std::string& word : event) json.value(word);
        json.endArray();
    }
    json.endArray();
    WriteIntMap(json, "g_mapVariable", g_mapVariable);
    WriteIntMap(json, "g_mapGlobalVariable", g_mapGlobalVariable);
    json.key("g_listButtonCG").beginArray();
    for (const std::string& name : g_listButtonCG) json.value(name);
    json.endArray();
    json.key("g_mapButtonScript").beginObject();
    for (const auto& [button, script] : g_mapButtonScript) json.key(button).value(script);
    json.endObject();
    json.key("g_iLinesCount").value(static_cast<int64_t>(g_iLinesCount));
    json.key("g_iLCount").value(static_cast<int64_t>(g_iLCount));
    json.key("g_strBackGoundMusicFile").value(g_strBackGoundMusicFile);
    json.key("g_bSound").value(g_bSound);
    json.key("g_bEffect").value(g_bEffect);
    json.key("g_bVoicePlay").value(g_bVoicePlay);
    json.endObject();
}

}  // namespace

// The first match wins, so a class derived from another one in this chain has to be tested before
// its base. A node that is both a Menu and a Layer is therefore reported as "menu". Anything
// unmatched, a scene included, falls through to "node".
const char* NodeKind(const Node& node) {
    return dynamic_cast<const ProgressTimer*>(&node) ? "progress"
           : dynamic_cast<const LabelTTF*>(&node)    ? "label"
           : dynamic_cast<const Sprite*>(&node)      ? "sprite"
           : dynamic_cast<const Menu*>(&node)        ? "menu"
           : dynamic_cast<const MenuItem*>(&node)    ? "menu-item"
           : dynamic_cast<const Layer*>(&node)       ? "layer"
                                                     : "node";
}

// A texture's file as the script named it: its path without the resource root it was found in.
std::optional<std::string> ImageOf(const Sprite* sprite) {
    // A missing sprite, a sprite without a texture and a texture with an empty path all count as
    // no image.
    if (sprite == nullptr || sprite->getTexture() == nullptr || sprite->getTexture()->getPath().empty())
        return std::nullopt;
    const std::string& path = sprite->getTexture()->getPath();
    for (const std::string& root : FileUtils::getInstance()->getResourceRoots()) {
        // The added slash makes the match stop at a directory boundary: root "res" turns
        // "res/bg.png" into "bg.png" but leaves "res2/bg.png" alone. An empty root is skipped,
        // since its empty prefix would match every path and end the search before later roots were
        // tried. When roots are nested, the first one listed that matches decides.
        std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
        if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0) return path.substr(prefix.size());
    }
    // A path under none of the roots is given whole.
    return path;
}

std::optional<std::string> NodeText(const Node& node) {
    if (const auto* label = dynamic_cast<const LabelTTF*>(&node)) return label->getString();
    // A row piece draws its text as a picture, so its words come from the dialogue code that made it.
    if (const auto* progress = dynamic_cast<const ProgressTimer*>(&node))
        return CScriptLayer::GetLinePieceText(progress);
    return std::nullopt;
}

// Reads live state without changing the scene. With no running scene, or one that is not a
// CSceneBase, the name is empty and the layer list is an empty array, so those keys are present in
// every dump.
std::string DumpState(int64_t frame) {
    JsonWriter json;
    json.beginObject().key("frame").value(frame);
    auto* scene = dynamic_cast<CSceneBase*>(Director::getInstance()->getRunningScene());
    json.key("scene").value(scene != nullptr ? scene->GetName() : std::string());
    json.key("layers").beginArray();
    if (scene != nullptr) {
        for (const CLayerBase* layer : scene->GetLayerList()) {
            json.beginObject().key("name").value(layer->GetName());
            json.key("visible").value(layer->isVisible()).key("touch").value(layer->isTouchEnabled());
            json.endObject();
        }
    }
    json.endArray();
    // Play is where a play scene runs with its script layer; elsewhere there is no script to show.
    CScriptLayer* scriptLayer =
        dynamic_cast<CScriptScene*>(scene) != nullptr ? CScriptScene::getScriptLayer() : nullptr;
    // Outside play the "script" key is left out altogether, unlike "nodes", which stays as an
    // empty array.
    if (scriptLayer != nullptr) WriteScript(json);
    json.key("nodes").beginArray();
    if (scriptLayer != nullptr) {
        for (const auto& entry : scriptLayer->GetNodeNameList()) {
            // A registered name whose lookup gives no node is skipped rather than written as null.
            if (const Node* node = scriptLayer->GetNode(entry.first)) WriteNode(json, entry.first, *node);
        }
    }
    json.endArray();
    json.key("inventory").beginArray();
    // The inventory is read whatever scene is running, and each item is reduced to its index.
    for (const ItemData& item : CInventoryManager::getInstance()->getItems())
        json.value(static_cast<int64_t>(item.index));
    json.endArray();
    json.endObject();
    return json.take() + "\n";
}

}  // namespace lf::play
