// Choice buttons and areas, the choice wait, the touch feedback images under the finger and the cursor
// that blinks during a touch wait; also the script layer's touch handlers, which end touch waits and
// fire the button the finger was pressed and lifted on.
#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "script/CScriptLayer.h"

namespace {

constexpr int kButtonItemTag = 10;
constexpr int kTouchImageZ = 1000;
constexpr int kCursorZ = 21;
const char* const kNormalTouch = "#NormalTouch#";
const char* const kSelectTouch = "#SelectTouch#";
const char* const kCursor = "#00#";

void SetOpacityIf(lf::Node* node, std::uint8_t opacity) {
    if (node) node->setOpacity(opacity);
}

// A feedback image follows the finger: at the point, full size, at the given opacity. A puff still
// running from the last release is cut short so that it cannot fade the new touch out.
void PlaceFeedback(lf::Node* node, const lf::Vec2& point, std::uint8_t opacity) {
    if (!node) return;
    node->stopAllActions();
    node->setPosition(point);
    node->setScale(1.0f);
    node->setOpacity(opacity);
}

// The release puff of a feedback image that is showing.
void PuffIfShown(lf::Node* node) {
    if (node && node->getOpacity() == 255) {
        node->runAction(lf::Spawn::create(lf::FadeTo::create(0.1f, 0), lf::ScaleTo::create(0.1f, 1.5f)));
    }
}

lf::Menu* GetButtonMenu(CScriptLayer& layer, const std::string& name) {
    return dynamic_cast<lf::Menu*>(layer.GetNode(name));
}

lf::MenuItem* ItemOf(lf::Menu* menu) {
    return menu ? dynamic_cast<lf::MenuItem*>(menu->getChildByTag(kButtonItemTag)) : nullptr;
}

lf::MenuItem* GetButtonItem(CScriptLayer& layer, const std::string& name) {
    return ItemOf(GetButtonMenu(layer, name));
}

// The item's content rectangle placed by its position, anchor and scale, moved by the layer's position;
// the edge counts as inside.
bool ButtonContains(const CScriptLayer& layer, lf::MenuItem* item, const lf::Vec2& point) {
    const lf::Vec2& p = item->getPosition();
    const lf::Vec2& a = item->getAnchorPoint();
    const float w = item->getScaleX() * item->getContentSize().width;
    const float h = item->getScaleY() * item->getContentSize().height;
    const lf::Vec2& l = layer.getPosition();
    return lf::Rect(p.x - w * a.x + l.x, p.y - h * a.y + l.y, w, h).containsPoint(point);
}

// Registers a built button item: its menu takes no touches until "선택지" enables it.
void AddButton(CScriptLayer& layer, const std::string& name, lf::MenuItem* item, const ScriptEvent& event) {
    item->setPosition(ScriptArgFloat(event, 2), ScriptArgFloat(event, 3));
    item->setAnchorPoint(lf::Vec2(ScriptArgFloat(event, 4), ScriptArgFloat(event, 5)));
    lf::Menu* menu = lf::Menu::create();
    menu->setEnabled(false);
    menu->setPosition(0, 0);
    menu->setAnchorPoint(lf::Vec2(0, 0));
    menu->addChild(item, 0, kButtonItemTag);
    layer.AddNode(name, menu, ScriptArgInt(event, 6));
    g_listButtonCG.push_back(name);
    // The first script bound to a name stays bound until a picture command forgets the name.
    g_mapButtonScript.emplace(name, ScriptArgText(event, 9));
}

// Removes the named node and the name's first entry in the button list (its script stays bound).
void RemoveButtonNode(CScriptLayer& layer, const std::string& name) {
    layer.DelNode(name, true);
    if (auto it = std::find(g_listButtonCG.begin(), g_listButtonCG.end(), name); it != g_listButtonCG.end()) {
        g_listButtonCG.erase(it);
    }
}

// A sprite for a feedback image or the cursor, hidden until used; null (and no node) when the picture
// cannot be loaded.
lf::Sprite* ReplaceHiddenImage(CScriptLayer& layer, const char* nodeName, const ScriptEvent& event, int z) {
    layer.DelNode(nodeName, true);
    const std::string& file = ScriptArgText(event, 1);
    if (file.empty()) return nullptr;
    lf::Sprite* sprite = lf::Sprite::create(layer.GetResourceFile(file));
    if (!sprite) return nullptr;
    sprite->setOpacity(0);
    layer.AddNode(nodeName, sprite, z);
    return sprite;
}

void EndTouch(CScriptLayer& layer, const lf::Vec2& point, bool stopsVoice) {
    lf::Node* normalTouch = layer.GetNode(kNormalTouch);
    lf::Node* selectTouch = layer.GetNode(kSelectTouch);
    if (normalTouch) {
        normalTouch->setPosition(point);
        PuffIfShown(normalTouch);
    }
    if (selectTouch) selectTouch->setPosition(point);
    // A touch wait ends at the first release wherever it is; a choice wait is not looked at then.
    if (g_bTouchEvent) {
        g_bTouchEvent = false;
        g_bEvent = true;
        if (stopsVoice) layer.StopVoiceLine();
        return;
    }
    if (!g_bTouchMenu) return;
    PuffIfShown(selectTouch);
    if (g_strSaveTouchName.empty()) return;
    auto bound = g_mapButtonScript.find(g_strSaveTouchName);
    if (bound == g_mapButtonScript.end()) return;
    const std::string script = bound->second;
    for (const std::string& name : g_listButtonCG) {
        if (lf::MenuItem* item = GetButtonItem(layer, name)) item->unselected();
    }
    g_strTouchName.clear();
    g_strSaveTouchName.clear();
    g_bTouchMenu = false;
    layer.LoadScript(script);
    if (stopsVoice) layer.StopVoiceLine();
    layer.OnEvent();
}

}  // namespace

