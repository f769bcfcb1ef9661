// The inventory screen: the grid, the selection and its buttons, combining (mix button or hold and
// drop), splitting, the description overlay and the announcements of new items.
#include "screens/CInventoryLayer.h"

#include "data/CInventoryManager.h"
#include "data/CSoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "framework/SetPos.h"
#include "screens/CInformationLayer.h"
#include "screens/CItemGettingLayer.h"
#include "screens/CPlayContext.h"
#include "screens/ScreenParts.h"
#include "script/CScriptLayer.h"

namespace {

// A function button of the right-hand column: anchored at its lower-left corner and placed with the
// shared operation, which puts the column right of the grid's sixth row entry.
lf::MenuItemImage* FunctionButton(const char* name, float x, float y, lf::MenuItem::Callback callback) {
    // The name is the middle of three picture files: "mix" gives inven_button_mix_out.png,
    // inven_button_mix_in.png and inven_button_mix_invisible.png, so a new button needs all three
    // under that pattern.
    const std::string stem = std::string("inven_button_") + name;
    lf::MenuItemImage* item = lf::MenuItemImage::create(stem + "_out.png", stem + "_in.png",
                                                        stem + "_invisible.png", std::move(callback));
    item->setAnchorPoint(lf::Vec2(0, 0));
    SetPos(item, x, y);
    return item;
}

}  // namespace

CInventoryLayer::CInventoryLayer(CPlayContext& play) : CLayerBase("InventoryLayer"), m_play(play) {
    setPosition(0, 0);
}

bool CInventoryLayer::init() {
    if (!CLayerBase::init()) return false;
    m_pInventory = CInventoryManager::getInstance();
    m_pSoundManager = CSoundManager::getInstance();

    lf::Sprite* background = PictureOrEmpty("inven_image_background.jpg");
    background->setAnchorPoint(lf::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background, 0);
    m_pTopBar = PictureOrEmpty("common_img_top.png");
    SetPos(m_pTopBar, 0, 0);
    addChild(m_pTopBar, 8);
    m_pTitle = PictureOrEmpty("inventory_text_title.png");
    m_pTitle->setPosition(640, 670);
    addChild(m_pTitle, 9);

    // The back button sits in the top bar by its top-left corner: placed like the function column, a
    // button anchored at its lower-left corner would reach above the screen's top edge.
    m_pBackButton = lf::MenuItemImage::create("inven_button_back_out.png", "inven_button_back_in.png",
                                              [this](lf::Ref* sender) { onClickBack(sender); });
    m_pBackButton->setAnchorPoint(lf::Vec2(0, 0));
    // The anchor is the lower-left corner, so the button's own height is subtracted too: its top
    // edge then lies 15 units below the screen's top, whatever the picture's height.
    m_pBackButton->setPosition(45, kDesignHeight - 15 - m_pBackButton->getContentSize().height);
    m_pUseButton = FunctionButton("employ", 880, 170, [this](lf::Ref* sender) { onClickUse(sender); });
    m_pMixButton = FunctionButton("mix", 880, 295, [this](lf::Ref* sender) { onClickMix(sender); });
    m_pExplanationButton =
        FunctionButton("trace", 880, 420, [this](lf::Ref* sender) { onClickExplanation(sender); });
    m_pDivisionButton =
        FunctionButton("btn_division", 880, 545, [this](lf::Ref* sender) { onClickDivision(sender); });
    m_pMenu =
        lf::Menu::create(m_pBackButton, m_pUseButton, m_pMixButton, m_pExplanationButton, m_pDivisionButton);
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 20);

    m_pDragSprite = lf::Sprite::create();
    m_pDragSprite->setVisible(false);
    addChild(m_pDragSprite, 16);
    m_pInformationLayer = new CInformationLayer(this);
    AddScreenLayer(this, m_pInformationLayer, 30);
    m_pFocusSprite = PictureOrEmpty("inven_image_focusitem.png");
    m_pFocusSprite->setVisible(false);
    addChild(m_pFocusSprite, 14);
    m_pMixFocusSprite = PictureOrEmpty("inven_image_focusitem2.png");
    m_pMixFocusSprite->setVisible(false);
    addChild(m_pMixFocusSprite, 14);
    m_pItemGetting = new CItemGettingLayer(this, m_play);
    AddScreenLayer(this, m_pItemGetting, 51);

    // Starts the screen closed. It has to come last, because hideInventory reaches releaseFocus,
    // which uses both focus sprites and the four function buttons. With false nothing is written,
    // so building the screen leaves the continue slot as it was.
    hideInventory(false);
    return true;
}

void CInventoryLayer::setTouchEnabled(bool on) {
    CLayerBase::setTouchEnabled(on);
    // The menu is null until init has built it; a call before then sets the layer's own touch
    // only.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(on);
}

