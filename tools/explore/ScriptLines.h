// The script file's events with the line each starts on, read as the game's loader reads the file (the
// first SCRIPT of a name wins), so that what the explorer reports can point into the file.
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

// Null and a one-line `error` ("ko.xml:LINE:COLUMN: message") when the text does not parse or has no ELM.
std::optional<ScriptLineTable> ReadScriptLines(const std::string& text, std::string& error);

}  // namespace lf::explore
