// Loading the script file into the script table. The file is parsed from memory and the XML document
// is dropped script by script as the table grows, so the peak is the document plus little more; a file
// whose bytes equal the last load's keeps the table that load built instead of being parsed again.
#include <tinyxml.h>

#include <optional>
#include <string>

#include "engine/core/FileUtils.h"
#include "script/CScriptLayer.h"

namespace {

// The (normalised) bytes the current g_mapScript was built from; only LoadScriptFile writes either.
struct LastScriptFile {
    bool loaded = false;
    std::string bytes;
    std::size_t scripts = 0;  // the table's size when built: a table changed since is built again
};

LastScriptFile& LastLoad() {
    static LastScriptFile last;
    return last;
}

// Carriage-return line ends ("\r\n" and a lone "\r") become line feeds, as when reading a text file.
void NormalizeLineEnds(std::string& text) {
    std::size_t first = text.find('\r');
    if (first == std::string::npos) return;
    auto out = text.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto in = out; in != text.end(); ++in) {
        if (*in == '\r') {
            *out++ = '\n';
            if (in + 1 != text.end() && in[1] == '\n') ++in;
        } else {
            *out++ = *in;
        }
    }
    text.erase(out, text.end());
}

// The text of an element whose first child is text ("" otherwise, as for <TXT/>).
const std::string& ElementText(const TiXmlElement* element) {
    static const std::string empty;
    const TiXmlNode* child = element->FirstChild();
    const TiXmlText* text = child ? child->ToText() : nullptr;
    return text ? text->ValueStr() : empty;
}

void BuildScript(const TiXmlElement* scriptElement, Script& script) {
    for (const TiXmlElement* evt = scriptElement->FirstChildElement("EVT"); evt;
         evt = evt->NextSiblingElement("EVT")) {
        ScriptEvent& event = script.emplace_back();
        for (const TiXmlElement* txt = evt->FirstChildElement("TXT"); txt;
             txt = txt->NextSiblingElement("TXT")) {
            event.push_back(ElementText(txt));
        }
    }
}

void BuildTable(const std::string& xml) {
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) return;
    TiXmlElement* root = document.FirstChildElement("ELM");
    if (root == nullptr) return;
    TiXmlElement* next = nullptr;
    for (TiXmlElement* element = root->FirstChildElement("SCRIPT"); element; element = next) {
        next = element->NextSiblingElement("SCRIPT");
        const char* name = element->Attribute("NAME");
        auto [entry, added] = g_mapScript.try_emplace(name ? name : "");
        if (added) BuildScript(element, entry->second);  // a later script of the same name is dropped
        root->RemoveChild(element);                      // its words are in the table now
    }
}

}  // namespace

void CScriptLayer::LoadScriptFile(const std::string& file) {
    std::optional<std::string> bytes = lf::FileUtils::getInstance()->getFileData(file);
    // Compared after normalising: files that differ only in line ends build the same table.
    if (bytes) NormalizeLineEnds(*bytes);
    LastScriptFile& last = LastLoad();
    if (bytes && last.loaded && g_mapScript.size() == last.scripts && *bytes == last.bytes) return;

    g_mapScript.clear();
    last.loaded = false;
    last.bytes.clear();
    if (!bytes) return;
    BuildTable(*bytes);
    last.bytes = std::move(*bytes);
    last.scripts = g_mapScript.size();
    last.loaded = true;
}
