// Building the tree dump. Class names come from the run-time type (demangled), so every scene and layer
// has its real class without each one having to name itself.
#include "player/TreeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgressTimer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "framework/CLayerBase.h"
#include "framework/CSceneBase.h"
#include "player/JsonWriter.h"
#include "player/StateDump.h"

namespace lf::play {
namespace {

// The content rectangle through every transform up to the window (the scene's fit included), turned so
// that y runs down from the window's top edge, as the input timeline's points do.
Rect WindowBox(const Node& node, float windowHeight) {
    // World y runs up from the bottom, so the box's top edge is its origin plus its height. In a
    // window 720 high, a box at y 100 with height 50 comes out at 720 - 100 - 50 = 570.
    const Rect box = node.nodeToWorldTransform().apply(Rect(Vec2(), node.getContentSize()));
    return Rect(box.origin.x, windowHeight - box.origin.y - box.size.height, box.size.width, box.size.height);
}

// Walks depth first, adding a parent's box before those of its children. `inTouchMenu` says
// whether the nearest menu above accepts touches; a hidden node ends the walk for its whole
// subtree.
void CollectTouchables(const Node& node, float windowHeight, bool inTouchMenu, std::vector<Rect>& out) {
    if (!node.isVisible()) return;
    const auto* menu = dynamic_cast<const Menu*>(&node);
    const auto* item = dynamic_cast<const MenuItem*>(&node);
    const auto* layer = dynamic_cast<const Layer*>(&node);
    // An item counts by its own enabled state and its menu's. The menu itself adds no box even
    // when it is a layer, because a finger there has to hit one of its items.
    if (item != nullptr && inTouchMenu && item->isEnabled()) {
        out.push_back(WindowBox(node, windowHeight));
    } else if (menu == nullptr && layer != nullptr && layer->isTouchEnabled()) {
        out.push_back(WindowBox(node, windowHeight));
    }
    // A menu replaces the inherited answer for everything below it, while other nodes pass it on,
    // so an item wrapped in a plain node still belongs to its menu.
    const bool touchMenu = menu != nullptr ? menu->isTouchEnabled() && menu->isEnabled() : inTouchMenu;
    for (const Node* child : node.getChildren()) CollectTouchables(*child, windowHeight, touchMenu, out);
}

// Writes a node and its descendants into one JsonWriter by recursion. DumpTree opens the outer
// object through json() before calling write() and closes it afterwards, so both work on the same
// text.
class TreeWriter {
public:
    explicit TreeWriter(float windowHeight) : windowHeight_(windowHeight) {}

    // The kind is a parameter because the root is written as "scene", a word NodeKind does not
    // return; children get theirs from NodeKind.
    void write(const Node& node, const char* kind) {
        const auto* layer = dynamic_cast<const Layer*>(&node);
        const auto* menu = dynamic_cast<const Menu*>(&node);
        const auto* item = dynamic_cast<const MenuItem*>(&node);
        const auto* base = dynamic_cast<const CLayerBase*>(&node);
        // Names a layer registers hold for its whole subtree (attached nodes sit one level deeper).
        if (base != nullptr) {
            // This has to come before the node's own name lookup and before the recursion, so that
            // descendants find their names in names_. emplace keeps an existing entry, so a name
            // registered by an outer layer wins over one from a layer inside it.
            for (const auto& entry : base->GetNodeNameList()) {
                if (const Node* named = base->GetNode(entry.first)) names_.emplace(named, entry.first);
            }
        }
        json_.beginObject();
        json_.key("kind").value(kind);
        json_.key("class");
        // Just layers and scenes get a class name; other nodes have null here and are told apart
        // by their kind.
        layer != nullptr || dynamic_cast<const Scene*>(&node) != nullptr ? json_.value(ClassName(node))
                                                                         : json_.null();
        json_.key("name");
        // A name registered for this node by a layer goes before the name the layer gives itself.
        if (auto named = names_.find(&node); named != names_.end()) {
            json_.value(named->second);
        } else if (base != nullptr) {
            json_.value(base->GetName());
        } else {
            json_.null();
        }
        json_.key("tag").value(node.getTag()).key("z").value(node.getZOrder());
        json_.key("visible")
            .value(node.isVisible())
            .key("opacity")
            .value(static_cast<int>(node.getOpacity()));
        writeOptional("image", DumpImage(node));
        writeOptional("text", NodeText(node));
        writeBox(node);
        json_.key("touch");
        // Menus are tested first because a menu that is also a layer needs both flags, the same
        // condition CollectTouchables uses for its items.
        if (menu != nullptr) {
            json_.value(menu->isTouchEnabled() && menu->isEnabled());
        } else if (layer != nullptr) {
            json_.value(layer->isTouchEnabled());
        } else {
            json_.null();
        }
        json_.key("enabled");
        item != nullptr ? json_.value(item->isEnabled()) : json_.null();
        json_.key("children").beginArray();
        // Hidden children are written too, with "visible" false, whereas TouchableBoxes leaves
        // them out.
        for (const Node* child : node.getChildren()) write(*child, NodeKind(*child));
        json_.endArray();
        json_.endObject();
    }

