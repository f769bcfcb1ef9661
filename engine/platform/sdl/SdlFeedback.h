// The desktop's stand-in for vibration on SDL2: the rumble of every connected game controller (SDL's
// game controller subsystem, opened and closed as controllers come and go) and the picture offset of the
// window's renderer. Only a platform with a window makes one.
#pragma once

#include <vector>

#include "engine/core/Platform.h"

union SDL_Event;
struct _SDL_GameController;

namespace lf {

class SdlRenderer;

class SdlFeedback : public Feedback {
public:
    // Starts SDL's game controller subsystem (one warning when it cannot, and then nothing rumbles).
    // `renderer` shows the picture offset; it must outlive this.
    explicit SdlFeedback(SdlRenderer* renderer);
    ~SdlFeedback() override;
    SdlFeedback(const SdlFeedback&) = delete;
    SdlFeedback& operator=(const SdlFeedback&) = delete;

    bool rumble(int milliseconds) override;
    void setPictureOffset(const Vec2& offset) override;

    // A controller plugged in or pulled out (SDL sends one for each already there at start).
    void handleEvent(const SDL_Event& event);

private:
    SdlRenderer* renderer_;
    bool ready_ = false;  // the subsystem is ours to quit
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace lf