float CScriptLayer::OnChoiceButton(const ScriptEvent& event, bool /*timed*/) {
    const std::string& name = ScriptArgText(event, 1);
    const std::string normal = GetResourceFile(ScriptArgText(event, 7));
    const std::string selected = GetResourceFile(ScriptArgText(event, 8));
    RemoveButtonNode(*this, name);
    if (normal.empty() || selected.empty()) return 0;
    lf::MenuItemImage* item =
        lf::MenuItemImage::create(normal, selected, [this](lf::Ref* s) { OnTouchButton(s); });
    // A button whose pictures cannot be loaded is left out; the script goes on without it.
    if (!item || !item->getNormalImage() || !item->getSelectedImage()) return 0;
    // An invisible button still answers touches with the size of its picture.
    if (ScriptArgFlag(event, 10, 'n')) item->setOpacity(0);
    AddButton(*this, name, item, event);
    return 0;
}

float CScriptLayer::OnChoiceArea(const ScriptEvent& event, bool /*timed*/) {
    const std::string& name = ScriptArgText(event, 1);
    RemoveButtonNode(*this, name);
    lf::MenuItem* item = lf::MenuItem::create([this](lf::Ref* s) { OnTouchButton(s); });
    item->setContentSize(lf::Size(ScriptArgFloat(event, 7), ScriptArgFloat(event, 8)));
    AddButton(*this, name, item, event);
    return 0;
}

float CScriptLayer::OnChoices(const ScriptEvent& event, bool /*timed*/) {
    const bool enable = ScriptArgFlag(event, 1, 'y');
    for (const std::string& name : g_listButtonCG) {
        if (lf::Menu* menu = GetButtonMenu(*this, name)) menu->setEnabled(enable);
    }
    return 0;
}

float CScriptLayer::OnChoiceWait(const ScriptEvent& /*event*/, bool /*timed*/) {
    g_bTouchMenu = true;
    return kWaitForResume;
}

float CScriptLayer::OnCursor(const ScriptEvent& event, bool /*timed*/) {
    if (lf::Sprite* cursor = ReplaceHiddenImage(*this, kCursor, event, kCursorZ))
        cursor->setAnchorPoint(lf::Vec2(0.2f, 0.5f));
    return 0;
}

float CScriptLayer::OnTouchImage(const ScriptEvent& event, bool /*timed*/) {
    ReplaceHiddenImage(*this, kNormalTouch, event, kTouchImageZ);
    return 0;
}

