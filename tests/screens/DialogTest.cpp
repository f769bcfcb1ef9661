// The three modal dialogs on the fixed-step clock: the owner's touches go at once, the dialog answers
// touches 0.1 s later, a press closes it, and the answer reaches the owner with its touches 0.1 s after
// closing (yes/no) or at once (one button, comment prompt).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/platform/headless/HeadlessEngine.h"
#include "framework/CSceneBase.h"
#include "framework/SceneSwitch.h"
#include "screens/CCommentDialogLayer.h"
#include "screens/CDialogLayer.h"
#include "screens/CDialogLayer2.h"

namespace {

class DialogScene : public CSceneBase {
public:
    DialogScene() : CSceneBase("Dialogs", 1280, 720, false) {}
};

// An owner that records every answer with the dialog it came from.
class OwnerLayer : public CLayerBase {
public:
    OwnerLayer() : CLayerBase("Owner") {}
    void onYes(lf::Ref* dialog) { answers.push_back({"yes", dialog}); }
    void onNo(lf::Ref* dialog) { answers.push_back({"no", dialog}); }

    struct Answer {
        std::string name;
        lf::Ref* dialog;
    };
    std::vector<Answer> answers;
};

lf::HeadlessEngine::Options SampleContent() {
    lf::HeadlessEngine::Options options;
    options.resourceRoots = {LANTERNFLY_RESOURCE_DIR};
    return options;
}

class DialogTest : public testing::Test {
protected:
    DialogTest() {
        auto* scene = SwitchScene<DialogScene>();
        owner_ = new OwnerLayer();
        scene->AddLayer(owner_, 0);
        owner_->setTouchEnabled(true);
        engine_.step();
    }

    // Taps a point given in design units from the lower left (the window is the design size).
    void TapDesign(float x, float y) { engine_.tap(x, 720 - y); }
    int EffectsPlayed(const std::string& file) {
        int n = 0;
        for (const auto& [id, effect] : engine_.audio().effects()) n += effect.file == file;
        return n;
    }

    lf::HeadlessEngine engine_{SampleContent()};
    OwnerLayer* owner_ = nullptr;
};

}  // namespace

TEST_F(DialogTest, EveryButtonHandsTouchOverAndAnswersOnTime) {
    struct Case {
        const char* label;
        std::function<CDialogBase*(OwnerLayer*)> open;  // creates and shows the dialog
        lf::Vec2 button;                                // design point of the pressed button
        std::string answer;
        int answerFrames;  // frames from the press's own frame to the answer's, both counted (0.1 s: 6)
    };
    const DialogCallback yes = DialogSelector(&OwnerLayer::onYes);
    const DialogCallback no = DialogSelector(&OwnerLayer::onNo);
    const Case cases[] = {
        {"yes/no dialog, yes",
         [&](OwnerLayer* o) {
             auto* d = AddDialog<CDialogLayer>(o, 120);
             d->show("저장하시겠습니까?", yes, no);
             return d;
         },
         {510, 250},
         "yes",
         6},
        {"yes/no dialog, no",
         [&](OwnerLayer* o) {
             auto* d = AddDialog<CDialogLayer>(o, 120);
             d->show("저장하시겠습니까?", yes, no, "예", "아니요");
             return d;
         },
         {770, 250},
         "no",
         6},
        {"one-button dialog",
         [&](OwnerLayer* o) {
             auto* d = AddDialog<CDialogLayer2>(o, 120);
             d->show("성공", yes);
             return d;
         },
         {640, 250},
         "yes",
         1},
        {"comment prompt, link",
         [&](OwnerLayer* o) {
             auto* d = AddDialog<CCommentDialogLayer>(o, 120);
             d->show("", yes, no);
             return d;
         },
         {510, 320},
         "yes",
         1},
        {"comment prompt, exit",
         [&](OwnerLayer* o) {
             auto* d = AddDialog<CCommentDialogLayer>(o, 120);
             d->show("", yes, no, "링크", "종료");
             return d;
         },
         {510, 190},
         "no",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        owner_->answers.clear();
        CDialogBase* dialog = c.open(owner_);
        EXPECT_FALSE(owner_->isTouchEnabled());
        EXPECT_FALSE(dialog->isVisible());

        // The touch that opened it lands while the dialog is not yet touchable.
        TapDesign(c.button.x, c.button.y);
        engine_.step(5);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->isTouchEnabled());
        EXPECT_TRUE(owner_->answers.empty());
        engine_.step();  // 0.1 s after show
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isTouchEnabled());
        EXPECT_FALSE(owner_->isTouchEnabled());

        const int sounds = EffectsPlayed("fxs_inven_touchedFnBtn.wav");
        TapDesign(c.button.x, c.button.y);
        engine_.step();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->isTouchEnabled());
        EXPECT_EQ(EffectsPlayed("fxs_inven_touchedFnBtn.wav"), sounds + 1);
        if (c.answerFrames > 1) {
            // A delayed answer brings the owner's touches with it, so nothing else can be touched first.
            EXPECT_TRUE(owner_->answers.empty());
            engine_.step(c.answerFrames - 2);
            EXPECT_TRUE(owner_->answers.empty());
            EXPECT_FALSE(owner_->isTouchEnabled());
            engine_.step();
        }
        EXPECT_TRUE(owner_->isTouchEnabled());
        ASSERT_EQ(owner_->answers.size(), 1u);
        EXPECT_EQ(owner_->answers[0].name, c.answer);
        EXPECT_EQ(owner_->answers[0].dialog, dialog);
        engine_.step(10);
        EXPECT_EQ(owner_->answers.size(), 1u);
        owner_->removeChild(dialog, true);
    }
}