    JsonWriter& json() { return json_; }

private:
    void writeOptional(const char* key, const std::optional<std::string>& text) {
        json_.key(key);
        text ? json_.value(*text) : json_.null();
    }

    // The content rectangle through every transform up to the window (the scene's fit included), turned
    // so that y runs down from the window's top edge, as the input timeline's points do.
    void writeBox(const Node& node) {
        const Rect box = WindowBox(node, windowHeight_);
        json_.key("box").beginArray();
        json_.value(box.origin.x).value(box.origin.y);
        json_.value(box.size.width).value(box.size.height);
        json_.endArray();
    }

    JsonWriter json_;
    float windowHeight_;
    // The keys are plain pointers that own nothing. They hold good because a writer serves a
    // single dump, during which the tree must not change.
    std::map<const Node*, std::string> names_;
};

}  // namespace

// A progress timer and an image item keep their picture in another sprite, so they are asked for
// it first. Any other node that is not a sprite casts to null, which ImageOf answers with none.
std::optional<std::string> DumpImage(const Node& node) {
    if (const auto* progress = dynamic_cast<const ProgressTimer*>(&node))
        return ImageOf(progress->getSprite());
    if (const auto* item = dynamic_cast<const MenuItemImage*>(&node)) return ImageOf(item->getNormalImage());
    return ImageOf(dynamic_cast<const Sprite*>(&node));
}

Rect DumpBox(const Node& node) {
    return WindowBox(node, Director::getInstance()->getWinSize().height);
}

// typeid on a reference gives the object's actual class, not Node. __cxa_demangle allocates its
// result with malloc, hence the std::free deleter; if it fails, the mangled name is used.
std::string ClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Namespaces go; a template's arguments keep theirs.
    const std::size_t scopeEnd = name.rfind("::", name.find('<'));
    return scopeEnd == std::string::npos ? name : name.substr(scopeEnd + 2);
}

// The walk starts outside any menu, and without a running scene the list is empty.
std::vector<Rect> TouchableBoxes() {
    std::vector<Rect> boxes;
    Director* director = Director::getInstance();
    if (const Scene* running = director->getRunningScene())
        CollectTouchables(*running, director->getWinSize().height, false, boxes);
    return boxes;
}

std::string DumpTree(int64_t frame) {
    Director* director = Director::getInstance();
    TreeWriter writer(director->getWinSize().height);
    JsonWriter& json = writer.json();
    json.beginObject().key("frame").value(frame);
    Scene* running = director->getRunningScene();
    auto* scene = dynamic_cast<CSceneBase*>(running);
    json.key("scene").value(scene != nullptr ? scene->GetName() : std::string());
    json.key("root");
    // The root is written for any running scene, even one that is not a CSceneBase and so has an
    // empty "scene" name above.
    if (running != nullptr) {
        writer.write(*running, "scene");
    } else {
        json.null();
    }
    json.endObject();
    return json.take() + "\n";
}

}  // namespace lf::play
