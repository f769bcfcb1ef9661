// The play scene's heads-up layer: its buttons and their 0.4 s tick, the continue-slot update, the item
// in use, the location box and the back-key question.
#include "play/CControlLayer.h"

#include "data/CDataManager.h"
#include "data/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "framework/SceneSwitch.h"
#include "framework/SetPos.h"
#include "play/CScriptScene.h"
#include "screens/CDialogLayer.h"
#include "screens/CInventoryLayer.h"
#include "screens/CSystemMenuLayer.h"
#include "screens/ScreenParts.h"
#include "script/CScriptLayer.h"

namespace {

// The button image item of the two play buttons, placed by its top-left corner.
lf::MenuItemImage* PlayButton(const char* normal, const char* selected, float x, float y,
                              lf::MenuItem::Callback callback) {
    lf::MenuItemImage* item = lf::MenuItemImage::create(normal, selected, std::move(callback));
    SetPos(item, x, y);
    // Hidden until a tick of OnUpdate finds that the buttons may be used.
    item->setVisible(false);
    return item;
}

bool Hits(const lf::Node* node, const lf::Vec2& point) {
    // The box is in the coordinates of the node's parent, so the point must be given in the same
    // ones. The item sprites qualify as direct children of the layer. A null or hidden node is
    // never hit.
    return node != nullptr && node->isVisible() && node->boundingBox().containsPoint(point);
}

}  // namespace

CControlLayer::CControlLayer(CScriptScene* scene) : CLayerBase("ItemUse"), m_pScene(scene) {
    setPosition(0, 0);
}

bool CControlLayer::init() {
    if (!CLayerBase::init()) return false;
    // Both sub-screens are created here, once, because the click and hide methods use their
    // pointers without a null check.
    m_pInventoryLayer = new CInventoryLayer(*m_pScene);
    AddScreenLayer(this, m_pInventoryLayer, 11);
    m_pSystemMenuLayer = new CSystemMenuLayer(*m_pScene);
    AddScreenLayer(this, m_pSystemMenuLayer, 12);

    m_pInventoryButton = PlayButton("common_btn_inventory_out.png", "common_btn_inventory_in.png", 10, 10,
                                    [this](lf::Ref* sender) { onClickInventory(sender); });
    m_pSystemMenuButton = PlayButton("common_btn_systemmenu_out.png", "common_btn_systemmenu_in.png", 1168,
                                     10, [this](lf::Ref* sender) { onClickSystemMenu(sender); });
    m_pMenu = lf::Menu::create();
    // With the menu at the origin, the buttons' positions are also positions in this layer.
    m_pMenu->setPosition(0, 0);
    m_pMenu->addChild(m_pInventoryButton, 10);
    m_pMenu->addChild(m_pSystemMenuButton, 10);
    addChild(m_pMenu, 7);

    // Both start fully transparent; showLocation fades them in.
    m_pLocationBox = lf::Sprite::create("box_dialog_location.png");
    if (m_pLocationBox != nullptr) {
        m_pLocationBox->setPosition(640, 661);
        m_pLocationBox->setOpacity(0);
        addChild(m_pLocationBox, 9);
    }
    m_pLocationLabel = lf::LabelTTF::create("장소", "", 45);
    m_pLocationLabel->setPosition(640, 665);
    m_pLocationLabel->setOpacity(0);
    addChild(m_pLocationLabel, 22);

    hideInventory(false);
    // Touches reach the item in use; the base layer leaves them off.
    lf::Layer::setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void CControlLayer::OnUpdate(float dt) {
    CLayerBase::OnUpdate(dt);
    m_fTickTime += dt;
    // Ticks on the first frame that goes past 0.4 s, and the excess is dropped. With frames of
    // 0.15 s that is the third one, at 0.45 s, after which counting restarts from 0.
    if (m_fTickTime <= kTickSeconds) return;
    m_fTickTime = 0;

    CScriptLayer* script = CScriptScene::getScriptLayer();
    // Without a script the bookmark is empty, so the buttons are hidden below.
    const std::string bookmark = script != nullptr ? script->GetBookMark() : std::string();
    updateNewestSave();
    // Runs before the item sprites are shown below, so that m_bItemShown already reflects a
    // "selectedItem" the script has cleared.
    updateUsingItem();
    const bool buttons = bookmark.find("Act_") != std::string::npos && isButtonWaitEventState();
    // Without the sub-screen flag, this tick would give the menu its touch back while the
    // inventory or system menu is still open.
    m_pMenu->setTouchEnabled(buttons && !m_bSubScreenOpen);
    m_pInventoryButton->setVisible(buttons);
    m_pSystemMenuButton->setVisible(buttons);
    // When the buttons are not allowed, the item sprites keep the visibility they had.
    if (buttons && m_pItemSprite != nullptr) {
        m_pItemSprite->setVisible(m_bItemShown);
        m_pItemCloseSprite->setVisible(m_bItemShown);
    }
}

// init() calls the lf::Layer version directly, so switching touch on there does not go through the
// script resume done here.
void CControlLayer::setTouchEnabled(bool on) {
    lf::Layer::setTouchEnabled(on);
    if (m_pMenu != nullptr) {
        m_pMenu->setTouchEnabled(on);
        // Remembers the choice for the ticks: while the flag is set, OnUpdate keeps the menu's
        // touch off. It is changed only once init() has built the menu.
        m_bSubScreenOpen = !on;
    }
    CScriptLayer* script = CScriptScene::getScriptLayer();
    if (script == nullptr) return;
    if (on) {
        script->ResumeScript();
    } else {
        script->PauseScript();
    }
}

void CControlLayer::onClickInventory(lf::Ref*) {
    // The buttons are updated only on a tick, so one can still be on screen shortly after the
    // script has stopped waiting. A tap on the item in use also comes here without passing through
    // the menu.
    if (!isButtonWaitEventState()) return;
    // Set before the screen opens, so the next tick leaves the menu off. setTouchEnabled(true)
    // clears it again.
    m_bSubScreenOpen = true;
    m_pInventoryLayer->showInventory();
}

void CControlLayer::onClickSystemMenu(lf::Ref*) {
    // Same late-tap check as for the inventory button.
    if (!isButtonWaitEventState()) return;
    m_bSubScreenOpen = true;
    m_pSystemMenuLayer->showSystemMenu();
}

void CControlLayer::hideInventory(bool save) {
    m_pInventoryLayer->hideInventory(save);
}

void CControlLayer::hideSystemMenu() {
    m_pSystemMenuLayer->hideSystemMenu();
}

void CControlLayer::showItem(const std::string& picture) {
    lf::Log("show %s", picture.c_str());
    if (m_pItemSprite != nullptr) {
        // The sprite is reused for later items and only its texture changes. If the picture can't
        // be loaded, the previous one stays.
        if (lf::Texture2D* texture = lf::TextureCache::getInstance()->addImage(picture))
            m_pItemSprite->setTexture(texture);
    } else {
        m_pItemSprite = PictureOrEmpty(picture);
        m_pItemSprite->setScale(0.6f);
        SetPos(m_pItemSprite, 22, 19);
        addChild(m_pItemSprite, 8);
        // Created together with the item sprite, which is why other methods test only
        // m_pItemSprite before using both.
        m_pItemCloseSprite = PictureOrEmpty("common_btn_itemclose_n.png");
        SetPos(m_pItemCloseSprite, 100, 7);
        addChild(m_pItemCloseSprite, 9);
    }
    m_pItemSprite->setVisible(true);
    m_pItemCloseSprite->setVisible(true);
    m_bItemShown = true;
}

void CControlLayer::hideItem() {
    // Cleared first of all, whether or not a sprite exists; otherwise the next tick would show the
    // item again.
    m_bItemShown = false;
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->setVisible(false);
        m_pItemCloseSprite->setVisible(false);
    }
    if (CScriptLayer* script = CScriptScene::getScriptLayer()) script->SetVariable("selectedItem", 0);
}

