// Game controller rumble and the picture offset for the desktop's vibration (see SdlFeedback.h).
#include "SdlFeedback.h"

#include <SDL.h>

#include <algorithm>

#include "SdlRenderer.h"
#include "engine/core/Log.h"

namespace lf {

SdlFeedback::SdlFeedback(SdlRenderer* renderer) : renderer_(renderer) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log(LogLevel::Warning, "Platform: no game controllers, vibration is shown only (%s)", SDL_GetError());
        return;
    }
    ready_ = true;
}

SdlFeedback::~SdlFeedback() {
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlFeedback::rumble(int milliseconds) {
    bool felt = false;
    for (SDL_GameController* controller : controllers_) {
        // Both motors, the strong one a little softer: a phone's buzz rather than a crash.
        felt |= SDL_GameControllerRumble(controller, 0xC000, 0xFFFF, Uint32(std::max(milliseconds, 0))) == 0;
    }
    return felt;
}

void SdlFeedback::setPictureOffset(const Vec2& offset) {
    if (renderer_ != nullptr) renderer_->setPictureOffset(offset);
}

void SdlFeedback::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller == nullptr) return;
        // SDL hands out the same controller again for a device already open.
        if (std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end()) {
            SDL_GameControllerClose(controller);
            return;
        }
        controllers_.push_back(controller);
        const char* name = SDL_GameControllerName(controller);
        Log(LogLevel::Info, "Platform: game controller %s connected", name != nullptr ? name : "(unnamed)");
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which);
        auto it = std::find(controllers_.begin(), controllers_.end(), controller);
        if (controller == nullptr || it == controllers_.end()) return;
        controllers_.erase(it);
        SDL_GameControllerClose(controller);
    }
}

}  // namespace lf
