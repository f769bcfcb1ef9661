// The player's author tools (`--author`): F5 reloads the story where the play stands, F1 shows the
// script's state over the game, a ko.xml that does not load is shown on screen, and `--console` runs
// lines typed on standard input. None of it exists in a player's game.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "script/ScriptCommands.h"

namespace lf::play {

// An event's words joined by spaces, cut after `limit` bytes (never inside a letter) with "...".
std::string EventText(const ScriptEvent& event, std::size_t limit = 70);

// How many of a reload's findings the screen shows.
inline constexpr std::size_t kFindingsShown = 5;

class AuthorTools {
public:
    // `console`: read lines from standard input on a thread of their own; they run between frames.
    explicit AuthorTools(bool console);
    ~AuthorTools();
    AuthorTools(const AuthorTools&) = delete;
    AuthorTools& operator=(const AuthorTools&) = delete;

    // Between two frames: puts the key layer and the load error into a new play scene, runs a reload
    // F5 asked for, refreshes the overlay and answers the console's lines.
    void afterFrame();
    // Every event the interpreter runs, for the overlay's list of the last ones.
    void noteEvent(const ScriptEvent& event);

    // What F5 does: writes the continue slot, reads ko.xml and the catalogs again, prints the linter's
    // findings for the new story to standard output (and shows the first few on screen), and enters
    // play at the continue slot as the main menu's continue button does. A play whose story did not load
    // stands nowhere: the reload after it resumes where the last play that did stood, with its bookmark
    // until the scene sets its own. Nothing outside play.
    void Reload();
    // One console line: "vars", "queue", "nodes", "goto SCRIPT", "warp LINE", or command words run as
    // a script event. Returns the answer (lines ending in "\n").
    static std::string RunConsoleLine(const std::string& line);
    // Logs a warning for each catalog that comes from another resource root than ko.xml.
    static void WarnForeignCatalogs();
    // The overlay's text: bookmark, front of the queue, the events run last with their lines, variables.
    std::string OverlayText() const;

    // Set by the key layer.
    void requestReload() { reloadRequested_ = true; }
    void toggleOverlay() { overlayShown_ = !overlayShown_; }
    bool overlayShown() const { return overlayShown_; }

private:
    struct Console;
    // Where a play whose story loaded stood at a reload.
    struct Place {
        std::string scene;
        std::string bookmark;
        std::map<std::string, std::int32_t> variables;
    };
    void attach();

    std::optional<Place> lastGood_;
    std::vector<std::string> findings_;  // the last reload's, shown by the next play scene's layer
    bool reloadRequested_ = false;
    bool overlayShown_ = false;
    void* attachedScene_ = nullptr;  // the play scene the key layer was put into (compared, never used)
    std::deque<std::string> lastEvents_;
    std::unique_ptr<Console> console_;
};

}  // namespace lf::play
