// How the data managers reach the running script: only through the layer the play scene publishes,
// which is absent outside play.
#pragma once

class CScriptLayer;

namespace lf_data {

// The running play scene's script layer, or null.
CScriptLayer* RunningScriptLayer();

}  // namespace lf_data
