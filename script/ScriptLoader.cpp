// Loading the script file into the script table. A plain file is read one top-level node and one SCRIPT
// at a time, each parsed by TinyXML on its own, so the table never waits for the whole document: the
// peak is the file's bytes, the table and one script's elements. Anything else (text where markup
// belongs, a node that does not parse on its own) is read as a whole document, which yields the same
// table or TinyXML's own error. A file whose bytes equal the last load's keeps the table that load built.
#include <tinyxml.h>
#include <xxhash.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/XmlScan.h"
#include "script/CScriptLayer.h"

std::map<std::string, std::vector<int>> g_mapScriptEventLines;

namespace {

// What the current g_mapScript was built from; only LoadScriptFile writes either. The (normalised) bytes
// are known by their length and their 128-bit XXH3 digest rather than kept: a copy would add the file's
// size to every later load's peak, and XXH3 reads them at memory speed, so the check of an unchanged
// file costs little more than reading it.
struct ScriptFileDigest {
    std::size_t size = 0;
    XXH128_hash_t hash{};
    bool operator==(const ScriptFileDigest& other) const {
        return size == other.size && XXH128_isEqual(hash, other.hash);
    }
};

ScriptFileDigest DigestOf(std::string_view bytes) {
    return {bytes.size(), XXH3_128bits(bytes.data(), bytes.size())};
}

struct LastScriptFile {
    bool loaded = false;
    ScriptFileDigest digest;
    std::size_t scripts = 0;  // the table's size when built: a table changed since is built again
};

LastScriptFile& LastLoad() {
    static LastScriptFile last;
    return last;
}

std::optional<ScriptLoadError>& LastError() {
    static std::optional<ScriptLoadError> error;
    return error;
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

template <class Each>
std::size_t CountChildren(const TiXmlElement& parent, const char* name, Each each) {
    std::size_t count = 0;
    for (const TiXmlElement* child = parent.FirstChildElement(name); child;
         child = child->NextSiblingElement(name)) {
        each(*child);
        ++count;
    }
    return count;
}

// Adds the script unless the table has its name already (a later script of the same name is dropped).
// `lineBase` plus TinyXML's row is the event's line in the file.
void AddScript(const TiXmlElement& element, int lineBase) {
    const char* name = element.Attribute("NAME");
    auto [entry, added] = g_mapScript.try_emplace(name ? name : "");
    if (!added) return;
    Script& script = entry->second;
    std::vector<int>& lines = g_mapScriptEventLines[entry->first];
    // Sized before filling: a table of a million events keeps no growth slack.
    const std::size_t events = CountChildren(element, "EVT", [](const TiXmlElement&) {});
    script.reserve(events);
    lines.reserve(events);
    CountChildren(element, "EVT", [&](const TiXmlElement& evt) {
        ScriptEvent& event = script.emplace_back();
        lines.push_back(lineBase + evt.Row());
        event.reserve(CountChildren(evt, "TXT", [](const TiXmlElement&) {}));
        CountChildren(evt, "TXT", [&](const TiXmlElement& txt) { event.push_back(ElementText(&txt)); });
    });
}

// The whole document at once, dropped script by script as the table grows.
std::optional<ScriptLoadError> ReadDocument(std::string xml, const std::string& file) {
    const std::size_t size = xml.size();
    lf::PadForXmlParser(xml);
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        // A NUL byte or a broken character reference is reported where it is, not at line 0.
        const lf::XmlPosition reported{document.ErrorRow(), document.ErrorCol()};
        const std::string_view text = std::string_view(xml).substr(0, size);
        if (std::optional<lf::XmlBadCharacter> cause = lf::XmlErrorCause(text, reported)) {
            const lf::XmlPosition at = lf::XmlPositionOf(text, cause->offset);
            return ScriptLoadError{file, at.line, at.column, std::move(cause->what)};
        }
        return ScriptLoadError{file, reported.line, reported.column, document.ErrorDesc()};
    }
    TiXmlElement* root = document.FirstChildElement("ELM");
    if (root == nullptr) return std::nullopt;
    TiXmlElement* next = nullptr;
    for (TiXmlElement* element = root->FirstChildElement("SCRIPT"); element; element = next) {
        next = element->NextSiblingElement("SCRIPT");
        AddScript(*element, 0);
        root->RemoveChild(element);
    }
    return std::nullopt;
}

// One node at a time, each bounded in nesting before TinyXML sees it. Read() is false when the file is
// not of the plain shape it is sure of (or nests too deep); the table may then hold part of the file.
class ScriptStream {
public:
    explicit ScriptStream(std::string& text) : text_(text), view_(text.c_str()) {}

    bool Read() {
        bool elm = false;
        for (std::size_t p = lf::XmlSkipWhiteSpace(view_, 0); p < view_.size();
             p = lf::XmlSkipWhiteSpace(view_, p)) {
            if (view_[p] != '<') return false;
            const std::size_t end = lf::XmlNodeEnd(view_, p);
            if (end == std::string_view::npos) return false;
            if (!elm && IsElement(p, "ELM")) {
                if (!ReadElm(p, end)) return false;
                elm = true;
            } else {
                TiXmlDocument alone;
                if (!ParseAlone(p, end, alone)) return false;
            }
            p = end;
        }
        return elm;
    }

private:
    bool IsElement(std::size_t p, std::string_view name) const {
        const std::size_t after = p + 1 + name.size();
        if (after >= view_.size() || view_.compare(p + 1, name.size(), name) != 0) return false;
        const unsigned char next = static_cast<unsigned char>(view_[after]);
        return next == '>' || next == '/' || std::isspace(next);
    }

