// The process-wide author-mode switch, which the player sets from `--author` before the game starts.
#include "framework/AuthorMode.h"

namespace lf {
namespace {
bool g_authorMode = false;
}

bool isAuthorMode() {
    return g_authorMode;
}
void setAuthorMode(bool on) {
    g_authorMode = on;
}

}  // namespace lf
