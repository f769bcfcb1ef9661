// The save and load screen.
#include "screens/CSaveLoadLayer.h"

#include <cstdio>
#include <ctime>

#include "app/DeviceConfig.h"
#include "data/CDataManager.h"
#include "data/CSoundManager.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "framework/SetPos.h"
#include "screens/CDialogLayer.h"
#include "screens/CDialogLayer2.h"
#include "screens/CPlayContext.h"
#include "script/CScriptLayer.h"

namespace {

constexpr int kHideAd = 1112;  // host status: hide the advertisement
// Tints for a row's title and date. They replace the label colours given in init as soon as the
// screen is first shown.
constexpr lf::Color3B kSelected{255, 255, 255};
constexpr lf::Color3B kUnselected{123, 123, 123};

// Top edge of row i, from the top of the design area.
float RowTop(int row) {
    // Rows 0 to 4 start at 110, 219, 328, 437 and 546.
    return 110.0f + 109.0f * static_cast<float>(row);
}

// `format` must hold exactly one int conversion. Text beyond 63 bytes is cut off; the file names
// and dialog questions built here are well below that.
std::string Printf(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string LocalDate(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: year 113, month 10, day
    // 7 at 9:05 gives "2013.11.07.09:05".
    std::snprintf(text, sizeof text, "%4d.%02d.%02d.%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

// A sprite placed with SetPos at z `z`, or null (logged by the texture cache) when the picture is missing.
lf::Sprite* AddSprite(lf::Node* parent, const std::string& file, float x, float y, int z) {
    lf::Sprite* sprite = lf::Sprite::create(file);
    if (sprite == nullptr) return nullptr;
    SetPos(sprite, x, y);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

CSaveLoadLayer::CSaveLoadLayer(CLayerBase* owner, CPlayContext& play)
    : CLayerBase("SaveLoad"), m_pOwner(owner), m_play(play) {}

bool CSaveLoadLayer::init() {
    lf::Log("SaveLoad Layer init()");
    if (!CLayerBase::init()) return false;
    m_pDataManager = CDataManager::getInstance();
    m_pSound = CSoundManager::getInstance();

    m_pMenu = lf::Menu::create();
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 52);
    m_pBackground = lf::Sprite::create("Data_image_backgrund.jpg");
    if (m_pBackground != nullptr) {
        m_pBackground->setAnchorPoint({0, 0});
        m_pBackground->setPosition(0, 0);
        addChild(m_pBackground, 48);
    }
    m_pTitleSprite = lf::Sprite::create("load_text_title.png");
    if (m_pTitleSprite != nullptr) {
        m_pTitleSprite->setPosition(640, 670);
        addChild(m_pTitleSprite, 50);
    }
    m_pTopBar = AddSprite(this, "common_img_top.png", 0, 0, 49);
    // File numbers start at 1, so row 0 uses "Data_image_number_01.png" and row 4
    // "Data_image_number_05.png".
    for (int i = 0; i < kRowCount; ++i)
        m_arrNumber[i] = AddSprite(this, Printf("Data_image_number_0%d.png", i + 1), 50, RowTop(i), 50);

    m_pBack = lf::MenuItemImage::create("inven_button_back_out.png", "inven_button_back_in.png",
                                        [this](lf::Ref*) { onClickBack(); });
    SetPos(m_pBack, 30, 15);
    m_pMenu->addChild(m_pBack);

    // A row's background lies at z 49, between the screen's background (48) and the row's number,
    // thumbnail and labels (50). The sprites may be null if their pictures are missing, so later
    // code checks them; the labels are used unchecked.
    for (int i = 0; i < kRowCount; ++i) {
        m_arrSlot[i] = AddSprite(this, "Data_button_slotbakcground.png", 0, RowTop(i), 49);
        m_arrThumb[i] = AddSprite(this, "Data_image_thumbdefult.png", 120, RowTop(i), 50);
        if (m_arrThumb[i] != nullptr) m_arrThumb[i]->setVisible(false);
        // Stays as the title of a row until drawData finds a saved slot for it.
        m_arrTitle[i] = lf::LabelTTF::create("No Data", "", 36);
        m_arrTitle[i]->setColor({255, 200, 0});
        // Anchored at the middle of its left edge, so titles of different lengths all begin at x
        // 250.
        m_arrTitle[i]->setAnchorPoint({0, 0.5f});
        m_arrTitle[i]->setPosition(SetPos(250, RowTop(i) + 29));
        addChild(m_arrTitle[i], 50);
        // Placeholder text that is never seen: the label is hidden until drawData has given it a
        // real date.
        m_arrDate[i] = lf::LabelTTF::create("2013-11-07 ", "", 30);
        m_arrDate[i]->setColor({255, 255, 255});
        SetPos(m_arrDate[i], 1010, RowTop(i) + 39);
        m_arrDate[i]->setVisible(false);
        addChild(m_arrDate[i], 50);
    }
    // Starts the screen hidden with touch off. It comes last because it also switches the menu's
    // touch, and it runs CloseScreen before any screen has been opened.
    hide();
    return true;
}

void CSaveLoadLayer::setTouchEnabled(bool enabled) {
    CLayerBase::setTouchEnabled(enabled);
    // Null until init has created the menu.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(enabled);
}

void CSaveLoadLayer::show(int mode) {
    // Stored first because the touch handler and showDialog decide by it what a row may do.
    m_iMode = mode;
    OpenScreen(m_pOwner);
    setVisible(true);
    setTouchEnabled(true);
    // Dropping the old selection also disarms a late dialog answer, since hasSelectedSlot then
    // fails.
    updateSelectedSolt(-1);
    drawData();
    if (m_pTitleSprite != nullptr) {
        lf::Texture2D* title = lf::TextureCache::getInstance()->addImage(
            mode == kModeLoad ? "load_text_title.png" : "save_text_title.png");
        if (title != nullptr) m_pTitleSprite->setTexture(title);
    }
}

void CSaveLoadLayer::hide() {
    CloseScreen();
    setVisible(false);
    setTouchEnabled(false);
}

void CSaveLoadLayer::onClickBack() {
    m_pSound->playEffectSound("fxs_inven_closeInven.wav", false);
    hide();
}

void CSaveLoadLayer::drawData() {
    // Refreshes m_arrSceneData, which the loop below, OnTouchesBegan and CanResume read.
    m_pDataManager->loadScene();
    for (int i = 0; i < kRowCount; ++i) {
        const SceneData& slot = m_pDataManager->m_arrSceneData[i];
        if (!slot.saved) {
            // Only the date and thumbnail are hidden for an unsaved slot; the title label is not
            // touched.
            m_arrDate[i]->setVisible(false);
            if (m_arrThumb[i] != nullptr) m_arrThumb[i]->setVisible(false);
            continue;
        }
        m_arrTitle[i]->setString(slot.scene.title);
        m_arrDate[i]->setString(LocalDate(static_cast<std::time_t>(slot.time)));
        m_arrDate[i]->setVisible(true);
        // An empty name (one the slot file's reader refused) shows no thumbnail, nor the last one shown.
        lf::Texture2D* picture = slot.scene.spriteName.empty()
                                     ? nullptr
                                     : lf::TextureCache::getInstance()->addImage(slot.scene.spriteName);
        // The thumbnail is shown only if its picture loaded, so a row cannot display a picture
        // left over from an earlier fill.
        if (m_arrThumb[i] != nullptr) {
            if (picture != nullptr) m_arrThumb[i]->setTexture(picture);
            m_arrThumb[i]->setVisible(picture != nullptr);
        }
    }
}

// Repaints all rows, not just the two that changed, so calling it again with the same slot is
// harmless. With -1 no index matches and each row turns grey.
void CSaveLoadLayer::updateSelectedSolt(int slot) {
    m_iSelected = slot;
    for (int i = 0; i < kRowCount; ++i) {
        const bool selected = i == slot;
        m_arrTitle[i]->setColor(selected ? kSelected : kUnselected);
        m_arrDate[i]->setColor(selected ? kSelected : kUnselected);
        lf::TextureCache* cache = lf::TextureCache::getInstance();
        if (m_arrSlot[i] != nullptr) {
            // A texture that fails to load leaves the previous one in place.
            if (lf::Texture2D* back = cache->addImage(selected ? "Data_button_slotbakcground_selected.png"
                                                               : "Data_button_slotbakcground.png"))
                m_arrSlot[i]->setTexture(back);
        }
        if (m_arrNumber[i] != nullptr) {
            if (lf::Texture2D* number = cache->addImage(
                    Printf(selected ? "Data_image_number_0%d_f.png" : "Data_image_number_0%d.png", i + 1)))
                m_arrNumber[i]->setTexture(number);
        }
    }
}

void CSaveLoadLayer::OnTouchesBegan(const lf::Vec2& point) {
    for (int i = 0; i < kRowCount; ++i) {
        // The background sprite is the row's touch area, so a row without one cannot be touched.
        if (m_arrSlot[i] == nullptr || !m_arrSlot[i]->boundingBox().containsPoint(point)) continue;
        if (m_iMode == kModeSave || m_pDataManager->m_arrSceneData[i].saved) {
            // Set before showDialog, which puts the row's number into the question.
            m_iSelected = i;
            m_pSound->playEffectSound("fxs_saveList_touchedSlot.wav", false);
            showDialog();
        }
        // The first row hit ends the search, even when it is an empty one in load mode, which asks
        // nothing.
        break;
    }
    // Runs for misses as well, where it repaints the selection unchanged.
    updateSelectedSolt(m_iSelected);
}

void CSaveLoadLayer::showDialog() {
    // The dialog is created once and reused; z 120 puts it above the menu at 52.
    if (m_pDialog == nullptr) m_pDialog = AddDialog<CDialogLayer>(this, 120);
    const bool load = m_iMode == kModeLoad;
    // The mode at the time of asking picks both the question and the answer's handler. Row 2 in
    // load mode gives "[03]" and loadSelectedSlot.
    m_pDialog->show(
        Printf(load ? "[%02d]불러오시겠습니까?" : "[%02d]저장하시겠습니까?", m_iSelected + 1),
        DialogSelector(load ? &CSaveLoadLayer::loadSelectedSlot : &CSaveLoadLayer::saveSelectedSlot),
        DialogSelector(&CSaveLoadLayer::hideDialog));
}

void CSaveLoadLayer::hideDialog(lf::Ref* /*dialog*/) {
    // Declining leaves the slots alone and only clears the selection.
    updateSelectedSolt(-1);
}

bool CSaveLoadLayer::hasSelectedSlot() const {
    // An answer can arrive after the selection it was asked for has gone (the screen shown again within
    // the answer's 0.1 s): then there is no slot to save into or to load.
    return m_iSelected >= 0 && m_iSelected < kRowCount;
}

void CSaveLoadLayer::saveSelectedSlot(lf::Ref* /*dialog*/) {
    if (!hasSelectedSlot()) return;
    // Touch stays off while the slot is written and the rows are filled again.
    setTouchEnabled(false);
    // Without a running script only the log line is skipped.
    if (CScriptLayer* script = m_play.playScript())
        lf::Log("BookMark Name : %s", script->GetBookMark().c_str());
    m_pDataManager->saveSlot(m_iSelected);
    // Reads the file back, so the row shows what was actually stored. The row stays selected
    // afterwards.
    drawData();
    setTouchEnabled(true);
}

bool CSaveLoadLayer::CanResume(const CPlayContext& play, int slot) {
    // Uses the slot data already in memory and does not check `slot`, so the caller must have
    // loaded the slots and pass a valid index.
    const std::string& name = CDataManager::getInstance()->m_arrSceneData[slot].scene.name;
    if (play.hasScript(name)) return true;
    lf::Log(lf::LogLevel::Warning, "%s resumes at script %s, which the story does not have: not loaded",
            CDataManager::slotLabel(slot).c_str(), lf::Quote(name).c_str());
    return false;
}

void CSaveLoadLayer::loadSelectedSlot(lf::Ref* /*dialog*/) {
    if (!hasSelectedSlot()) return;
    // Checked before anything is stopped or switched off, so a refused load leaves the screen
    // usable with its sound running.
    if (!CanResume(m_play, m_iSelected)) {
        // Also created once, one z step above the question dialog.
        if (m_pNotice == nullptr) m_pNotice = AddDialog<CDialogLayer2>(this, 121);
        m_pNotice->show(kSceneGoneMessage, nullptr);
        updateSelectedSolt(-1);
        return;
    }
    hideAdd();
    m_pSound->stopEffectSound();
    if (m_pSound->isEnableBGM()) m_pSound->stopBGM();
    setTouchEnabled(false);
    // Slot and name are copied to locals before play is entered, so restoreSlot gets the same pair
    // whatever enterPlay changes.
    const int slot = m_iSelected;
    const std::string name = m_pDataManager->m_arrSceneData[slot].scene.name;
    // The new scene is requested before the slot is restored. The running scene goes only at the
    // frame's scene switch, so this layer can still make the next call. Touch is not switched back
    // on, because the screen is being left.
    m_play.enterPlay(name);
    m_pDataManager->restoreSlot(slot, name);
}

void CSaveLoadLayer::hideAdd() {
    DeviceConfig::SetStatus(kHideAd);
}
