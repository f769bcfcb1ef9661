// The title screen and main menu.
#include "app/CMainMenuLayer.h"

#include <cstdlib>
#include <ctime>

#include "app/CMainMenuScene.h"
#include "app/DeviceConfig.h"
#include "data/CConfigurationManager.h"
#include "data/CDataManager.h"
#include "data/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/WallClock.h"
#include "framework/CScreenStack.h"
#include "framework/SceneSwitch.h"
#include "framework/SetPos.h"
#include "play/CScriptScene.h"
#include "screens/CCommentDialogLayer.h"
#include "screens/CDialogLayer.h"
#include "screens/CDialogLayer2.h"
#include "screens/COptionLayer.h"
#include "screens/CSaveLoadLayer.h"
#include "screens/ScreenParts.h"

namespace {

// Runs the title screen and the main menu as a chain of timed actions: background and flickering
// scratches, the touch message, then after a touch the slide to the second background, the titles
// and the buttons. Buttons open the script scene, a screen, or a question whose answer calls back
// into this layer. Requests to the host leave as status codes through DeviceConfig, and OnUpdate
// polls for its replies. Dialogs, screens and the menu are made on first use and kept. init starts
// the chain and may leave touch off until the host answers.
constexpr const char* kMainSound = "fxs_mainMenu_touchedMainMenu.wav";
constexpr const char* kSubSound = "fxs_mainMenu_touchedSubMenu.wav";
constexpr const char* kFnSound = "fxs_inven_touchedFnBtn.wav";

// Host status codes posted here.
enum HostCode : int {
    kKakao = 101,
    kNotification = 1101,
    kHomePage = 1102,
    // This code and the next also come back from the host: OnUpdate takes either as the answer
    // that turns touch on again.
    kCommentPage = 1103,
    kCommentWriting = 1104,
    kShowAd = 1111,
    kHideAd = 1112,
    kRemoveAd = 1113,
    kStartAd = 1114,
    kClosing = 1200,
};

// The four scratches: picture and base position.
struct Scratch {
    const char* file;
    lf::Vec2 base;
};
// The index doubles as the sprite's tag and as the index into m_arrScratchBase. The loop in init
// counts to four, so a change in length must be made there too.
const Scratch kScratches[] = {{"Title_last_scratch1_1.png", {280, 500}},
                              {"Title_last_scratch2_1.png", {900, 600}},
                              {"Title_last_scratch1_1.png", {600, 200}},
                              {"Title_last_scratch2_1.png", {800, 150}}};

// Day of the year (0 to 365) in local time.
int DayOfYear(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_yday;
}

lf::Sprite* Transparent(lf::Sprite* sprite) {
    // Null passes through, so callers can test for a missing picture afterwards. The others start
    // invisible and wait for a FadeIn.
    if (sprite != nullptr) sprite->setOpacity(0);
    return sprite;
}

// x measured like SetPos (the left edge of a centre-anchored node), for a move.
float LeftEdgeX(lf::Node* node, float x) {
    // A move sets the centre, so half the scaled width is added: a button 200 wide at scale 1 with
    // its left edge at 1006 needs x = 1106.
    return x + node->getContentSize().width * node->getScaleX() / 2;
}

}  // namespace

CMainMenuLayer::CMainMenuLayer(CMainMenuScene* scene) : CLayerBase("MainMenu"), m_pScene(scene) {}

