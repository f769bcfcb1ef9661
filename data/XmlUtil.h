// TinyXML helpers shared by the save-slot file and the two catalogs: parsing a whole buffer the way
// every document of the game is parsed, and reading a child element's text with a default.
#pragma once

#include <tinyxml.h>

#include <optional>
#include <string>

namespace lf_data {

// Parses `bytes` with carriage-return line ends turned into line feeds. The text is kept as the bytes
// it holds (UTF-8), whatever encoding the declaration names. False when it is not well-formed XML.
bool ParseXml(TiXmlDocument& doc, std::string bytes);

// The bytes of a resource through the engine's file-name lookup; nullopt when it cannot be read.
std::optional<std::string> ReadResource(const char* file);

// Text of the first child element named `child`; empty when there is none or it has no text.
std::string ChildText(const TiXmlElement* parent, const std::string& child);
// The same converted like atoi and like atol; 0 when missing.
int ChildInt(const TiXmlElement* parent, const std::string& child);
long ChildLong(const TiXmlElement* parent, const std::string& child);
// An attribute's text, empty when missing; an attribute as a decimal integer (atoi), 0 when missing.
std::string AttributeText(const TiXmlElement* element, const char* name);
int AttributeInt(const TiXmlElement* element, const char* name);

}  // namespace lf_data
