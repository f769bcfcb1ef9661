// Author mode: the tools for story authors that a player never sees (the player's `--author`).
#pragma once

namespace lf {

bool isAuthorMode();
void setAuthorMode(bool on);

}  // namespace lf