bool CMainMenuLayer::init() {
    lf::Log("Layer init()");
    if (!CLayerBase::init()) return false;
    // Touches are ignored until showTouchMessage sets this.
    m_bWaitTouch = false;
    m_pSound = CSoundManager::getInstance();

    for (lf::Sprite** background : {&m_pBackground1, &m_pBackground2}) {
        const bool first = background == &m_pBackground1;
        *background =
            Transparent(lf::Sprite::create(first ? "main_background1.jpg" : "main_background2.jpg"));
        if (*background == nullptr) continue;
        (*background)->setAnchorPoint({0, 0});
        (*background)->setPosition(0, 0);
        // The second picture lies above the first, so fading it in covers the first without fading
        // that one out.
        addChild(*background, first ? -2 : -1);
    }
    setKeypadEnabled(true);

    m_pSound->playBGM("bgm_titleView.ogg", true);
    lf::Log("CMainMenuLayer init() After Play BGM");
    // A player who switched the music off hears no title music, in this process or the next.
    if (m_pSound->isEnableBGM()) {
        m_pSound->playOnBGM();
    } else {
        m_pSound->playOffBGM();
    }

    for (int i = 0; i < 4; ++i) {
        m_arrScratchBase[i] = kScratches[i].base;
        m_arrScratch[i] = Transparent(lf::Sprite::create(kScratches[i].file));
        if (m_arrScratch[i] == nullptr) continue;
        m_arrScratch[i]->setPosition(kScratches[i].base);
        m_arrScratch[i]->setTag(i);
        addChild(m_arrScratch[i], 3);
    }

    m_pTitle = Transparent(lf::Sprite::create("img_mmenu_title.png"));
    if (m_pTitle != nullptr) {
        SetPos(m_pTitle, 0, 0);
        addChild(m_pTitle, 5);
    }
    m_pSubTitle = Transparent(lf::Sprite::create("img_mmenu_titles.png"));
    if (m_pSubTitle != nullptr) {
        SetPos(m_pSubTitle, 368, 177);
        addChild(m_pSubTitle, 5);
    }

    // Only queues actions; the first scratch moves a second later, after init has seeded the
    // random numbers and settled the touch state.
    actionStartTouch();
    lf::seedGameRandom();
    checkDaily();
    return true;
}

// --- Title.

void CMainMenuLayer::actionStartTouch() {
    using namespace lf;
    if (m_pBackground1 != nullptr) m_pBackground1->runAction(FadeIn::create(0.5f));
    for (Sprite* scratch : m_arrScratch) {
        if (scratch == nullptr) continue;
        scratch->runAction(Sequence::create(DelayTime::create(1.0f),
                                            CallFuncN::create([this](Node* node) { actionScratch(node); })));
    }
    // Times count from init: the background is in at 0.5 s, the scratches start at 1.0 s and the
    // message comes at 2.8 s. This action runs on the layer itself, so it does not depend on a
    // picture having loaded.
    runAction(Sequence::create(DelayTime::create(2.8f), CallFunc::create([this] { showTouchMessage(); })));
}

// One flicker: jump near the base position, fade in, fade out, then call itself again through the
// last action. The loop has no end of its own; OnTouchesBegan breaks it with stopAllActions.
void CMainMenuLayer::actionScratch(lf::Node* sprite) {
    using namespace lf;
    const long a = lrand48() % 20;
    const long b = lrand48() % 20;
    const Vec2& base = m_arrScratchBase[sprite->getTag()];
    // Odd numbers shift one way and even ones the other, from -18 to 19. With base (280, 500), a =
    // 7 and b = 12 give (287, 488). Starting from the stored base each time keeps the shifts from
    // adding up.
    sprite->setPosition(base.x + static_cast<float>(a % 2 == 1 ? a : -a),
                        base.y + static_cast<float>(b % 2 == 1 ? b : -b));
    // 100 to 300 milliseconds, turned into seconds.
    const float fadeIn = static_cast<float>(lrand48() % 201 + 100) / 1000.0f;
    sprite->runAction(Sequence::create(FadeIn::create(fadeIn), FadeOut::create(0.1f),
                                       CallFuncN::create([this](Node* node) { actionScratch(node); })));
}

void CMainMenuLayer::showTouchMessage() {
    using namespace lf;
    if (m_pTouchMessage == nullptr) {
        m_pTouchMessage = Sprite::create("Title_presskey.png");
        if (m_pTouchMessage != nullptr) {
            m_pTouchMessage->setPosition(640, 120);
            addChild(m_pTouchMessage, 10);
        }
    }
    if (m_pTouchMessage != nullptr) {
        FiniteTimeAction* fade = FadeOut::create(1.0f);
        m_pTouchMessage->runAction(RepeatForever::create(Sequence::create(fade, fade->reverse())));
    }
    // Set even when the message picture is missing, so a touch can still open the menu.
    m_bWaitTouch = true;
}

