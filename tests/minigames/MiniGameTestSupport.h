// What the puzzle tests share: a running play scene on the puzzle story, launching a puzzle the way a
// script does, answering its dialogs with taps, and reading which picture a sprite shows.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Sprite.h"
#include "minigames/CMiniGameLayer.h"
#include "screens/CDialogLayer.h"
#include "screens/CDialogLayer2.h"
#include "tests/play/PlayTestSupport.h"

namespace lf_test {

class MiniGameTest : public PlayTest {
protected:
    // Runs the fixture script `name` up to its "함수호출": the puzzle is on screen afterwards.
    void Launch(const std::string& name) {
        scene_->loadScript(name);
        engine_->step(2);
    }

    // Waits for the success dialog to take touches and confirms it.
    void ConfirmSuccess(const CMiniGameLayer* puzzle) {
        ASSERT_NE(puzzle->getSuccessDialog(), nullptr);
        engine_->advance(0.15);
        TapOn(puzzle->getSuccessDialog()->GetConfirmItem());
    }
    // Waits for the retry dialog and answers it; the answer arrives 0.1 s after the dialog closes.
    void AnswerRetry(const CMiniGameLayer* puzzle, bool retry) {
        ASSERT_NE(puzzle->getFailDialog(), nullptr);
        engine_->advance(0.15);
        TapOn(retry ? puzzle->getFailDialog()->GetYesItem() : puzzle->getFailDialog()->GetNoItem());
        engine_->advance(0.15);
    }
    bool DialogShown(const lf::Layer* dialog) const { return dialog != nullptr && dialog->isVisible(); }

    // The file name of the picture `sprite` shows.
    static std::string ImageOf(const lf::Sprite* sprite) {
        if (sprite == nullptr || sprite->getTexture() == nullptr) return "";
        return std::filesystem::path(sprite->getTexture()->getPath()).filename().string();
    }

    int CountAudio(const std::string& op, const std::string& file) const {
        const auto& ops = engine_->audio().ops();
        return static_cast<int>(std::count_if(
            ops.begin(), ops.end(), [&](const lf::AudioOp& o) { return o.op == op && o.file == file; }));
    }
    int Var(const std::string& name) const { return layer_->GetVariable(name); }
};

}  // namespace lf_test
