// The one-button notice ("Dailog"): a message over a confirm button, the puzzles' success and failure
// notices. Showing it takes the owner's touches at once and makes it touchable 0.1 s later; the press
// closes it, gives the touches back and answers the owner at once.
#pragma once

#include <string>

#include "screens/CDialogBase.h"

namespace lf {
class LabelTTF;
}  // namespace lf

class CDialogLayer2 : public CDialogBase {
public:
    explicit CDialogLayer2(CLayerBase* owner);

    // Builds the button, background, message and caption, then hides.
    bool init() override;
    void show(const std::string& message, DialogCallback confirm);
    // The caption is accepted for the callers' sake; the button carries its own caption picture.
    void show(const std::string& message, DialogCallback confirm, const std::string& caption);
    void onClickOK();
    // The back key presses the button.
    void OnBackKey() override { onClickOK(); }

    lf::MenuItemImage* GetConfirmItem() const { return m_pConfirmItem; }
    lf::LabelTTF* GetMessageLabel() const { return m_pMessage; }

private:
    lf::MenuItemImage* m_pConfirmItem = nullptr;  // child of the menu
    lf::LabelTTF* m_pMessage = nullptr;           // child
    DialogCallback m_pfnConfirm = nullptr;
};