void CMainMenuLayer::OnTouchesBegan(const lf::Vec2& /*point*/) {
    if (!m_bWaitTouch) return;
    // Cleared at once, so a second touch cannot start the slide to the menu again.
    m_bWaitTouch = false;
    if (m_pTouchMessage != nullptr) {
        m_pTouchMessage->stopAllActions();
        m_pTouchMessage->setVisible(false);
    }
    for (lf::Sprite* scratch : m_arrScratch) {
        if (scratch == nullptr) continue;
        // Without this the flicker would renew itself behind the menu. The opacity is then set to
        // 0 because the stop may catch a scratch half faded in.
        scratch->stopAllActions();
        scratch->setOpacity(0);
    }
    actionBackground();
}

void CMainMenuLayer::actionBackground() {
    using namespace lf;
    // Both pictures slide by the same distance in the same time, so they stay aligned during the
    // cross-fade. The one-second delay below matches these durations and should change with them.
    if (m_pBackground1 != nullptr) m_pBackground1->runAction(MoveTo::create(1.0f, {-400, 0}));
    if (m_pBackground2 != nullptr)
        m_pBackground2->runAction(Spawn::create(MoveTo::create(1.0f, {-400, 0}), FadeIn::create(1.0f)));
    // Not tied to a picture, so the menu comes even when a background is missing.
    runAction(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { afterActionBackground(); })));
}

void CMainMenuLayer::afterActionBackground() {
    using namespace lf;
    for (Sprite* title : {m_pTitle, m_pSubTitle}) {
        if (title != nullptr)
            title->runAction(Sequence::create(DelayTime::create(0.4f), FadeIn::create(0.3f)));
    }
    // Must come first: it creates the small buttons that showSubButtons then moves without a null
    // check.
    showMenuButtons();
    showSubButtons();
}

lf::MenuItemImage* CMainMenuLayer::AddMenuButton(const std::string& normal, const std::string& selected,
                                                 const char* sound, void (CMainMenuLayer::*action)()) {
    // The callback keeps the bare sound pointer for as long as the button lives, so pass a string
    // that lasts, such as the constants above. m_pMenu must exist before this is called.
    lf::MenuItemImage* item = lf::MenuItemImage::create(normal, selected, [this, sound, action](lf::Ref*) {
        // The continue button plays its sound itself, after stopping the effects.
        if (action != &CMainMenuLayer::onClickContinue) m_pSound->playEffectSound(sound, false);
        (this->*action)();
    });
    item->setOpacity(0);
    m_pMenu->addChild(item);
    return item;
}