void CInventoryLayer::showInventory() {
    m_pSoundManager->stopEffectSound();
    m_pSoundManager->playEffectSound("fxs_playView_openInven.wav", false);
    OpenScreen(m_play.playControls());
    setVisible(true);
    setTouchEnabled(true);
    releaseFocus();
    // Closing the screen leaves the old sprites in m_listItems, and drawItems only appends, so the
    // previous opening's grid must go first or its items would be drawn twice.
    releaseItems();
    // The continue slot is the working copy, but the last tick may be up to 0.4 s old: bring it up to
    // date first, so reloading it neither drops an item just granted nor restores one just taken.
    m_pInventory->saveItemsAtFile(5);
    m_pInventory->loadItemsAtFile(5);
    drawItems();
}

// Only the touch and the selection are reset here; the grid's sprites stay, hidden with the layer,
// until the next showInventory replaces them. Since releaseFocus sets m_iSelectedItem to -1, a
// caller that needs the selected item must read it before calling this.
void CInventoryLayer::hideInventory(bool save) {
    CloseScreen();
    setVisible(false);
    setTouchEnabled(false);
    if (save) m_pInventory->saveItemsAtFile(5);
    releaseFocus();
}

// Columns come from the remainder and rows from the whole quotient. Place 8 is column 2 of row 1:
// x = 144 + 150 * 2 = 444 and y = 539 - 150 * 1 = 389. Rows run downwards, so y falls as i grows.
lf::Vec2 CInventoryLayer::GridPosition(int i) {
    return lf::Vec2(144 + kPitch * static_cast<float>(i % kColumns),
                    539 - kPitch * static_cast<float>(i / kColumns));
}

void CInventoryLayer::drawItems() {
    const std::vector<ItemData> items = m_pInventory->getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemInfoData info = m_pInventory->getItemInfo(items[i]);
        lf::Sprite* sprite = PictureOrEmpty(info.spriteName.c_str());
        sprite->setPosition(GridPosition(static_cast<int>(i)));
        addChild(sprite, 14);
        // The list keeps the inventory's order, so an entry's position in it is also its grid
        // place. The index stored beside the sprite is what later identifies the item to the
        // inventory.
        m_listItems.push_back(Item{items[i].index, sprite});
    }
}

void CInventoryLayer::releaseItems() {
    for (const Item& item : m_listItems) removeChild(item.sprite, true);
    m_listItems.clear();
    // The selected sprite is one of those just removed, so the pointer must not outlive them.
    // m_iSelectedItem is not reset here; both callers run releaseFocus first, which does that.
    m_pSelectedItemSprite = nullptr;
}

void CInventoryLayer::releaseFocus() {
    m_pFocusSprite->setVisible(false);
    m_pMixFocusSprite->setVisible(false);
    // -1 means that nothing is selected; OnTouchesMoved tests for it before it starts a drag. The
    // mix mode is left alone here and is ended by OnTouchesEnded.
    m_iSelectedItem = -1;
    m_pSelectedItemSprite = nullptr;
    disableButtons();
}

void CInventoryLayer::enableButtons() {
    for (lf::MenuItemImage* button : {m_pUseButton, m_pMixButton, m_pExplanationButton, m_pDivisionButton})
        button->setEnabled(true);
}

void CInventoryLayer::disableButtons() {
    // The back button is in neither this list nor the one in enableButtons, so the screen can be
    // left with nothing selected.
    for (lf::MenuItemImage* button : {m_pUseButton, m_pMixButton, m_pExplanationButton, m_pDivisionButton})
        button->setEnabled(false);
}

// Mix mode swaps the two frames: the mix frame takes the selected item's place, and the ordinary
// one is hidden until OnTouchesBegan puts it on a partner. The selection itself does not change,
// and Use is off for as long as the mode lasts.
void CInventoryLayer::setMixState(bool on) {
    m_bMixMode = on;
    if (on) {
        m_pFocusSprite->setVisible(false);
        if (m_pSelectedItemSprite != nullptr)
            m_pMixFocusSprite->setPosition(m_pSelectedItemSprite->getPosition());
        m_pMixFocusSprite->setVisible(true);
        m_pUseButton->setEnabled(false);
    } else {
        m_pFocusSprite->setVisible(true);
        m_pMixFocusSprite->setVisible(false);
        m_pUseButton->setEnabled(true);
        lf::Log("onClickMix : %d", m_bMixMode ? 1 : 0);
    }
}

void CInventoryLayer::showSelctedItem(float x, float y) {
    if (m_pSelectedItemSprite != nullptr) {
        // The drag picture borrows the selected item's texture, so the item's own sprite stays in
        // its grid place while a half-transparent copy (127 of 255) follows the finger.
        m_pDragSprite->setTexture(m_pSelectedItemSprite->getTexture());
    }
    m_pDragSprite->setOpacity(127);
    m_pDragSprite->setPosition(x, y);
    m_pDragSprite->setVisible(true);
}

void CInventoryLayer::hideSelectedItem() {
    m_pDragSprite->setVisible(false);
}

void CInventoryLayer::onClickBack(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_inven_closeInven.wav", false);
    hideInventory(true);
}

