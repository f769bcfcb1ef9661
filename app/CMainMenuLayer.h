// The title screen and main menu ("MainMenu"), the main menu scene's only layer: title music, the title
// picture with its flickering film scratches until the player touches the screen, then the menu slides
// in (continue, new game, load, settings and three small host buttons). It drives the host's
// advertisement, the once-a-day notification, the comment prompt and the exit question through status
// codes (DeviceConfig), and reads the host's answer once per frame.
#pragma once

#include <array>
#include <string>

#include "engine/core/Geometry.h"
#include "framework/CLayerBase.h"
#include "screens/CDialogBase.h"

namespace lf {
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace lf

class CCommentDialogLayer;
class CDialogLayer;
class CDialogLayer2;
class CMainMenuScene;
class COptionLayer;
class CSaveLoadLayer;
class CSoundManager;

class CMainMenuLayer : public CLayerBase {
public:
    explicit CMainMenuLayer(CMainMenuScene* scene);

    bool init() override;
    // Reads the host's answer: 1103 clears the notification flag, 1104 sets it; both give touch back.
    void OnUpdate(float dt) override;
    // While the touch message blinks: brings in the menu.
    void OnTouchesBegan(const lf::Vec2& point) override;
    // Closes the screen or question on top as its own back button or "no" does; with none open, plays
    // the button sound and asks the exit question.
    void keyBackClicked() override;
    // The layer's and the menu's touch, then 1112 (hide the advertisement) whatever `enabled` is.
    void setTouchEnabled(bool enabled) override;

    // Title.
    void actionStartTouch();
    void actionScratch(lf::Node* sprite);
    void showTouchMessage();
    void actionBackground();
    void afterActionBackground();
    void showMenuButtons();
    void showSubButtons();
    // Whether the continue slot holds a save, re-read from the file.
    bool isPlayed();

    // Menu actions.
    void onClickContinue();
    void onClickNewGame();
    void startNewGame(lf::Ref* dialog);
    void onClickLoad();
    void onClickConfiguration();
    void onClickKakao();
    void onClickWebView();
    void goToWebpage(lf::Ref* dialog);
    void onClickCommentDirect();
    void goToDirectCommentWebpage(lf::Ref* dialog);

    // Exit.
    void showExitDialog();
    void checkComment(lf::Ref* dialog);
    void showComment();
    void onClickComment(lf::Ref* dialog);
    void executeExit(lf::Ref* dialog);
    void exitApplication();

    // Daily notification and advertisement.
    void checkDaily();
    void showNotification();
    void showAdd();
    void startAdd();
    void hideAdd();

    bool isWaitingForTouch() const { return m_bWaitTouch; }
    lf::Menu* GetMenu() const { return m_pMenu; }
    CDialogLayer* GetQuestionDialog() const { return m_pDialog; }
    CDialogLayer2* GetNotice() const { return m_pNotice; }
    CCommentDialogLayer* GetCommentDialog() const { return m_pCommentDialog; }
    CSaveLoadLayer* GetSaveLoadLayer() const { return m_pSaveLoad; }
    COptionLayer* GetOptionLayer() const { return m_pOption; }

private:
    // A menu button with its sound, placed and transparent.
    lf::MenuItemImage* AddMenuButton(const std::string& normal, const std::string& selected,
                                     const char* sound, void (CMainMenuLayer::*action)());
    // The question dialog, created on first use at z `z`, asking `message`.
    void Ask(const std::string& message, DialogCallback yes, const std::string& noCaption, int z);

    CMainMenuScene* m_pScene;  // borrowed: the owning scene
    lf::Menu* m_pMenu = nullptr;
    lf::Sprite* m_pBackground1 = nullptr;  // children; null when a picture is missing
    lf::Sprite* m_pBackground2 = nullptr;
    lf::Sprite* m_pTouchMessage = nullptr;
    lf::Sprite* m_pTitleTag = nullptr;
    std::array<lf::Sprite*, 4> m_arrScratch{};
    std::array<lf::Vec2, 4> m_arrScratchBase{};
    lf::Sprite* m_pTitle = nullptr;
    lf::Sprite* m_pSubTitle = nullptr;
    lf::MenuItemImage* m_pContinue = nullptr;  // children of the menu
    lf::MenuItemImage* m_pNewGame = nullptr;
    lf::MenuItemImage* m_pLoad = nullptr;
    lf::MenuItemImage* m_pSetup = nullptr;
    lf::MenuItemImage* m_pKakao = nullptr;
    lf::MenuItemImage* m_pWebView = nullptr;
    lf::MenuItemImage* m_pCommentDirect = nullptr;
    bool m_bWaitTouch = false;
    CSaveLoadLayer* m_pSaveLoad = nullptr;  // children, created on first use
    COptionLayer* m_pOption = nullptr;
    CDialogLayer* m_pDialog = nullptr;
    CDialogLayer2* m_pNotice = nullptr;  // continue's notice of a scene gone from the story
    CSoundManager* m_pSound = nullptr;   // the sound singleton
    CCommentDialogLayer* m_pCommentDialog = nullptr;
};
