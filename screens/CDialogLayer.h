// The yes/no question ("Dailog"): a message over two picture buttons. Showing it takes the owner's
// touches at once and makes the dialog touchable 0.1 s later; a press closes it, and its answer reaches
// the owner 0.1 s later together with the touches, unless the dialog is shown again first (a press with
// no answer gives the touches back at once). So the answer is the only thing a quick second tap can reach.
#pragma once

#include <string>

#include "screens/CDialogBase.h"

namespace lf {
class LabelTTF;
}  // namespace lf

class CDialogLayer : public CDialogBase {
public:
    explicit CDialogLayer(CLayerBase* owner);

    // Builds the buttons, background, message and captions, then hides.
    bool init() override;
    void show(const std::string& message, DialogCallback yes, DialogCallback no);
    // The captions are accepted for the callers' sake; the buttons carry their own caption pictures.
    void show(const std::string& message, DialogCallback yes, DialogCallback no,
              const std::string& yesCaption, const std::string& noCaption);
    void hide() override;
    void onClickOK();
    void onClickCancel();
    // The back key answers no.
    void OnBackKey() override;
    void actionOK();
    void actionCancel();
    // True from show() on, before the dialog is visible, until hide().
    bool isShow() const { return m_bShow; }

    lf::MenuItemImage* GetYesItem() const { return m_pYesItem; }
    lf::MenuItemImage* GetNoItem() const { return m_pNoItem; }
    lf::LabelTTF* GetMessageLabel() const { return m_pMessage; }

private:
    // Plays the button sound, hides, and after 0.1 s gives the screen under it its touches and runs
    // `answer`, if there is an owner and `callback`; otherwise the touches go back at once.
    void Close(DialogCallback callback, void (CDialogLayer::*answer)());

    lf::MenuItemImage* m_pYesItem = nullptr;  // children of the menu
    lf::MenuItemImage* m_pNoItem = nullptr;
    lf::LabelTTF* m_pMessage = nullptr;  // child
    bool m_bShow = false;
    DialogCallback m_pfnYes = nullptr;
    DialogCallback m_pfnNo = nullptr;
};
