// The yes/no question.
#include "screens/CDialogLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"

namespace {
// The answer on its way to the owner after a press; a new question drops it.
constexpr int kAnswerActionTag = 0x5D1B;
}  // namespace

CDialogLayer::CDialogLayer(CLayerBase* owner) : CDialogBase("Dailog", owner) {}

bool CDialogLayer::init() {
    if (!CLayerBase::init()) return false;
    BuildFrame("Dialog_image_back.png");
    m_pYesItem =
        AddButton("Dialog_button_out.png", "Dialog_button_in.png", 510, 250, [this] { onClickOK(); });
    m_pNoItem =
        AddButton("Dialog_button_out.png", "Dialog_button_in.png", 770, 250, [this] { onClickCancel(); });
    m_pMessage = lf::LabelTTF::create("메시지", "", 40);
    m_pMessage->setPosition(640, 430);
    addChild(m_pMessage, 130);
    AddCaption("btn_pup_yes.png", m_pYesItem);
    AddCaption("btn_pup_no.png", m_pNoItem);
    hide();
    return true;
}

void CDialogLayer::show(const std::string& message, DialogCallback yes, DialogCallback no) {
    // An answer to the last question that has not arrived yet would reach the owner as the answer to
    // this one (the owner takes touches again at a press, so it may ask again within that 0.1 s).
    stopActionByTag(kAnswerActionTag);
    m_pMessage->setString(message);
    m_pfnYes = yes;
    m_pfnNo = no;
    m_bShow = true;
    BeginShow();
}

void CDialogLayer::show(const std::string& message, DialogCallback yes, DialogCallback no,
                        const std::string& /*yesCaption*/, const std::string& /*noCaption*/) {
    show(message, yes, no);
}

void CDialogLayer::hide() {
    CDialogBase::hide();
    m_bShow = false;
}

void CDialogLayer::Close(DialogCallback callback, void (CDialogLayer::*answer)()) {
    if (m_pOwner == nullptr || callback == nullptr) {
        CloseByButton();
        return;
    }
    // The owner takes no touch until the answer has reached it: a second tap inside the 0.1 s would
    // otherwise land on whatever lies under the button (a save row) and ask a question that drops this
    // answer.
    CloseByButton(false);
    m_bShow = false;
    lf::Action* reply =
        lf::Sequence::create(lf::DelayTime::create(0.1f), lf::CallFunc::create([this, answer] {
                                 CloseScreen();
                                 (this->*answer)();
                             }));
    reply->setTag(kAnswerActionTag);
    runAction(reply);
}

void CDialogLayer::onClickOK() {
    Close(m_pfnYes, &CDialogLayer::actionOK);
}

void CDialogLayer::onClickCancel() {
    Close(m_pfnNo, &CDialogLayer::actionCancel);
}

void CDialogLayer::OnBackKey() {
    // Not while an answer is on its way.
    if (m_bShow) onClickCancel();
}

void CDialogLayer::actionOK() {
    Answer(m_pfnYes);
}

void CDialogLayer::actionCancel() {
    Answer(m_pfnNo);
}
