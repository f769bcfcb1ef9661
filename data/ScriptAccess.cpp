// The one place the data managers look up the running script: the seam the play scene filled in.
#include "data/ScriptAccess.h"

namespace lf_data {
namespace {

ScriptSeam* s_pSeam = nullptr;

}  // namespace

void SetScriptSeam(ScriptSeam* seam) {
    s_pSeam = seam;
}

ScriptSeam* RunningScript() {
    return s_pSeam != nullptr && s_pSeam->IsRunning() ? s_pSeam : nullptr;
}

std::string BackgroundMusicFile() {
    return s_pSeam != nullptr ? s_pSeam->GetPlayBackgroundMusicFile() : std::string();
}

}  // namespace lf_data