void CControlLayer::updateUsingItem() {
    CScriptLayer* script = CScriptScene::getScriptLayer();
    // A negative value is turned into 0 by hideItem. While the variable stays at 0, each tick
    // hides the item again, which changes nothing.
    if (m_pItemSprite != nullptr && script != nullptr && script->GetVariable("selectedItem") <= 0) hideItem();
}

void CControlLayer::updateNewestSave() {
    CDataManager::getInstance()->updateContinueSlot();
}

void CControlLayer::showLocation(const std::string& name) {
    using namespace lf;
    m_pLocationLabel->setString(name);
    if (m_pLocationBox != nullptr)
        m_pLocationBox->runAction(Sequence::create(DelayTime::create(1.0f), FadeIn::create(0.3f),
                                                   DelayTime::create(1.2f), FadeOut::create(0.3f)));
    // Counted from the call, the box is fully visible from 1.3 s to 2.5 s and gone at 2.8 s. The
    // text is full from 1.4 s to 2.6 s and gone at 2.9 s, so it appears on a finished box and
    // outlasts it by 0.1 s.
    m_pLocationLabel->runAction(Sequence::create(DelayTime::create(1.3f), FadeIn::create(0.1f),
                                                 DelayTime::create(1.2f), FadeOut::create(0.3f)));
}

void CControlLayer::OnTouchesBegan(const lf::Vec2& point) {
    if (m_pItemSprite == nullptr || !m_bItemShown) return;
    // The two tests are independent: a touch inside both boxes opens the inventory and also puts
    // the item away. The null sender is fine because onClickInventory ignores it.
    if (Hits(m_pItemSprite, point)) onClickInventory(nullptr);
    if (Hits(m_pItemCloseSprite, point)) {
        CSoundManager::getInstance()->playEffectSound("fxs_playView_cancelSelectedItem.wav", false);
        hideItem();
    }
}

void CControlLayer::keyBackClicked() {
    // Whatever is open over play closes as its own button closes it (the item popup, the credits and a
    // puzzle at work do nothing); with nothing open, the question.
    if (BackKeyToTopScreen()) return;
    // Built on the first back key and reused afterwards.
    if (m_pBackKeyDialog == nullptr) m_pBackKeyDialog = AddDialog<CDialogLayer>(this, 600);
    CSoundManager::getInstance()->playEffectSound("fxs_inven_touchedFnBtn.wav", false);
    // The answer that stays in play has no selector, so it triggers nothing in this layer.
    m_pBackKeyDialog->show("메인화면으로 이동하시겠습니까?", DialogSelector(&CControlLayer::goToMainMenu),
                           nullptr, "예", "아니요");
}

void CControlLayer::goToMainMenu(lf::Ref*) {
    CSoundManager* sound = CSoundManager::getInstance();
    // The sound manager is a singleton that does not belong to this scene, so effects and music
    // are stopped explicitly before the switch.
    sound->stopEffectSound();
    sound->stopBGM();
    SwitchToTitleScene();
}

bool CControlLayer::isButtonWaitEventState() {
    CScriptLayer* script = CScriptScene::getScriptLayer();
    // With no script layer the answer is false, which hides the buttons and makes both click
    // handlers do nothing.
    return script != nullptr && script->GetButtonWaitEventState();
}
