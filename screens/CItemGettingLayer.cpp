// The item popup's fades and its touch: ignored while it fades in, the first one after closes it.
#include "screens/CItemGettingLayer.h"

#include "data/CInventoryManager.h"
#include "data/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "screens/CPlayContext.h"
#include "screens/ScreenParts.h"
#include "script/CScriptLayer.h"

CItemGettingLayer::CItemGettingLayer(CLayerBase* parent, CPlayContext& play)
    : CLayerBase("ItemGetting"), m_pParentLayer(parent), m_play(play) {
    setPosition(0, 0);
}

bool CItemGettingLayer::init() {
    if (!CLayerBase::init()) return false;
    m_pBox = PictureOrEmpty("get_box.png");
    m_pBox->setPosition(640, 360);
    // The popup's parts are shown and hidden by opacity alone. They start at 0, and each fade-out
    // leaves them there, ready for the next fade-in.
    m_pBox->setOpacity(0);
    addChild(m_pBox, 0);
    m_pItemSprite = PictureOrEmpty("item_001.png");
    m_pItemSprite->setPosition(500, 360);
    m_pItemSprite->setOpacity(0);
    addChild(m_pItemSprite, 1);
    m_pNameLabel = lf::LabelTTF::create("ItemName", "", 40);
    // Anchored at the middle of its left edge, the name grows to the right from x 590, beside the
    // picture, whatever its length.
    m_pNameLabel->setAnchorPoint(lf::Vec2(0, 0.5f));
    m_pNameLabel->setPosition(590, 325);
    m_pNameLabel->setOpacity(0);
    addChild(m_pNameLabel, 1);
    m_pInventory = CInventoryManager::getInstance();
    return true;
}

void CItemGettingLayer::show(int item, bool advanceScript) {
    // Kept until hide reads it, after the popup has been touched and has faded out.
    m_bAdvanceScript = advanceScript;
    OpenScreen(m_pParentLayer);
    setTouchEnabled(true);
    start(item);
    m_bShowing = true;
}

void CItemGettingLayer::start(int item) {
    // Undoes the touch that show has just turned on; afterActionVisibleItem restores it once the
    // fade-in ends.
    setTouchEnabled(false);
    const ItemInfoData info = m_pInventory->getItemInfo(ItemData{item});
    // An item the catalog does not know shows no picture.
    lf::Texture2D* texture =
        info.spriteName.empty() ? nullptr : lf::TextureCache::getInstance()->addImage(info.spriteName);
    m_pItemSprite->setTexture(texture);
    m_pNameLabel->setString(info.name);
    actionVisibleItem();
}

void CItemGettingLayer::actionVisibleItem() {
    using namespace lf;
    CSoundManager::getInstance()->playEffectSound("fxs_playView_popupGetItem.wav", false);
    m_pBox->runAction(FadeIn::create(kFadeSeconds));
    m_pItemSprite->runAction(FadeIn::create(kFadeSeconds));
    // The three fades last equally long, so one callback on the label's sequence is enough to mark
    // the end of them all.
    m_pNameLabel->runAction(Sequence::create(FadeIn::create(kFadeSeconds),
                                             CallFunc::create([this] { afterActionVisibleItem(); })));
}

void CItemGettingLayer::afterActionVisibleItem() {
    setTouchEnabled(true);
}

void CItemGettingLayer::OnTouchesBegan(const lf::Vec2&) {
    actionInvisibleItem();
}

void CItemGettingLayer::actionInvisibleItem() {
    using namespace lf;
    // Turned off before the fades start: a second touch during the 0.6 seconds would otherwise
    // begin another fade-out and call hide twice, which could run the script's event twice.
    setTouchEnabled(false);
    m_pBox->runAction(FadeOut::create(kFadeSeconds));
    m_pItemSprite->runAction(FadeOut::create(kFadeSeconds));
    m_pNameLabel->runAction(
        Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this] { hide(); })));
}

void CItemGettingLayer::hide() {
    // Comes before the script's event, so the parent layer's screen state is restored by the time
    // the script runs on.
    CloseScreen();
    setTouchEnabled(false);
    if (m_bAdvanceScript) {
        if (CScriptLayer* script = m_play.playScript()) script->OnEvent();
    }
    m_bShowing = false;
}
