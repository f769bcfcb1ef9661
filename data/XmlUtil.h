// TinyXML helpers shared by the save-slot file and the two catalogs: parsing a whole buffer the way
// every document of the game is parsed, and reading a child element's text with a default.
#pragma once

#include <tinyxml.h>

#include <string>

namespace lf_data {

// Parses `bytes` with carriage-return line ends turned into line feeds. The text is kept as the bytes
// it holds (UTF-8), whatever encoding the declaration names. False when it is not well-formed XML or
// nests too deep to parse.
bool ParseXml(TiXmlDocument& doc, std::string bytes);

// Reads a catalog resource through the engine's file-name lookup and parses it, logging
// "Xml Load Error : %s" or "Xml Load Success : %s". Returns the root element when it is named
// `rootName`, otherwise null.
TiXmlElement* LoadCatalog(TiXmlDocument& doc, const char* file, const char* rootName);

// Calls `visit` for the first child element named `name` and each directly following sibling of that
// name: such entries must stand together, and anything else in between (a comment included) ends them.
template <class Visit>
void ForEachInRun(const TiXmlElement* parent, const char* name, Visit visit) {
    for (const TiXmlNode* node = parent->FirstChildElement(name); node; node = node->NextSibling()) {
        const TiXmlElement* element = node->ToElement();
        if (!element || element->ValueStr() != name) break;
        visit(*element);
    }
}

// Text of the first child element named `child`; empty when there is none or it has no text.
std::string ChildText(const TiXmlElement* parent, const std::string& child);
// The same converted like atoi and like atol; 0 when missing.
int ChildInt(const TiXmlElement* parent, const std::string& child);
long ChildLong(const TiXmlElement* parent, const std::string& child);
// An attribute's text, empty when missing; an attribute as a decimal integer (atoi), 0 when missing.
std::string AttributeText(const TiXmlElement* element, const char* name);
int AttributeInt(const TiXmlElement* element, const char* name);

}  // namespace lf_data