void CMainMenuLayer::showMenuButtons() {
    using namespace lf;
    // Buttons are built once; the visibility and the actions below the block run on each call.
    if (m_pMenu == nullptr) {
        m_pMenu = Menu::create();
        m_pMenu->setPosition(0, 0);
        addChild(m_pMenu, 10);
        // The menu may be built while checkDaily has touch switched off, so it takes over the
        // layer's current state.
        m_pMenu->setTouchEnabled(isTouchEnabled());
        struct Button {
            const char *normal, *selected;
            void (CMainMenuLayer::*action)();
            // Points at the member to fill, so the loops below can store each new button in its
            // own field.
            MenuItemImage** item;
        };
        const Button mains[] = {
            {"Main_button_relay_out.png", "Main_button_relay_in.png", &CMainMenuLayer::onClickContinue,
             &m_pContinue},
            {"Main_button_new_out.png", "Main_button_new_in.png", &CMainMenuLayer::onClickNewGame,
             &m_pNewGame},
            {"Main_button_load_out.png", "Main_button_load_in.png", &CMainMenuLayer::onClickLoad, &m_pLoad},
            {"Main_button_setup_out.png", "Main_button_setup_in.png", &CMainMenuLayer::onClickConfiguration,
             &m_pSetup},
        };
        const float mainY[] = {163, 257, 351, 445};
        for (int i = 0; i < 4; ++i) {
            *mains[i].item = AddMenuButton(mains[i].normal, mains[i].selected, kMainSound, mains[i].action);
            // x = 1280 is the right edge of the 1280-wide layout, so the buttons wait just outside
            // and slide in.
            SetPos(*mains[i].item, 1280, mainY[i]);
        }
        const Button subs[] = {
            {"Menu_sub2on.png", "Menu_sub2off.png", &CMainMenuLayer::onClickKakao, &m_pKakao},
            {"Menu_sub5on.png", "Menu_sub5off.png", &CMainMenuLayer::onClickWebView, &m_pWebView},
            {"Menu_sub9on.png", "Menu_sub9off.png", &CMainMenuLayer::onClickCommentDirect, &m_pCommentDirect},
        };
        const float subX[] = {1043, 1131, 1219};
        for (int i = 0; i < 3; ++i) {
            *subs[i].item = AddMenuButton(subs[i].normal, subs[i].selected, kSubSound, subs[i].action);
            (*subs[i].item)->setPosition(subX[i], -100);
        }
        m_pTitleTag = Transparent(Sprite::create("img_title_tag.png"));
        if (m_pTitleTag != nullptr) {
            m_pTitleTag->setAnchorPoint({0, 0});
            SetPos(m_pTitleTag, 1280, 50);
            addChild(m_pTitleTag, 5);
        }
    }
    // Hidden rather than left out, so m_pContinue is never null for the moves below.
    m_pContinue->setVisible(isPlayed());

    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] {
                                   showAdd();
                                   startAdd();
                               })));
    for (MenuItemImage* item : {m_pContinue, m_pNewGame, m_pLoad, m_pSetup}) {
        // Only x changes. The move waits 0.5 s and takes 0.5 s, so the button arrives just as its
        // one-second fade ends.
        const Vec2 target(LeftEdgeX(item, 1006), item->getPositionY());
        item->runAction(Spawn::create(
            FadeIn::create(1.0f), Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, target))));
    }
    if (m_pTitleTag != nullptr) {
        // The tag is anchored at its left edge, so it needs no LeftEdgeX. It arrives at 1.3 s,
        // after the main buttons.
        const Vec2 target(960, m_pTitleTag->getPositionY());
        m_pTitleTag->runAction(Spawn::create(
            FadeIn::create(1.0f), Sequence::create(DelayTime::create(0.8f), MoveTo::create(0.5f, target))));
    }
}

void CMainMenuLayer::showSubButtons() {
    using namespace lf;
    for (MenuItemImage* item : {m_pKakao, m_pWebView, m_pCommentDirect}) {
        // The small buttons rise from y = -100, below the screen, to 80, and arrive at 1.3 s.
        const Vec2 target(item->getPositionX(), 80);
        item->runAction(Spawn::create(
            FadeIn::create(1.0f), Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.3f, target))));
    }
}

bool CMainMenuLayer::isPlayed() {
    CDataManager* data = CDataManager::getInstance();
    // Reloads the slots on each call. onClickContinue relies on this when it reads the scene name
    // from the continue slot right after asking.
    data->loadScene();
    return data->m_arrSceneData[CDataManager::kContinueSlot].saved;
}

void CMainMenuLayer::setTouchEnabled(bool enabled) {
    CLayerBase::setTouchEnabled(enabled);
    // checkDaily calls this from init, before the menu exists, hence the null check. Either value
    // of enabled also posts the code that hides the advertisement.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(enabled);
    hideAdd();
}

// --- Menu actions.

void CMainMenuLayer::onClickContinue() {
    // Checked before anything is stopped or switched off, so a refused save leaves the menu as it
    // was. With no save at all the test is skipped and the new-game question follows further down.
    if (isPlayed() && !CSaveLoadLayer::CanResume(CScriptScene::outsidePlay(), CDataManager::kContinueSlot)) {
        // The menu stays, its music playing; the notice says why.
        m_pSound->playEffectSound(kMainSound, false);
        if (m_pNotice == nullptr) m_pNotice = AddDialog<CDialogLayer2>(this, 602);
        m_pNotice->show(CSaveLoadLayer::kSceneGoneMessage, nullptr);
        return;
    }
    hideAdd();
    m_pSound->stopEffectSound();
    if (m_pSound->isEnableBGM()) m_pSound->stopBGM();
    m_pSound->playEffectSound(kMainSound, false);
    setTouchEnabled(false);
    if (!isPlayed()) {
        onClickNewGame();
        return;
    }
    // A copy, because the same name is needed for loadScript and again for restoreSlot once the
    // scene has been switched. After the switch only this local and the data manager are used, not
    // the layer's members.
    const std::string name =
        CDataManager::getInstance()->m_arrSceneData[CDataManager::kContinueSlot].scene.name;
    SwitchScene<CScriptScene>()->loadScript(name);
    CDataManager::getInstance()->restoreSlot(CDataManager::kContinueSlot, name);
}

