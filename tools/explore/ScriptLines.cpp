/*
 * Copies what the script loader left in its process-wide maps into a table of its own, which
 * LineOf then searches without going back to those globals.
 */
#include "tools/explore/ScriptLines.h"

#include <algorithm>
#include <climits>

#include "script/CScriptLayer.h"

namespace lf::explore {

int ScriptLineTable::LineOf(const std::string& script, std::size_t index) const {
    auto it = events.find(script);
    // With three events, index 3 already yields 0, as an unknown script does.
    return it == events.end() || index >= it->second.size() ? 0 : it->second[index].line;
}

std::optional<ScriptLineTable> ReadScriptLines(const std::string& file, std::string& error) {
    // The loader fills the process-wide table, which every play scene then finds already built.
    CScriptLayer::LoadScriptFile(file);
    if (const std::optional<ScriptLoadError>& failed = LastScriptLoadError()) {
        error = failed->file + ":" +
                (failed->line > 0 ? std::to_string(failed->line) + ":" + std::to_string(failed->column) + ": "
                                  : std::string(" ")) +
                failed->message;
        return std::nullopt;
    }
    ScriptLineTable table;
    for (const auto& [name, script] : g_mapScript) {
        const std::vector<int>& lines = g_mapScriptEventLines[name];
        // Indexing creates the entry even for a script without events, so `events` holds every
        // name in `order`.
        std::vector<ScriptLineTable::Event>& events = table.events[name];
        for (std::size_t i = 0; i < script.size(); ++i)
            events.push_back({i < lines.size() ? lines[i] : 0, script[i]});
        table.order.push_back(name);
    }
    // File order, by each script's first event; scripts without events last, by name.
    auto firstLine = [&](const std::string& name) {
        const std::vector<ScriptLineTable::Event>& events = table.events[name];
        return events.empty() ? INT_MAX : events.front().line;
    };
    // Stability keeps scripts that tie, such as those at INT_MAX, in g_mapScript's order.
    std::stable_sort(table.order.begin(), table.order.end(),
                     [&](const std::string& a, const std::string& b) { return firstLine(a) < firstLine(b); });
    return table;
}

}  // namespace lf::explore
