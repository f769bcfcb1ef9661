// TinyXML helpers shared by the save-slot file and the catalogs.
#include "data/XmlUtil.h"

#include <cstdlib>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/XmlScan.h"

namespace lf_data {

// Turns raw bytes into a TinyXML tree and reads values out of it. LoadCatalog fetches a file's
// bytes and hands them to ParseXml, which evens out line ends and checks the nesting depth before
// the parser runs. The readers turn a missing element, text or attribute into an empty string,
// which the integer forms convert to 0. A returned root belongs to the caller's document, so that
// document must outlive it.
bool ParseXml(TiXmlDocument& doc, std::string bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The CR of a CR LF pair is dropped and its LF copied on the next turn; a lone CR becomes
        // an LF. So CR LF CR gives two line feeds.
        if (bytes[i] != '\r') {
            text += bytes[i];
        } else if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
            text += '\n';
        }
    }
    if (!lf::XmlDepthWithin(text)) return false;  // the parser recurses per element
    lf::PadForXmlParser(text);
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !doc.Error();
}

TiXmlElement* LoadCatalog(TiXmlDocument& doc, const char* file, const char* rootName) {
    auto* utils = lf::FileUtils::getInstance();
    lf::FileStatus status = lf::FileStatus::Read;
    const auto bytes =
        utils->getFileData(utils->fullPathForFilename(file), lf::ResourceKind::Script, &status);
    if (!bytes || !ParseXml(doc, *bytes)) {
        // A file that is there but not read says why; "Xml Load Error : NAME" alone is a missing file or
        // one that does not parse.
        if (!bytes && status != lf::FileStatus::Missing) {
            lf::Log(lf::LogLevel::Warning, "Xml Load Error : %s (%s)", file,
                    lf::FileStatusText(status, lf::ResourceSizeLimit(lf::ResourceKind::Script)).c_str());
        } else {
            lf::Log(lf::LogLevel::Warning, "Xml Load Error : %s", file);
        }
        return nullptr;
    }
    lf::Log(lf::LogLevel::Debug, "Xml Load Success : %s", file);
    TiXmlElement* root = doc.RootElement();
    // A root with another name gives null even though success was logged, and the document stays
    // filled.
    return root && root->ValueStr() == rootName ? root : nullptr;
}

std::string ChildText(const TiXmlElement* parent, const std::string& child) {
    const TiXmlElement* element = parent ? parent->FirstChildElement(child.c_str()) : nullptr;
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

int ChildInt(const TiXmlElement* parent, const std::string& child) {
    return std::atoi(ChildText(parent, child).c_str());
}

long ChildLong(const TiXmlElement* parent, const std::string& child) {
    return std::atol(ChildText(parent, child).c_str());
}

std::string AttributeText(const TiXmlElement* element, const char* name) {
    // The element must not be null here, whereas ChildText accepts a null parent.
    const char* value = element->Attribute(name);
    return value ? value : "";
}

int AttributeInt(const TiXmlElement* element, const char* name) {
    return std::atoi(AttributeText(element, name).c_str());
}

}  // namespace lf_data
