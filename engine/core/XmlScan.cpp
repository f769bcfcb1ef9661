// The scan follows TinyXML 2.6's lexical rules closely enough never to count less nesting than its parser
// reaches: where TinyXML would stop with an error, the scan may go on and count more, which only refuses a
// file that fails anyway.
#include "engine/core/XmlScan.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/Log.h"

namespace lf {
namespace {

enum class Markup { Open, Empty, Close, Other };

constexpr std::size_t npos = std::string_view::npos;

unsigned char Byte(std::string_view s, std::size_t p) {
    return p < s.size() ? static_cast<unsigned char>(s[p]) : 0;
}

// The C locale's classes, which TinyXML reads with.
bool IsSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// TinyXML takes every byte from 127 up as a letter (UTF-8 names).
bool IsNameStart(unsigned char c) {
    return c >= 127 || static_cast<unsigned char>((c | 0x20) - 'a') < 26 || c == '_';
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

bool StartsWith(std::string_view s, std::size_t p, std::string_view prefix, bool ignoreCase = false) {
    if (p > s.size() || s.size() - p < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        unsigned char a = Byte(s, p + i);
        unsigned char b = static_cast<unsigned char>(prefix[i]);
        if (ignoreCase ? std::tolower(a) != std::tolower(b) : a != b) return false;
    }
    return true;
}

std::size_t After(std::string_view s, std::size_t from, std::string_view what) {
    std::size_t at = s.find(what, from);
    return at == npos ? npos : at + what.size();
}

// "<?xml": ends at the first '>' outside the quoted values of version, encoding and standalone.
std::size_t DeclarationEnd(std::string_view s, std::size_t p) {
    while (p < s.size()) {
        if (s[p] == '>') return p + 1;
        p = XmlSkipWhiteSpace(s, p);
        if (StartsWith(s, p, "version", true) || StartsWith(s, p, "encoding", true) ||
            StartsWith(s, p, "standalone", true)) {
            while (IsNameChar(Byte(s, p))) ++p;
            p = XmlSkipWhiteSpace(s, p);
            if (Byte(s, p) != '=') return npos;  // TinyXML stops reading here
            p = XmlSkipWhiteSpace(s, p + 1);
            const unsigned char quote = Byte(s, p);
            if (quote == '"' || quote == '\'') {
                p = After(s, p + 1, std::string_view(&s[p], 1));
                if (p == npos) return npos;
            } else {
                for (; p < s.size() && !IsSpace(Byte(s, p)) && s[p] != '/' && s[p] != '>'; ++p) {
                    if (s[p] == '"' || s[p] == '\'') return npos;
                }
            }
        } else {
            while (p < s.size() && s[p] != '>' && !IsSpace(Byte(s, p))) ++p;
        }
    }
    return npos;
}

// The end of the markup that starts at `p` (a '<') and what it is; npos when the text ends first.
std::size_t MarkupEnd(std::string_view s, std::size_t p, Markup& kind) {
    kind = Markup::Other;
    const unsigned char next = Byte(s, p + 1);
    if (IsNameStart(next)) {
        // A start tag: attribute values are quoted, and a quote elsewhere makes TinyXML stop.
        for (std::size_t q = p + 1; q < s.size(); ++q) {
            const char c = s[q];
            if (c == '"' || c == '\'') {
                q = s.find(c, q + 1);
                if (q == npos) return npos;
            } else if (c == '>') {
                kind = Markup::Open;
                return q + 1;
            } else if (c == '/' && Byte(s, q + 1) == '>') {
                kind = Markup::Empty;
                return q + 2;
            }
        }
        return npos;
    }
    if (next == '/') {
        kind = Markup::Close;
    } else if (next == '?') {
        if (StartsWith(s, p, "<?xml", true)) return DeclarationEnd(s, p + 5);
    } else if (next == '!') {
        if (StartsWith(s, p, "<!--")) return After(s, p + 4, "-->");
        if (StartsWith(s, p, "<![CDATA[")) return After(s, p + 9, "]]>");
    }
    return After(s, p + 1, ">");
}

// The text as the parser sees it: up to the first NUL.
std::string_view UpToNul(std::string_view xml) {
    return xml.substr(0, std::min(xml.size(), xml.find('\0')));
}

// The bytes TinyXML takes a UTF-8 character to have, by its first byte.
int CharacterLength(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 1;
}

}  // namespace

void PadForXmlParser(std::string& text) {
    text.append(3, '\0');  // with the terminator: a four-byte step from the last byte stays inside
}

bool XmlCharactersWhole(std::string_view xml) {
    xml = UpToNul(xml);
    for (std::size_t i = 0; i < xml.size(); ++i) {
        const int length = CharacterLength(Byte(xml, i));
        for (int k = 1; k < length; ++k) {
            if (Byte(xml, i + k) < 0x80) return false;  // an ASCII byte (markup, or the end) is stepped over
        }
    }
    return true;
}

std::size_t XmlSkipWhiteSpace(std::string_view xml, std::size_t pos) {
    while (pos < xml.size()) {
        if (Byte(xml, pos) == 0xef &&
            ((Byte(xml, pos + 1) == 0xbb && Byte(xml, pos + 2) == 0xbf) ||
             (Byte(xml, pos + 1) == 0xbf && (Byte(xml, pos + 2) == 0xbe || Byte(xml, pos + 2) == 0xbf)))) {
            pos += 3;
        } else if (IsSpace(Byte(xml, pos))) {
            ++pos;
        } else {
            break;
        }
    }
    return std::min(pos, xml.size());
}

std::size_t XmlMarkupEnd(std::string_view xml, std::size_t pos) {
    Markup kind;
    return MarkupEnd(xml, pos, kind);
}

std::optional<std::size_t> XmlTooDeepAt(std::string_view xml, int limit) {
    xml = UpToNul(xml);
    int depth = 0;
    for (std::size_t p = xml.find('<'); p != npos; p = xml.find('<', p)) {
        Markup kind;
        const std::size_t end = MarkupEnd(xml, p, kind);
        if (end == npos) break;
        if (kind == Markup::Open && ++depth > limit) return p;
        if (kind == Markup::Close && depth > 0) --depth;
        p = end;
    }
    return std::nullopt;
}

std::size_t XmlNodeEnd(std::string_view xml, std::size_t pos, int limit) {
    int depth = 0;
    for (std::size_t p = pos; p < xml.size() && xml[p] == '<'; p = xml.find('<', p)) {
        Markup kind;
        const std::size_t end = MarkupEnd(xml, p, kind);
        if (end == npos) return npos;
        if (kind == Markup::Open && ++depth > limit) return npos;
        if (kind == Markup::Close) --depth;
        if (depth <= 0) return end;
        p = end;
    }
    return npos;
}

std::optional<XmlBadCharacter> XmlBadCharacterAt(std::string_view xml) {
    for (std::size_t p = 0; p < xml.size(); ++p) {
        if (xml[p] == '\0') return XmlBadCharacter{p, "a NUL byte"};
        if (StartsWith(xml, p, "<!--") || StartsWith(xml, p, "<![CDATA[")) {
            // No reference is read in there, but a NUL ends the parser's text there too.
            const std::size_t end = After(xml, p, xml[p + 2] == '-' ? "-->" : "]]>");
            const std::size_t nul = xml.find('\0', p);
            if (nul < end) return XmlBadCharacter{nul, "a NUL byte"};
            if (end == npos) return std::nullopt;
            p = end - 1;
            continue;
        }
        if (!StartsWith(xml, p, "&#")) continue;
        const bool hex = Byte(xml, p + 2) == 'x';
        std::size_t q = p + (hex ? 3 : 2);
        std::uint64_t code = 0;
        const std::size_t digits = q;
        for (; q < xml.size() && q - digits < 12; ++q) {
            const unsigned char c = Byte(xml, q);
            const int digit = std::isdigit(c)           ? c - '0'
                              : hex && std::isxdigit(c) ? (std::tolower(c) - 'a' + 10)
                                                        : -1;
            if (digit < 0) break;
            code = code * (hex ? 16 : 10) + std::uint64_t(digit);
        }
        const bool legal = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (q > digits && Byte(xml, q) == ';' && legal) {
            p = q;
            continue;
        }
        const std::size_t end = std::min({xml.find(';', p) == npos ? xml.size() : xml.find(';', p) + 1,
                                          xml.find_first_of("<\n", p), p + 16, xml.size()});
        return XmlBadCharacter{
            p, "the character reference " + Quote(xml.substr(p, end - p)) + " is not a character"};
    }
    return std::nullopt;
}

std::optional<XmlBadCharacter> XmlErrorCause(std::string_view xml, XmlPosition reported) {
    std::optional<XmlBadCharacter> bad = XmlBadCharacterAt(xml);
    if (!bad) return std::nullopt;
    const XmlPosition at = XmlPositionOf(xml, bad->offset);
    const bool before = reported.line == 0 || at.line < reported.line ||
                        (at.line == reported.line && at.column <= reported.column);
    return before ? bad : std::nullopt;
}

XmlPosition XmlPositionOf(std::string_view xml, std::size_t offset) {
    offset = std::min(offset, xml.size());
    XmlPosition position{1, 1};
    for (std::size_t i = 0; i < offset; ++i) {
        const unsigned char c = Byte(xml, i);
        if (c == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((c & 0xc0) != 0x80) {
            ++position.column;
        }
    }
    return position;
}

}  // namespace lf
