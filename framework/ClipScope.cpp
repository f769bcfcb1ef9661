// Nestable scissor clipping; drawing runs on the main thread only, so one innermost pointer suffices.
#include "framework/ClipScope.h"

namespace {
ClipScope* g_pInnermostClip = nullptr;
}

ClipScope::ClipScope(lf::Renderer* renderer, const lf::Rect& screenRect)
    : renderer_(renderer), outer_(g_pInnermostClip), rect_(screenRect) {
    renderer_->pushMatrix();
    renderer_->enableScissor(rect_);
    g_pInnermostClip = this;
}

ClipScope::~ClipScope() {
    g_pInnermostClip = outer_;
    if (outer_ != nullptr) {
        renderer_->enableScissor(outer_->rect_);
    } else {
        renderer_->disableScissor();
    }
    renderer_->popMatrix();
}
