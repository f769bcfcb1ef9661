// The shared frame and touch hand-over of the modal dialogs.
#include "screens/CDialogBase.h"

#include "data/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "screens/ScreenParts.h"

namespace {
// The action that makes a shown dialog visible; hide() drops it.
constexpr int kShowActionTag = 0x5D1A;
}  // namespace

CDialogBase::CDialogBase(const std::string& name, CLayerBase* owner) : CLayerBase(name), m_pOwner(owner) {
    setAnchorPoint({0.5f, 0.5f});
    setPosition(0, 0);
}

void CDialogBase::setTouchEnabled(bool enabled) {
    CLayerBase::setTouchEnabled(enabled);
    // The menu is null until BuildFrame has run; a call before that switches only the layer.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(enabled);
}

void CDialogBase::actionShow() {
    setVisible(true);
    setTouchEnabled(true);
}

void CDialogBase::hide() {
    // Pairs with the OpenScreen in BeginShow. Conceal leaves it out, so a caller that uses Conceal
    // alone must call CloseScreen later, as CDialogLayer::Close does in its delayed reply.
    CloseScreen();
    Conceal();
}

void CDialogBase::Conceal() {
    stopActionByTag(kShowActionTag);
    setVisible(false);
    setTouchEnabled(false);
}

void CDialogBase::BuildFrame(const std::string& background) {
    // AddButton puts its items into this menu, so a dialog's init() has to call BuildFrame first.
    m_pMenu = lf::Menu::create();
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 122);
    // Dims everything behind the dialog, the buttons it keeps from answering included.
    lf::Sprite* shadow = PictureOrEmpty("common_img_shadow.png");
    shadow->setPosition(640, 360);
    addChild(shadow, 120);
    m_pBack = lf::Sprite::create(background);
    if (m_pBack != nullptr) {
        m_pBack->setPosition(640, 360);
        addChild(m_pBack, 121);
    }
}

lf::MenuItemImage* CDialogBase::AddButton(const std::string& normal, const std::string& selected, float x,
                                          float y, std::function<void()> press) {
    lf::MenuItemImage* item =
        lf::MenuItemImage::create(normal, selected, [press = std::move(press)](lf::Ref*) { press(); });
    item->setAnchorPoint({0.5f, 0.5f});
    item->setPosition(x, y);
    // The 15 ranks the item only within the menu, which as a whole sits at 122; captions at 130
    // therefore still draw over the buttons.
    m_pMenu->addChild(item, 15);
    return item;
}

void CDialogBase::AddCaption(const std::string& file, lf::MenuItemImage* button) {
    lf::Sprite* caption = lf::Sprite::create(file);
    if (caption == nullptr) return;
    // The menu sits at (0, 0), so an item's position also serves as a position in the dialog: a
    // button at (510, 250) gets its caption at (510, 265).
    caption->setPosition(button->getPositionX(), button->getPositionY() + 15);
    addChild(caption, 130);
}

void CDialogBase::BeginShow() {
    OpenScreen(m_pOwner);
    // A second show restarts the wait: shown at 0 s and again at 0.06 s, the dialog appears at
    // 0.16 s, not at 0.1 s.
    stopActionByTag(kShowActionTag);
    lf::Action* show =
        lf::Sequence::create(lf::DelayTime::create(0.1f), lf::CallFunc::create([this] { actionShow(); }));
    show->setTag(kShowActionTag);
    runAction(show);
}

void CDialogBase::CloseByButton(bool giveTouchBack) {
    CSoundManager::getInstance()->playEffectSound("fxs_inven_touchedFnBtn.wav", false);
    if (giveTouchBack) {
        // Virtual, so CDialogLayer's override also clears its m_bShow here; on the Conceal path
        // the caller has to clear it.
        hide();
    } else {
        Conceal();
    }
}

void CDialogBase::Answer(DialogCallback callback) {
    // DialogSelector cast the handler to a CLayerBase member, so the owner must really be of the
    // handler's class; nothing checks this at run time.
    if (m_pOwner != nullptr && callback != nullptr) (m_pOwner->*callback)(this);
}
