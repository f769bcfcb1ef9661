// Picture commands ("CG", "DCG", "ALLDCG", fades, move, tint), the touch wait "대기" and the script
// control commands of the queue and the timer.
#include <algorithm>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/ProgressTimer.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "script/CScriptLayer.h"
#include "script/ScriptLimits.h"

namespace {

// A choice button's visible image is the menu's child with this tag.
constexpr int kButtonItemTag = 10;

}  // namespace

lf::Node* CScriptLayer::GetScriptTarget(const std::string& name) {
    lf::Node* node = GetNode(name);
    if (node == nullptr) return nullptr;
    if (std::find(g_listButtonCG.begin(), g_listButtonCG.end(), name) != g_listButtonCG.end()) {
        return node->getChildByTag(kButtonItemTag);
    }
    return node;
}

void CScriptLayer::ForgetButton(const std::string& name) {
    auto it = std::find(g_listButtonCG.begin(), g_listButtonCG.end(), name);
    if (it != g_listButtonCG.end()) g_listButtonCG.erase(it);
    g_mapButtonScript.erase(name);
}

void CScriptLayer::EmptyTextureCache() {
    lf::TextureCache::getInstance()->removeAllTextures();
}

float CScriptLayer::OnCG(const ScriptEvent& event, bool) {
    const std::string& file = ScriptArgText(event, 2);
    if (file.empty()) return 0.0f;
    const std::string& name = ScriptArgText(event, 1);
    std::string path = GetResourceFile(file);
    DelNode(name, true);
    ForgetButton(name);
    lf::Sprite* sprite = lf::Sprite::create(path);
    if (sprite == nullptr) return 0.0f;  // the texture cache has logged the file
    sprite->setPosition(ScriptArgFloat(event, 3), ScriptArgFloat(event, 4));
    sprite->setAnchorPoint(lf::Vec2(ScriptArgFloat(event, 5), ScriptArgFloat(event, 6)));
    // Present but invisible, ready for a fade in.
    if (ScriptArgFlag(event, 8, 'n')) sprite->setOpacity(0);
    AddNode(name, sprite, ScriptArgInt(event, 7));
    return 0.0f;
}

float CScriptLayer::OnDCG(const ScriptEvent& event, bool) {
    const std::string& name = ScriptArgText(event, 1);
    DelNode(name, true);
    ForgetButton(name);
    EmptyTextureCache();
    return 0.0f;
}

float CScriptLayer::OnALLDCG(const ScriptEvent&, bool) {
    DelAllNode();
    g_listButtonCG.clear();
    g_mapButtonScript.clear();
    EmptyTextureCache();
    return 0.0f;
}

float CScriptLayer::OnFade(const ScriptEvent& event, bool timed, std::uint8_t opacity) {
    float seconds = ScriptArgSeconds(event, 2, timed);
    if (lf::Node* target = GetScriptTarget(ScriptArgText(event, 1))) {
        target->runAction(lf::FadeTo::create(seconds, opacity));
    }
    return seconds;
}

float CScriptLayer::OnFadeIn(const ScriptEvent& event, bool timed) {
    return OnFade(event, timed, 255);
}

float CScriptLayer::OnFadeOut(const ScriptEvent& event, bool timed) {
    return OnFade(event, timed, 0);
}

float CScriptLayer::OnMove(const ScriptEvent& event, bool timed) {
    float seconds = ScriptArgSeconds(event, 4, timed);
    if (lf::Node* target = GetScriptTarget(ScriptArgText(event, 1))) {
        lf::Vec2 to(ScriptArgFloat(event, 2), ScriptArgFloat(event, 3));
        target->runAction(lf::MoveTo::create(seconds, to));
    }
    return seconds;
}

float CScriptLayer::OnTint(const ScriptEvent& event, bool timed) {
    float seconds = ScriptArgSeconds(event, 5, timed);
    if (lf::Node* target = GetScriptTarget(ScriptArgText(event, 1))) {
        target->runAction(lf::TintTo::create(seconds, ScriptArgLow8(event, 2), ScriptArgLow8(event, 3),
                                             ScriptArgLow8(event, 4)));
    }
    return seconds;
}

float CScriptLayer::OnWait(const ScriptEvent&, bool timed) {
    // Through an action, so the flag is set on the next action update, after this frame's driver.
    runAction(lf::CallFunc::create([this] { OnLayerTouchEventTrue(); }));
    if (!timed || g_iLCount <= 0) return kWaitForResume;

    char lineName[32];
    std::snprintf(lineName, sizeof lineName, "Line_%d", g_iLCount - 1);
    auto* line = dynamic_cast<lf::ProgressTimer*>(GetNode(lineName));
    lf::Node* cursor = GetNode("#00#");
    if (line == nullptr || cursor == nullptr || line->getOpacity() == 0 || line->getPercentage() == 0.0f) {
        return kWaitForResume;
    }
    // Just after the end of the typed text.
    lf::Vec2 at = line->getPosition();
    float width = line->getContentSize().width;
    float anchorX = line->getAnchorPoint().x;
    if (anchorX == 0.0f) {
        at.x += width;
    } else if (anchorX == 0.5f) {
        at.x += width / 2;
    }
    cursor->setPosition(at);
    OnCallCursor();
    return kWaitForResume;
}

float CScriptLayer::OnDelay(const ScriptEvent& event, bool timed) {
    return ScriptArgSeconds(event, 1, timed);
}

float CScriptLayer::OnCallScript(const ScriptEvent& event, bool) {
    LoadScript(ScriptArgText(event, 1));
    return 0.0f;
}

float CScriptLayer::OnScriptTimer(const ScriptEvent& event, bool timed) {
    g_strScriptName = ScriptArgText(event, 1);
    g_fScriptTimer = ScriptArgSeconds(event, 2, timed);
    return 0.0f;
}

float CScriptLayer::OnScriptTimerOff(const ScriptEvent&, bool) {
    g_fScriptTimer = -1.0f;
    g_strScriptName.clear();
    return 0.0f;
}

float CScriptLayer::OnScriptClean(const ScriptEvent& event, bool) {
    // This event's own entry goes too; the driver knows not to remove it again.
    g_listEventList.clear();
    LoadScript(ScriptArgText(event, 1));
    return 0.0f;
}

float CScriptLayer::OnBookMark(const ScriptEvent& event, bool) {
    const std::string& bookmark = ScriptArgText(event, 1);
    // A slot stores the bookmark's scene: one its file cannot hold would make every slot unreadable.
    if (bookmark.size() >= kBookmarkLimit) {
        lf::Log(
            lf::LogLevel::Warning,
            "ko.xml:%d: bookmark %s of %zu bytes not stored: a save holds bookmarks shorter than %u bytes",
            RunningEventLine(), lf::Quote(bookmark).c_str(), bookmark.size(), kBookmarkLimit);
        return 0.0f;
    }
    g_strBookMark = bookmark;
    return 0.0f;
}

float CScriptLayer::OnContinuousRun(const ScriptEvent& event, bool) {
    g_bNotDelay = ScriptArgFlag(event, 1, 'y');
    return 0.0f;
}

float CScriptLayer::OnVibration(const ScriptEvent&, bool) {
    return 0.0f;  // scripts vibrate through the play scene's callbacks
}
