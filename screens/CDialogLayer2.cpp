// The one-button notice.
#include "screens/CDialogLayer2.h"

#include "engine/core/Label.h"
#include "engine/core/Menu.h"

// Shows a message with a single button whose press closes the notice and then calls the latest
// show()'s callback. init() has to run before show(), which writes to the label at once.
CDialogLayer2::CDialogLayer2(CLayerBase* owner) : CDialogBase("Dailog", owner) {}

bool CDialogLayer2::init() {
    if (!CLayerBase::init()) return false;
    BuildFrame("Dialog_image_back.png");
    m_pConfirmItem =
        AddButton("Dialog_button_out.png", "Dialog_button_in.png", 640, 250, [this] { onClickOK(); });
    m_pMessage = lf::LabelTTF::create("메시지", "", 40);
    m_pMessage->setPosition(640, 430);
    addChild(m_pMessage, 130);
    // Needs the finished button, whose place it reads: (640, 250) puts the caption at (640, 265).
    AddCaption("btn_pup_conf.png", m_pConfirmItem);
    hide();
    return true;
}

void CDialogLayer2::show(const std::string& message, DialogCallback confirm) {
    m_pMessage->setString(message);
    m_pfnConfirm = confirm;
    BeginShow();
}

void CDialogLayer2::show(const std::string& message, DialogCallback confirm, const std::string& /*caption*/) {
    show(message, confirm);
}

void CDialogLayer2::onClickOK() {
    CloseByButton();
    // Runs last, so the callback may show this notice again with another message.
    Answer(m_pfnConfirm);
}