void CInventoryLayer::onClickUse(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_inven_touchedFnBtn.wav", false);
    const ItemInfoData info = m_pInventory->getItemInfo(ItemData{m_iSelectedItem});
    lf::Log("onClickUse Item Index : %d", info.index);
    SetScriptVariable("selectedItem", info.index);
    m_play.showItem(info.spriteName);
    // Closing comes last because it clears the selection that the lookup above depends on.
    hideInventory(true);
}

void CInventoryLayer::onClickMix(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_inven_touchedFnBtn.wav", false);
    setMixState(!m_bMixMode);
}

void CInventoryLayer::onClickExplanation(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_inven_touchedFnBtn.wav", false);
    m_pInformationLayer->show(m_pInventory->getItemInfo(ItemData{m_iSelectedItem}));
}

void CInventoryLayer::onClickDivision(lf::Ref*) {
    m_pSoundManager->playEffectSound("fxs_inven_touchedFnBtn.wav", false);
    const int result = m_pInventory->divideItem(ItemData{m_iSelectedItem});
    // 0 means that no split took place, so the grid and the selection stay as they are.
    if (result == 0) return;
    lf::Log("Division Item : %d", result);
    showChangedItem(result);
}

void CInventoryLayer::showChangedItem(int result) {
    m_pSoundManager->playEffectSound("fxs_inven_changedItem.wav", false);
    // Clears the choice that onClickUse stored for the script, so that it does not outlast a
    // change in the held items.
    SetScriptVariable("selectedItem", 0);
    // With false, closing this popup does not move the script on. The grid is redrawn right away
    // beneath it, not when it closes.
    m_pItemGetting->show(result, false);
    releaseFocus();
    releaseItems();
    drawItems();
}

// The result points into m_listItems and is valid only until releaseItems or drawItems changes
// that list.
const CInventoryLayer::Item* CInventoryLayer::HitItem(const lf::Vec2& point) const {
    for (const Item& item : m_listItems) {
        if (item.sprite->boundingBox().containsPoint(point)) return &item;
    }
    return nullptr;
}

float CInventoryLayer::Now() const {
    return m_play.playTime();
}

void CInventoryLayer::SetScriptVariable(const char* name, int value) {
    // Without a play script the value is simply dropped.
    if (CScriptLayer* script = m_play.playScript()) script->SetVariable(name, value);
}

void CInventoryLayer::OnTouchesBegan(const lf::Vec2& point) {
    // Taken before the hit test, so each touch restarts the hold, including one on the item
    // already selected, which returns below with its selection and buttons unchanged.
    m_fTouchDownTime = Now();
    const Item* hit = HitItem(point);
    if (hit == nullptr) return;
    lf::Log("Touch Item Index : %d", hit->index);
    if (hit->sprite == m_pSelectedItemSprite) return;
    m_pInformationLayer->hide();
    m_pFocusSprite->setPosition(hit->sprite->getPosition());
    m_pFocusSprite->setVisible(true);
    if (m_bMixMode) return;  // the focus marks the partner candidate
    m_pSoundManager->playEffectSound("fxs_inven_clickedItem.wav", false);
    m_iSelectedItem = hit->index;
    m_pSelectedItemSprite = hit->sprite;
    // All four go on first, then Mix and Division are withdrawn if the inventory refuses them for
    // this item; the other way round, this call would undo the refusals.
    enableButtons();
    if (!m_pInventory->enableMixing(ItemData{hit->index})) m_pMixButton->setEnabled(false);
    if (!m_pInventory->enableDivision(ItemData{hit->index})) m_pDivisionButton->setEnabled(false);
}

void CInventoryLayer::OnTouchesMoved(const lf::Vec2& point) {
    // A touch down at 12.0 starts no drag with a move at 13.0, since the difference must exceed
    // one second; a move at 13.1 does. The test runs only on moves, so holding still does not
    // enter mix mode.
    if (m_iSelectedItem < 0 || Now() - m_fTouchDownTime <= kHoldSeconds) return;
    if (!m_bMixMode) setMixState(true);
    showSelctedItem(point.x, point.y);
}

void CInventoryLayer::OnTouchesEnded(const lf::Vec2& point) {
    const Item* hit = HitItem(point);
    if (hit != nullptr) lf::Log("Touch Item Index : %d", hit->index);
    if (m_bMixMode) {
        if (hit == nullptr) {
            releaseFocus();
        } else {
            // The item selected earlier comes first and the one under the release point second.
            // The partner is decided here, at the release, not where the touch began.
            const int result = m_pInventory->mixItem(ItemData{m_iSelectedItem}, ItemData{hit->index});
            if (result == 0) {
                lf::Log("Not Mix Item");
                releaseFocus();
            } else {
                lf::Log("Mixed Item : %d", result);
                // This empties m_listItems, so hit no longer points at a live entry afterwards and
                // must not be read below.
                showChangedItem(result);
            }
        }
    } else if (hit == nullptr) {
        releaseFocus();
    }
    // Each mix branch above has already released the selection. The mode is therefore cleared
    // directly: setMixState(false) would show the focus frame and enable Use again with nothing
    // selected.
    m_bMixMode = false;
    m_pMixFocusSprite->setVisible(false);
    hideSelectedItem();
}
