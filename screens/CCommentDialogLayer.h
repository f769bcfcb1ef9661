// The main menu's comment prompt ("CommentDailog"): a picture that carries its own question, a link
// button and an exit button. Showing it takes the owner's touches at once and makes it touchable 0.1 s
// later; a press closes it, gives the touches back and answers the owner at once.
#pragma once

#include <string>

#include "screens/CDialogBase.h"

class CCommentDialogLayer : public CDialogBase {
public:
    explicit CCommentDialogLayer(CLayerBase* owner);

    // Builds the two buttons and the background, then hides.
    bool init() override;
    // The message is accepted for the callers' sake; the background picture carries the question.
    void show(const std::string& message, DialogCallback link, DialogCallback exit);
    void show(const std::string& message, DialogCallback link, DialogCallback exit,
              const std::string& linkCaption, const std::string& exitCaption);
    // The link button.
    void onClickOK();
    // The exit button.
    void onClickCancel();
    // The back key presses the exit button: the player has already chosen to quit.
    void OnBackKey() override { onClickCancel(); }

    lf::MenuItemImage* GetLinkItem() const { return m_pLinkItem; }
    lf::MenuItemImage* GetExitItem() const { return m_pExitItem; }

private:
    lf::MenuItemImage* m_pLinkItem = nullptr;  // children of the menu
    lf::MenuItemImage* m_pExitItem = nullptr;
    DialogCallback m_pfnLink = nullptr;
    DialogCallback m_pfnExit = nullptr;
};
