// The installed platform and the hand-over of its audio backend and renderer.
#include "Platform.h"

#include "Audio.h"
#include "Director.h"

namespace lf {
namespace {
Platform* g_platform = nullptr;
}

Platform* Platform::current() {
    return g_platform;
}

void Platform::setCurrent(Platform* platform) {
    g_platform = platform;
    AudioEngine::getInstance()->setBackend(platform ? platform->audioBackend() : nullptr);
    Director::getInstance()->setRenderer(platform ? platform->renderer() : nullptr);
}

}  // namespace lf
