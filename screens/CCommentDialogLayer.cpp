// The comment prompt.
#include "screens/CCommentDialogLayer.h"

#include "engine/core/Menu.h"

// Ties two picture buttons to the two callbacks given to the latest show(). A press closes the
// dialog through the base class first and then calls the stored callback on the owner.
CCommentDialogLayer::CCommentDialogLayer(CLayerBase* owner) : CDialogBase("CommentDailog", owner) {}

bool CCommentDialogLayer::init() {
    if (!CLayerBase::init()) return false;
    BuildFrame("comment_bg.png");
    // Both well inside the picture's inner frame (its lower edge at y 166), one over the other.
    m_pLinkItem =
        AddButton("comment_btn_link_n.png", "comment_btn_link_s.png", 510, 345, [this] { onClickOK(); });
    m_pExitItem =
        AddButton("comment_btn_exit_n.png", "comment_btn_exit_s.png", 510, 225, [this] { onClickCancel(); });
    // Comes after BuildFrame has made the menu, so that the menu's touch goes off together with
    // the layer's.
    hide();
    return true;
}

void CCommentDialogLayer::show(const std::string& /*message*/, DialogCallback link, DialogCallback exit) {
    m_pfnLink = link;
    m_pfnExit = exit;
    BeginShow();
}

void CCommentDialogLayer::show(const std::string& message, DialogCallback link, DialogCallback exit,
                               const std::string& /*linkCaption*/, const std::string& /*exitCaption*/) {
    show(message, link, exit);
}

void CCommentDialogLayer::onClickOK() {
    // Closing comes first: if the callback shows this dialog again, a later hide() would drop that
    // new show.
    CloseByButton();
    Answer(m_pfnLink);
}

void CCommentDialogLayer::onClickCancel() {
    CloseByButton();
    Answer(m_pfnExit);
}
