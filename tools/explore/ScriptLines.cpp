#include "tools/explore/ScriptLines.h"

#include <tinyxml.h>

namespace lf::explore {

int ScriptLineTable::LineOf(const std::string& script, std::size_t index) const {
    auto it = events.find(script);
    return it == events.end() || index >= it->second.size() ? 0 : it->second[index].line;
}

std::optional<ScriptLineTable> ReadScriptLines(const std::string& text, std::string& error) {
    // Line ends as the loader sees them; a CR LF pair stays one line, as an editor counts it.
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            normalised.push_back(text[i]);
        } else {
            normalised.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    TiXmlDocument document;
    document.Parse(normalised.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        error = "ko.xml:" + std::to_string(document.ErrorRow()) + ":" + std::to_string(document.ErrorCol()) +
                ": " + document.ErrorDesc();
        return std::nullopt;
    }
    const TiXmlElement* root = document.FirstChildElement("ELM");
    if (root == nullptr) {
        error = "ko.xml: no ELM element";
        return std::nullopt;
    }
    ScriptLineTable table;
    for (const TiXmlElement* script = root->FirstChildElement("SCRIPT"); script != nullptr;
         script = script->NextSiblingElement("SCRIPT")) {
        const char* name = script->Attribute("NAME");
        auto [entry, added] = table.events.try_emplace(name != nullptr ? name : "");
        if (!added) continue;
        table.order.push_back(entry->first);
        for (const TiXmlElement* evt = script->FirstChildElement("EVT"); evt != nullptr;
             evt = evt->NextSiblingElement("EVT")) {
            ScriptLineTable::Event& event = entry->second.emplace_back();
            event.line = evt->Row();
            for (const TiXmlElement* txt = evt->FirstChildElement("TXT"); txt != nullptr;
                 txt = txt->NextSiblingElement("TXT")) {
                const char* word = txt->GetText();
                event.words.emplace_back(word != nullptr ? word : "");
            }
        }
    }
    return table;
}

}  // namespace lf::explore
