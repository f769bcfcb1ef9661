// The script file's events with the line each starts on, as the game's own loader reads them (the
// first SCRIPT of a name wins), so that what the explorer reports points into the file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lf::explore {

struct ScriptLineTable {
    struct Event {
        int line = 0;
        std::vector<std::string> words;
    };
    std::vector<std::string> order;                    // script names in file order
    std::map<std::string, std::vector<Event>> events;  // script -> its events in order

    // The line of event `index` of `script`, 0 when there is none.
    int LineOf(const std::string& script, std::size_t index) const;
};

// Loads `file` through the resource roots as a play scene does. Null and a one-line `error`
// ("FILE:LINE:COLUMN: message") when it cannot be read or parsed.
std::optional<ScriptLineTable> ReadScriptLines(const std::string& file, std::string& error);

}  // namespace lf::explore