void CMainMenuLayer::onClickNewGame() {
    // Its sound is played by the button (the continue button's fallback plays its own).
    Ask("새로 시작 하시겠습니까?", DialogSelector(&CMainMenuLayer::startNewGame), "아니요", 600);
}

void CMainMenuLayer::startNewGame(lf::Ref* /*dialog*/) {
    hideAdd();
    m_pSound->stopBGM();
    setTouchEnabled(false);
    SwitchScene<CScriptScene>()->loadScript("Game_First");
}

void CMainMenuLayer::onClickLoad() {
    if (m_pSaveLoad == nullptr) {
        m_pSaveLoad = new CSaveLoadLayer(this, CScriptScene::outsidePlay());
        // Gives the creation reference to the pool. As a child of this layer the screen lives on,
        // so m_pSaveLoad can be shown again without building it anew.
        m_pSaveLoad->autorelease();
        m_pSaveLoad->SetRate(GetRateX(), GetRateY());
        m_pSaveLoad->SetBasePosition(m_pScene->GetBasePosition());
        addChild(m_pSaveLoad, 20);
        m_pSaveLoad->init();
    }
    m_pSaveLoad->show(CSaveLoadLayer::kModeLoad);
}

void CMainMenuLayer::onClickConfiguration() {
    if (m_pOption == nullptr) {
        m_pOption = new COptionLayer(this);
        AddScreenLayer(this, m_pOption, 20);
    }
    m_pOption->showOption();
}

void CMainMenuLayer::onClickKakao() {
    DeviceConfig::SetStatus(kKakao);
}

void CMainMenuLayer::onClickWebView() {
    Ask("모바일 홈페이지로 이동합니다.\n이동하시겠습니까?", DialogSelector(&CMainMenuLayer::goToWebpage),
        "아니오", 601);
}

void CMainMenuLayer::goToWebpage(lf::Ref* /*dialog*/) {
    DeviceConfig::SetStatus(kHomePage);
}

void CMainMenuLayer::onClickCommentDirect() {
    Ask("글쓰기 페이지로 이동됩니다.\n이동 하시겠습니까?",
        DialogSelector(&CMainMenuLayer::goToDirectCommentWebpage), "아니오", 601);
}

void CMainMenuLayer::goToDirectCommentWebpage(lf::Ref* /*dialog*/) {
    DeviceConfig::SetStatus(kCommentWriting);
}

void CMainMenuLayer::Ask(const std::string& message, DialogCallback yes, const std::string& noCaption,
                         int z) {
    // One dialog serves all questions asked here, each show replacing text and callbacks. z counts
    // only when the dialog is made: if the new-game question came first with 600, a later one
    // passing 601 also lies at 600.
    if (m_pDialog == nullptr) m_pDialog = AddDialog<CDialogLayer>(this, z);
    m_pDialog->show(message, yes, nullptr, "예", noCaption);
}

// --- Exit.

void CMainMenuLayer::keyBackClicked() {
    // A screen or question open over the menu closes as its own back button or "no" does.
    if (BackKeyToTopScreen()) return;
    m_pSound->playEffectSound(kFnSound, false);
    showExitDialog();
}

void CMainMenuLayer::showExitDialog() {
    // A question that is already open is closed instead of being replaced by the exit question.
    if (m_pDialog != nullptr && m_pDialog->isShow()) {
        m_pDialog->hide();
        return;
    }
    Ask("검은 편지를\n종료 하시겠습니까?", DialogSelector(&CMainMenuLayer::checkComment), "아니요", 601);
}

void CMainMenuLayer::checkComment(lf::Ref* /*dialog*/) {
    // The player is asked for a comment until onClickComment has saved the flag; after that,
    // confirming the exit leads straight to executeExit.
    if (!CDataManager::getInstance()->loadCommnetFlag()) {
        showComment();
    } else {
        executeExit(nullptr);
    }
}

