// Warp: a new play that starts at a line of ko.xml (`--start-at ko.xml:LINE`, the console's `warp LINE`).
// The script that holds the line first runs its earlier picture, variable and dialogue-setting commands
// at once, so that the scene looks as play would have left it; its dialogue, waits, sounds and calls of
// other scripts and callbacks are passed by.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class CScriptLayer;

namespace lf::play {

// Where a warp goes: an event of the loaded script table.
struct WarpTarget {
    std::string script;
    std::size_t index = 0;  // the event's place in its script
    int line = 0;           // the event's line in ko.xml
};

// "FILE:LINE", also followed by the rest of a finding or coverage line ("ko.xml:37: never played: 대기"),
// so that such a line pastes as it is. False unless FILE is not empty and LINE is a number from 1.
bool ParseFileLine(const std::string& text, std::string& file, int& line);

// Whether `file` names the story's script: "ko.xml" as the game looks it up, or a path of the file the
// resource roots find under that name.
bool NamesStoryFile(const std::string& file);

// The event that starts on `line` of the loaded ko.xml, else the first event after it. Null and a
// one-line `error` when the story did not load or has no event from that line on ("ko.xml ends at line
// 613").
std::optional<WarpTarget> FindWarpTarget(int line, std::string& error);

// Starts play at `target` on `layer`, the script layer of a play scene just entered: the script's
// earlier commands that set what shows run at once, then its events from the target on are queued and
// the first runs on the next frame.
void WarpTo(CScriptLayer& layer, const WarpTarget& target);

}  // namespace lf::play
