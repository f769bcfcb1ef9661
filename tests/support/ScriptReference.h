// The script table as TinyXML's reading of the whole document gives it (first script of a name kept,
// each event's line beside it): what the script loader must build for any file, shared by its tests and
// its fuzz target.
#pragma once

#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/XmlScan.h"
#include "script/CScriptLayer.h"

struct ScriptReference {
    std::map<std::string, Script> table;
    std::map<std::string, std::vector<int>> lines;
    bool parses = false;
};

inline ScriptReference ReadScriptsWhole(std::string xml) {
    ScriptReference out;
    lf::PadForXmlParser(xml);
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    out.parses = !document.Error();
    const TiXmlElement* root = out.parses ? document.FirstChildElement("ELM") : nullptr;
    for (const TiXmlElement* s = root ? root->FirstChildElement("SCRIPT") : nullptr; s;
         s = s->NextSiblingElement("SCRIPT")) {
        const std::string name = s->Attribute("NAME") ? s->Attribute("NAME") : "";
        if (out.table.count(name)) continue;
        Script& script = out.table[name];
        std::vector<int>& lines = out.lines[name];
        for (const TiXmlElement* e = s->FirstChildElement("EVT"); e; e = e->NextSiblingElement("EVT")) {
            ScriptEvent& event = script.emplace_back();
            lines.push_back(e->Row());
            for (const TiXmlElement* t = e->FirstChildElement("TXT"); t; t = t->NextSiblingElement("TXT")) {
                const TiXmlNode* child = t->FirstChild();
                event.push_back(child && child->ToText() ? child->ValueStr() : "");
            }
        }
    }
    return out;
}