TEST_F(DialogTest, IsShownFromShowUntilHideAndStartsHidden) {
    auto* dialog = AddDialog<CDialogLayer>(owner_, 120);
    EXPECT_FALSE(dialog->isShow());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->GetName(), "Dailog");
    dialog->show("종료하시겠습니까?", nullptr, nullptr);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_FALSE(dialog->isVisible());
    engine_.step(6);
    EXPECT_TRUE(dialog->isShow());
    dialog->hide();
    EXPECT_FALSE(dialog->isShow());
    EXPECT_TRUE(owner_->isTouchEnabled());
}

TEST_F(DialogTest, APressWithoutACallbackOnlyCloses) {
    auto* dialog = AddDialog<CDialogLayer>(owner_, 120);
    dialog->show("질문", nullptr, DialogSelector(&OwnerLayer::onNo));
    engine_.step(6);
    TapDesign(510, 250);
    engine_.step(10);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isShow());
    EXPECT_TRUE(owner_->isTouchEnabled());
    EXPECT_TRUE(owner_->answers.empty());
}

TEST_F(DialogTest, ASecondShowReplacesTheMessageAndTheCallbacks) {
    auto* dialog = AddDialog<CDialogLayer>(owner_, 120);
    dialog->show("첫 번째", DialogSelector(&OwnerLayer::onNo), nullptr);
    engine_.step(6);
    dialog->show("두 번째", DialogSelector(&OwnerLayer::onYes), nullptr, "예", "아니요");
    EXPECT_EQ(dialog->GetMessageLabel()->getString(), "두 번째");
    // The captions are not drawn as text: the buttons carry their caption pictures.
    for (lf::Node* child : dialog->getChildren()) {
        if (auto* label = dynamic_cast<lf::LabelTTF*>(child)) {
            EXPECT_EQ(label, dialog->GetMessageLabel());
        }
    }
    engine_.step(6);
    TapDesign(510, 250);
    engine_.step(7);
    ASSERT_EQ(owner_->answers.size(), 1u);
    EXPECT_EQ(owner_->answers[0].name, "yes");
}

TEST_F(DialogTest, AnOwnerThatHidesBeforeTheDialogAppearsKeepsItHidden) {
    // The main menu toggles its exit question with the back key; two presses inside 0.1 s must leave
    // the question closed and the menu touchable.
    auto* dialog = AddDialog<CDialogLayer>(owner_, 120);
    dialog->show("종료하시겠습니까?", nullptr, nullptr);
    engine_.step(2);
    dialog->hide();
    engine_.step(10);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isTouchEnabled());
    EXPECT_TRUE(owner_->isTouchEnabled());
}

TEST_F(DialogTest, AQuestionAskedAgainBeforeTheLastAnswerArrivesGetsOnlyItsOwnAnswer) {
    // The load screen asks again when a slot is touched inside the 0.1 s after a "no": that late "no"
    // cleared the new selection, and the following "yes" loaded no slot.
    auto* dialog = AddDialog<CDialogLayer>(owner_, 120);
    dialog->show("[01]불러오시겠습니까?", DialogSelector(&OwnerLayer::onYes),
                 DialogSelector(&OwnerLayer::onNo));
    engine_.step(6);
    TapDesign(770, 250);
    engine_.step(2);
    dialog->show("[02]불러오시겠습니까?", DialogSelector(&OwnerLayer::onYes),
                 DialogSelector(&OwnerLayer::onNo));
    engine_.step(6);
    EXPECT_TRUE(owner_->answers.empty());
    TapDesign(510, 250);
    engine_.step(10);
    ASSERT_EQ(owner_->answers.size(), 1u);
    EXPECT_EQ(owner_->answers[0].name, "yes");
}