float CScriptLayer::OnButtonTouchImage(const ScriptEvent& event, bool /*timed*/) {
    ReplaceHiddenImage(*this, kSelectTouch, event, kTouchImageZ);
    return 0;
}

float CScriptLayer::OnTouchImageDelete(const ScriptEvent& /*event*/, bool /*timed*/) {
    DelNode(kNormalTouch, true);
    return 0;
}

float CScriptLayer::OnButtonTouchImageDelete(const ScriptEvent& /*event*/, bool /*timed*/) {
    DelNode(kSelectTouch, true);
    return 0;
}

void CScriptLayer::OnTouchesBegan(const lf::Vec2& point) {
    g_strTouchName.clear();
    g_strSaveTouchName.clear();
    lf::Node* normalTouch = GetNode(kNormalTouch);
    lf::Node* selectTouch = GetNode(kSelectTouch);
    PlaceFeedback(normalTouch, point, 255);
    PlaceFeedback(selectTouch, point, 0);
    if (!g_bTouchMenu) return;
    // Every button is tested, so of overlapping buttons the one created last is pressed.
    for (const std::string& name : g_listButtonCG) {
        lf::MenuItem* item = GetButtonItem(*this, name);
        if (!item) continue;
        item->unselected();
        if (!ButtonContains(*this, item, point)) continue;
        if (selectTouch) {
            SetOpacityIf(normalTouch, 0);
            selectTouch->setOpacity(255);
        }
        g_strTouchName = name;
        g_strSaveTouchName = name;
        item->selected();
    }
}

void CScriptLayer::OnTouchesMoved(const lf::Vec2& point) {
    lf::Node* normalTouch = GetNode(kNormalTouch);
    lf::Node* selectTouch = GetNode(kSelectTouch);
    PlaceFeedback(normalTouch, point, 255);
    PlaceFeedback(selectTouch, point, 0);
    if (!g_bTouchMenu) return;
    bool onAnyButton = false;
    for (const std::string& name : g_listButtonCG) {
        lf::MenuItem* item = GetButtonItem(*this, name);
        if (!item) continue;
        item->unselected();
        if (!ButtonContains(*this, item, point)) continue;
        onAnyButton = true;
        // Only the button the touch began on can fire; sliding onto another one disarms the release.
        const bool pressed = name == g_strTouchName;
        SetOpacityIf(normalTouch, pressed ? 0 : 255);
        SetOpacityIf(selectTouch, pressed ? 255 : 0);
        if (pressed) {
            item->selected();
            g_strSaveTouchName = g_strTouchName;
        } else {
            g_strSaveTouchName.clear();
        }
    }
    if (!onAnyButton) g_strSaveTouchName.clear();
}

void CScriptLayer::OnTouchesEnded(const lf::Vec2& point) {
    EndTouch(*this, point, true);
}

// A cancelled touch (the system took the finger) resolves the waits like a release but lets the voice
// line go on.
void CScriptLayer::OnTouchesCancelled(const lf::Vec2& point) {
    EndTouch(*this, point, false);
}

void CScriptLayer::OnTouchButton(lf::Ref* sender) {
    for (const std::string& name : g_listButtonCG) {
        lf::Menu* menu = GetButtonMenu(*this, name);
        if (!menu) continue;
        menu->setEnabled(false);
        lf::MenuItem* item = ItemOf(menu);
        if (!item || item != sender) continue;
        item->unselected();
        if (auto bound = g_mapButtonScript.find(name); bound != g_mapButtonScript.end()) {
            LoadScript(bound->second);
            runAction(lf::CallFunc::create([this] { OnEvent(); }));
        }
    }
}

void CScriptLayer::OnCallCursor() {
    lf::Node* cursor = GetNode(kCursor);
    if (!cursor) return;
    // Half a second shown, half a second hidden, until the next event stops it.
    cursor->runAction(lf::Sequence::create(lf::FadeTo::create(0.25f, 255), lf::DelayTime::create(0.25f),
                                           lf::FadeTo::create(0.25f, 0), lf::DelayTime::create(0.25f),
                                           lf::CallFunc::create([this] { OnCallCursor(); })));
}
