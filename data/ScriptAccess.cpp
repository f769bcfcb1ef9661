// The one place the data managers look up the running script: the play scene's published layer.
#include "data/ScriptAccess.h"

#include "play/CScriptScene.h"

namespace lf_data {

CScriptLayer* RunningScriptLayer() {
    return CScriptScene::getScriptLayer();
}

}  // namespace lf_data