    // Parses [begin, end) as a document of its own: true when it is that one node.
    bool ParseAlone(std::size_t begin, std::size_t end, TiXmlDocument& document) {
        char* bytes = text_.data();
        const char saved = bytes[end];
        bytes[end] = '\0';
        document.Parse(bytes + begin, nullptr, TIXML_ENCODING_UTF8);
        bytes[end] = saved;
        return !document.Error() && document.FirstChild() != nullptr &&
               document.FirstChild() == document.LastChild();
    }

    bool ReadElm(std::size_t begin, std::size_t end) {
        const std::size_t tagEnd = lf::XmlMarkupEnd(view_, begin);
        TiXmlDocument tag;
        if (tagEnd == end) return ParseAlone(begin, end, tag);  // <ELM/>
        // The start tag closed at once, so that TinyXML reads its attributes as in the file.
        tag.Parse((std::string(view_.substr(begin, tagEnd - begin)) + "</ELM>").c_str(), nullptr,
                  TIXML_ENCODING_UTF8);
        if (tag.Error()) return false;
        for (std::size_t p = lf::XmlSkipWhiteSpace(view_, tagEnd);; p = lf::XmlSkipWhiteSpace(view_, p)) {
            if (p >= end || view_[p] != '<') return false;
            if (view_.compare(p, 2, "</") == 0) {
                return view_.compare(p, 5, "</ELM") == 0 && lf::XmlSkipWhiteSpace(view_, p + 5) == end - 1;
            }
            const std::size_t next = lf::XmlNodeEnd(view_, p);
            if (next == std::string_view::npos || next > end) return false;
            TiXmlDocument alone;
            if (!ParseAlone(p, next, alone)) return false;
            const TiXmlElement* element = alone.FirstChildElement();
            if (element != nullptr && element->ValueStr() == "SCRIPT") AddScript(*element, LineAt(p) - 1);
            p = next;
        }
    }

    // Offsets only grow, so lines are counted once.
    int LineAt(std::size_t offset) {
        line_ += static_cast<int>(std::count(view_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                             view_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        counted_ = offset;
        return line_;
    }

    std::string& text_;
    std::string_view view_;  // up to the first NUL, as the parser reads it
    std::size_t counted_ = 0;
    int line_ = 1;
};

const std::string kNoSuchFile = lf::FileStatusText(lf::FileStatus::Missing);

void ClearTable() {
    g_mapScript.clear();
    g_mapScriptEventLines.clear();
}

void Fail(ScriptLoadError error) {
    if (error.line > 0) {
        lf::Log(lf::LogLevel::Error, "Xml Load Error : %s (line %d, column %d: %s)", error.file.c_str(),
                error.line, error.column, error.message.c_str());
    } else if (error.message != kNoSuchFile) {
        lf::Log(lf::LogLevel::Error, "Xml Load Error : %s (%s)", error.file.c_str(), error.message.c_str());
    } else {
        lf::Log(lf::LogLevel::Error, "Xml Load Error : %s", error.file.c_str());
    }
    LastError() = std::move(error);
}

}  // namespace

const std::optional<ScriptLoadError>& LastScriptLoadError() {
    return LastError();
}

void CScriptLayer::LoadScriptFile(const std::string& file) {
    lf::FileStatus status = lf::FileStatus::Read;
    std::optional<std::string> bytes =
        lf::FileUtils::getInstance()->getFileData(file, lf::ResourceKind::Script, &status);
    // Compared after normalising: files that differ only in line ends build the same table.
    if (bytes) NormalizeLineEnds(*bytes);
    const ScriptFileDigest digest = bytes ? DigestOf(*bytes) : ScriptFileDigest{};
    LastScriptFile& last = LastLoad();
    if (bytes && last.loaded && g_mapScript.size() == last.scripts && digest == last.digest) return;

    ClearTable();
    LastError().reset();
    last.loaded = false;
    if (!bytes) {
        Fail({file, 0, 0, lf::FileStatusText(status, lf::ResourceSizeLimit(lf::ResourceKind::Script))});
        return;
    }
    // The stream bounds each node's nesting before parsing it; the whole document is checked whole.
    // Characters cut short would let TinyXML step over a fragment's end, so such a file is read whole.
    if (!lf::XmlCharactersWhole(*bytes) || !ScriptStream(*bytes).Read()) {
        ClearTable();
        if (std::optional<std::size_t> deep = lf::XmlTooDeepAt(*bytes)) {
            const lf::XmlPosition at = lf::XmlPositionOf(*bytes, *deep);
            Fail({file, at.line, at.column, lf::kXmlTooDeepMessage});
        } else if (std::optional<ScriptLoadError> error = ReadDocument(*bytes, file)) {
            Fail(std::move(*error));
        }
    }
    last.digest = digest;
    last.scripts = g_mapScript.size();
    last.loaded = true;
}
