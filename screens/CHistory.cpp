// The history screen: the catalog's rows, the question, and restarting play at the chosen scene.
#include "screens/CHistory.h"

#include <vector>

#include "data/CDataManager.h"
#include "data/CSceneInfoManager.h"
#include "data/CSoundManager.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "framework/SetPos.h"
#include "screens/CDialogLayer.h"
#include "screens/CPlayContext.h"
#include "screens/CScrollLayer.h"

namespace {

// Left of the system menu's panel (from x 790) and clear of the play's bag button, the close button
// above the list's right end: nothing of the menu behind lies under them.
const lf::Rect kListWindow(250, 50, 400, 550);
const lf::Vec2 kClosePlace(490, 20);  // top-left corner, from the top left
const lf::Color4B kRowHighlight{255, 255, 255, 150};
// The row picture's size, kept by a row whose picture is missing so the list still lines up.
const lf::Size kRowSize(400, 120);
constexpr int kTitleTag = 1;
constexpr int kNameTag = 2;

lf::LabelTTF* RowLabel(const std::string& text, float size, float y) {
    lf::LabelTTF* label = lf::LabelTTF::create(text, "", size);
    label->setColor(lf::Color3B{0, 0, 0});
    label->setAnchorPoint(lf::Vec2(0, 0));
    label->setPosition(10, y);
    return label;
}

lf::Node* SceneRow(const SceneInfoData& scene) {
    lf::Sprite* row = lf::Sprite::create("comom_list_back.jpg");
    if (row == nullptr) {
        row = lf::Sprite::create();
        row->setContentSize(kRowSize);
    }
    row->addChild(RowLabel(scene.title, 30, 70), 5, kTitleTag);
    row->addChild(RowLabel(scene.name, 20, 30), 6, kNameTag);
    return row;
}

}  // namespace

CHistory::CHistory(CLayerBase* owner, CPlayContext& play)
    : CLayerBase("History"), m_pOwner(owner), m_play(play) {}

CHistory::~CHistory() = default;

bool CHistory::init() {
    if (!CLayerBase::init()) return false;
    // Dims the menu behind, which takes no touch while this screen shows.
    if (lf::Sprite* shadow = lf::Sprite::create("common_img_shadow.png")) {
        SetPos(shadow, 0, 0);
        addChild(shadow, 0);
    }
    m_pMenu = lf::Menu::create();
    m_pMenu->setPosition(0, 0);
    m_pMenu->setAnchorPoint(lf::Vec2(0, 0));
    addChild(m_pMenu, 505);
    m_pCloseItem = lf::MenuItemImage::create("common_btn_close_in.png", "common_btn_close_out.png",
                                             [this](lf::Ref* sender) { hide(sender); });
    m_pMenu->addChild(m_pCloseItem);
    SetPos(m_pCloseItem, kClosePlace.x, kClosePlace.y);

    m_pList = new CScrollLayer();
    m_pList->autorelease();
    AddNode("ScrollView", m_pList, 10);
    m_pList->SetRate(GetRateX(), GetRateY());
    m_pList->SetBasePosition(GetBasePosition());
    m_pList->init();
    m_pList->SetScrollRect(kListWindow);
    m_pList->SetSelectorTarget(this, &CHistory::OnScrollTouch);
    const std::vector<SceneInfoData> scenes = CSceneInfoManager::getInstance()->getSceneInfoListData();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        m_pList->AddScrollButton(SceneRow(scenes[i]), kRowHighlight, static_cast<std::int32_t>(i));
    return true;
}

void CHistory::setTouchEnabled(bool enabled) {
    CLayerBase::setTouchEnabled(enabled);
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(enabled);
    if (m_pList != nullptr) m_pList->setTouchEnabled(enabled);
}

void CHistory::show() {
    OpenScreen(m_pOwner);
    setVisible(true);
    setTouchEnabled(true);
}

void CHistory::hide(lf::Ref* /*sender*/) {
    CloseScreen();
    setVisible(false);
    setTouchEnabled(false);
}

void CHistory::OnScrollTouch(lf::Node* /*list*/, void* record) {
    m_iChosenEntry = static_cast<ScrollNodeTag*>(record)->tag;
    lf::Node* row = m_pList->GetContentNode()->getChildByTag(m_iChosenEntry);
    auto* title = row != nullptr ? dynamic_cast<lf::LabelTTF*>(row->getChildByTag(kTitleTag)) : nullptr;
    if (title == nullptr) return;
    showDialog("[" + title->getString() + "]\n" + kQuestion);
}

void CHistory::showDialog(const std::string& text) {
    if (m_pDialog == nullptr) {
        m_pDialog = new CDialogLayer(this);
        m_pDialog->autorelease();
        addChild(m_pDialog, 600);
        m_pDialog->init();
    }
    m_pDialog->show(text, DialogSelector(&CHistory::loadScene), nullptr);
}

void CHistory::loadScene(lf::Ref* /*sender*/) {
    const std::vector<SceneInfoData> scenes = CSceneInfoManager::getInstance()->getSceneInfoListData();
    if (m_iChosenEntry < 1 || static_cast<std::size_t>(m_iChosenEntry) > scenes.size()) return;
    // A copy: this screen goes with the scene it leaves.
    const std::string name = scenes[m_iChosenEntry - 1].name;
    // As loading a slot does: the system menu's music and sounds do not follow into the restarted scene.
    CSoundManager* sound = CSoundManager::getInstance();
    sound->stopEffectSound();
    sound->stopBGM();
    m_play.enterPlay(name);
    // The player's progress so far, which the play scene keeps in the continue slot, not the slot that
    // happens to share the row's number.
    CDataManager::getInstance()->restoreSlot(CDataManager::kContinueSlot, name);
}
