// The dark room: the room, the darkness over it and the beam's path.
#include "minigames/CDarkRoom.h"

#include "Classes/Util/SpotLight/BgLight.h"
#include "Classes/Util/SpotLight/SpotLight.h"
#include "data/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "framework/SetPos.h"
#include "screens/ScreenParts.h"
#include "script/CScriptLayer.h"

namespace {

// Plays a fixed scene: a spotlight wanders over a darkened room, and then the layer closes itself.
// init() builds the room, the dark cover and the light; show() takes over and queues start(),
// whose action sequence ends by calling hide(). That hands control back to the script.
const CMiniGameLayer::Frame kFrame = {"DarkRoom", "bgm_event_tensionUp.ogg", "", "", ""};

constexpr int kBgLightZ = 600;
constexpr int kSpotLightTag = 21;
constexpr lf::Vec2 kSweepStart{800, 500};

// One leg of the sweep: an eased move to `target`.
struct Leg {
    lf::Vec2 target;
    float duration;
    float rate;
};
// 10.4 s of moves and 1.6 s of rest: 12 s in all.
constexpr Leg kSweep[] = {
    {{180, 560}, 1.6f, 1.8f},  {{350, 100}, 1.2f, 1.4f}, {{1050, 120}, 2.5f, 2.8f},
    {{1170, 520}, 2.3f, 2.2f}, {{280, 280}, 2.0f, 2.0f}, {{820, 380}, 0.8f, 0.8f},
};
constexpr float kRest = 1.6f;

}  // namespace

CDarkRoom::CDarkRoom(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CDarkRoom::init() {
    if (!CMiniGameLayer::init()) return false;
    m_pRoom = PictureOrEmpty("bg_machine.jpg");
    SetPos(m_pRoom, 0, 0);
    addChild(m_pRoom, 0);

    m_pBgLight = BgLight::createWithRenderTexture(this, {0, 0, 0, 255});
    if (m_pBgLight == nullptr) return false;
    m_pBgLight->setPosition(0, 0);
    m_pBgLight->setAnchorPoint({0, 0});
    // At 600 the darkness lies above both the room at 0 and the menu at 100.
    addChild(m_pBgLight, kBgLightZ);

    SpotLightDef def;
    def.flag = true;
    def.shadowColor = {0, 0, 0, 160};
    def.radius = 230;
    def.color = {255, 255, 255, 100};
    def.position = {240, 100};
    def.zOrder = 0;
    def.tag = kSpotLightTag;
    m_pSpotLight = m_pBgLight->createSpotLight(def);
    // start() uses the light without a check, so a failed creation has to end init() here.
    if (m_pSpotLight == nullptr) return false;
    m_pSpotLight->setPosition(500, 200);

    m_pMenu = lf::Menu::create();
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 100);
    return true;
}

void CDarkRoom::show() {
    takeOver(true);
    runAction(lf::CallFunc::create([this] { start(); }));
}

void CDarkRoom::start() {
    // A restart drops the sweep in progress together with its closing callback, which would
    // otherwise hide the room partway through the new one.
    m_pSpotLight->stopAllActions();
    m_pSpotLight->setPosition(kSweepStart);
    std::vector<lf::FiniteTimeAction*> steps;
    for (const Leg& leg : kSweep)
        steps.push_back(lf::EaseInOut::create(lf::MoveTo::create(leg.duration, leg.target), leg.rate));
    steps.push_back(lf::DelayTime::create(kRest));
    // Runs as the last step, after the rest, so the room closes 12 s after the sweep began.
    steps.push_back(lf::CallFunc::create([this] { hide(nullptr); }));
    m_pSpotLight->runAction(lf::Sequence::create(steps));
}

void CDarkRoom::hide(lf::Ref* /*sender*/) {
    // The hand-back comes before OnEvent(), so the script runs on only once it is done. With no
    // script layer the room just closes.
    giveBack();
    if (m_pScriptLayer != nullptr) m_pScriptLayer->OnEvent();
}

void CDarkRoom::setTouchEnabled(bool enabled) {
    CMiniGameLayer::setTouchEnabled(enabled);
    // The menu is null until init() has built it; a call before that switches the layer alone.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(enabled);
}