void CMainMenuLayer::showComment() {
    if (m_pCommentDialog == nullptr) m_pCommentDialog = AddDialog<CCommentDialogLayer>(this, 701);
    // Here "no" means leaving: the second callback is executeExit. "Yes" posts the comment page
    // and saves the flag, but does not exit.
    m_pCommentDialog->show("댓글을 남기시겠습니까?", DialogSelector(&CMainMenuLayer::onClickComment),
                           DialogSelector(&CMainMenuLayer::executeExit), "예", "종료");
}

void CMainMenuLayer::onClickComment(lf::Ref* /*dialog*/) {
    m_pSound->playEffectSound(kSubSound, false);
    DeviceConfig::SetStatus(kCommentPage);
    CDataManager::getInstance()->saveCommentFlag(true);
}

void CMainMenuLayer::executeExit(lf::Ref* /*dialog*/) {
    lf::Log("executeExit");
    // The host may end the process as soon as it reads 1200.
    CConfigurationManager::saveChangedSettings();
    // kClosing must be posted last, since the host may act on it at once. Work that has to be done
    // before the end belongs above it, not in the action 0.8 s later.
    DeviceConfig::SetStatus(kRemoveAd);
    DeviceConfig::SetStatus(kClosing);
    runAction(lf::Sequence::create(lf::DelayTime::create(0.8f),
                                   lf::CallFunc::create([this] { exitApplication(); })));
}

void CMainMenuLayer::exitApplication() {
    lf::Log("exitApplication");
    // The singletons go here, so nothing after this may use m_pSound or the data manager; only the
    // director is still called.
    CMainMenuScene::applicationExit();
    m_pSound = nullptr;  // freed with the other singletons
    lf::Director::getInstance()->end();
}

// --- Daily notification and advertisement.

void CMainMenuLayer::checkDaily() {
    lf::Log("CMainMenuLayer::checkDaily()");
    CDataManager* data = CDataManager::getInstance();
    const long last = data->loadLastDate();
    // -1 means that no date is stored yet. The date is then saved, and the flag is read below as
    // it stands.
    if (last == -1) {
        data->saveLastDate();
    } else {
        // Only the day of the year counts: the host's contract, year and all.
        const int stored = DayOfYear(static_cast<std::time_t>(last));
        const int today = DayOfYear(lf::wallTime());
        if (stored < today) {
            // With day 41 stored and today day 42, the flag is cleared and the notification is
            // posted again below.
            data->saveLastFlag(false);
        } else if (stored == today) {
            lf::Log("Same Day");
        }
    }
    if (data->loadLastFlag()) {
        lf::Log("Today Already Called Notification");
        setTouchEnabled(true);
        return;
    }
    // Touch now waits for the host: OnUpdate turns it on when one of the two comment codes
    // arrives.
    setTouchEnabled(false);
    lf::Log("Call Notification");
    runAction(lf::Sequence::create(lf::DelayTime::create(0.05f),
                                   lf::CallFunc::create([this] { showNotification(); })));
}

void CMainMenuLayer::showNotification() {
    DeviceConfig::SetStatus(kNotification);
}

void CMainMenuLayer::OnUpdate(float dt) {
    CLayerBase::OnUpdate(dt);
    const int32_t message = DeviceConfig::GetDataFromJava();
    // 0 stands for "no message", which is why the value is set back to 0 below: each message is
    // handled once, and codes not known here are dropped too.
    if (message == 0) return;
    lf::Log("MessageID : %d", message);
    DeviceConfig::SetDataFromJava(0);
    if (message == kCommentPage || message == kCommentWriting) {
        // kCommentWriting sets the flag, so checkDaily skips the notification for the rest of that
        // day. kCommentPage clears it, so the next menu posts it again.
        CDataManager::getInstance()->saveLastFlag(message == kCommentWriting);
        // Under an open screen the touch comes back when that screen closes.
        if (GetScreenStack() == nullptr || GetScreenStack()->Top() == nullptr) setTouchEnabled(true);
    }
}

void CMainMenuLayer::showAdd() {
    DeviceConfig::SetStatus(kShowAd);
}

void CMainMenuLayer::startAdd() {
    DeviceConfig::SetStatus(kStartAd);
}

void CMainMenuLayer::hideAdd() {
    DeviceConfig::SetStatus(kHideAd);
}
