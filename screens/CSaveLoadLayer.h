// The save and load screen ("SaveLoad"): the five player slots (01 to 05) with title, date and
// thumbnail, re-read from the slot file on every show. In save mode a touched row asks to save the
// running game there; in load mode a touched saved row asks to load it and enters play. The continue
// slot is never shown here.
#pragma once

#include <array>
#include <string>

#include "framework/CLayerBase.h"

namespace lf {
class LabelTTF;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace lf

class CDataManager;
class CDialogLayer;
class CDialogLayer2;
class CPlayContext;
class CSoundManager;

class CSaveLoadLayer : public CLayerBase {
public:
    static constexpr int kModeSave = 1;
    static constexpr int kModeLoad = 2;
    static constexpr int kRowCount = 5;
    // The notice shown instead of play when a slot's scene is gone from the story.
    static constexpr const char* kSceneGoneMessage = "저장된 장면을\n찾을 수 없습니다.";

    // Whether play can resume at `slot`'s scene: the story has a script of its name. When it has not,
    // a warning names the slot and the script, and the slot is left as it is: a load would enter an
    // empty scene, and the next save there would keep the dead end.
    static bool CanResume(const CPlayContext& play, int slot);

    // `owner` is the layer whose touch it takes while it shows; `play` the play it saves and the way
    // into the play it loads.
    CSaveLoadLayer(CLayerBase* owner, CPlayContext& play);

    bool init() override;
    // The layer's and the menu's touch.
    void setTouchEnabled(bool enabled) override;
    // Takes the owner's touch, shows the screen in `mode` with no row selected and the slots re-read.
    void show(int mode);
    // Gives the screen under it its touch back and hides the screen.
    void hide();
    void onClickBack();
    // The back key presses the back button.
    void OnBackKey() override { onClickBack(); }
    // Re-reads the slot file and fills the five rows.
    void drawData();
    // Selects `slot` (-1: none) and recolours the rows.
    void updateSelectedSolt(int slot);
    // A touched row: any in save mode, a saved one in load mode, asks its question.
    void OnTouchesBegan(const lf::Vec2& point) override;
    void showDialog();
    // The question's answers.
    void hideDialog(lf::Ref* dialog);
    void saveSelectedSlot(lf::Ref* dialog);
    void loadSelectedSlot(lf::Ref* dialog);
    void hideAdd();

    int GetMode() const { return m_iMode; }
    int GetSelectedSlot() const { return m_iSelected; }
    CDialogLayer* GetDialog() const { return m_pDialog; }
    CDialogLayer2* GetNotice() const { return m_pNotice; }
    lf::LabelTTF* GetTitleLabel(int row) const { return m_arrTitle[row]; }
    lf::LabelTTF* GetDateLabel(int row) const { return m_arrDate[row]; }
    lf::Sprite* GetThumbnail(int row) const { return m_arrThumb[row]; }
    lf::Sprite* GetSlotBackground(int row) const { return m_arrSlot[row]; }

private:
    CLayerBase* m_pOwner;  // borrowed
    CPlayContext& m_play;  // the play scene, or the context outside play; outlives it
    CDataManager* m_pDataManager = nullptr;
    int m_iMode = kModeLoad;
    bool hasSelectedSlot() const;

    int m_iSelected = -1;
    lf::Menu* m_pMenu = nullptr;  // children
    lf::Sprite* m_pBackground = nullptr;
    lf::Sprite* m_pTitleSprite = nullptr;
    lf::Sprite* m_pTopBar = nullptr;
    std::array<lf::Sprite*, kRowCount> m_arrNumber{};
    lf::MenuItemImage* m_pBack = nullptr;  // child of the menu
    std::array<lf::Sprite*, kRowCount> m_arrSlot{};
    std::array<lf::Sprite*, kRowCount> m_arrThumb{};
    std::array<lf::LabelTTF*, kRowCount> m_arrTitle{};
    std::array<lf::LabelTTF*, kRowCount> m_arrDate{};
    CDialogLayer* m_pDialog = nullptr;   // child, created on first use
    CDialogLayer2* m_pNotice = nullptr;  // child, created on first use: kSceneGoneMessage
    CSoundManager* m_pSound = nullptr;   // the sound singleton
};
