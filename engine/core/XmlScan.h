// A bounded scan of XML bytes that follows TinyXML's reading of markup (comments, CDATA, declarations,
// quoted attribute values), used before TinyXML parses anything: its parser recurses once per nested
// element, so a file nested deep enough would overflow the stack. Every reader of XML checks here first
// and treats a file nested beyond the limit as one that does not parse.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lf {

// Far beyond any file the game writes or reads (they nest a few elements), far below what the stack
// holds of TinyXML's recursion, sanitizers included.
inline constexpr int kXmlDepthLimit = 1000;

// Where a nesting fault sits: 1-based line and column, as TinyXML reports errors.
struct XmlPosition {
    int line = 0;
    int column = 0;
};

// The message a too-deep file is reported with, next to TinyXML's own error texts.
inline constexpr const char* kXmlTooDeepMessage = "Elements nested too deep.";

// The start tag that would be nested deeper than `limit` (the text ends at its first NUL, as for the
// parser); nullopt when the text nests no deeper. Linear in the text, constant memory.
std::optional<std::size_t> XmlTooDeepAt(std::string_view xml, int limit = kXmlDepthLimit);

// Whether TinyXML can parse `xml` without nesting beyond `limit`.
inline bool XmlDepthWithin(std::string_view xml, int limit = kXmlDepthLimit) {
    return !XmlTooDeepAt(xml, limit).has_value();
}

// The offset just past the node that starts at `pos` (a '<'): an element with everything it holds,
// a comment, CDATA, a declaration or other markup, delimited as TinyXML delimits it when the file is
// well-formed. npos when the text ends first or the node nests deeper than `limit`. Here and below,
// `xml` holds no NUL (the parser ends there).
std::size_t XmlNodeEnd(std::string_view xml, std::size_t pos, int limit = kXmlDepthLimit);

// The offset just past the one tag or other markup that starts at `pos` (a '<'); npos when the text
// ends first.
std::size_t XmlMarkupEnd(std::string_view xml, std::size_t pos);

// TinyXML steps over a UTF-8 character by the length its first byte announces, whatever follows: a
// character cut short makes it step over the markup behind it, or over the end of the text. Appends
// the NULs that keep such a step inside the buffer; parse `text.c_str()` (the text ends at the first NUL).
void PadForXmlParser(std::string& text);

// True when no character of `xml` is cut short that way, so TinyXML reads its markup where the scan
// sees it.
bool XmlCharactersWhole(std::string_view xml);

// TinyXML's whitespace, which includes the byte-order marks it skips.
std::size_t XmlSkipWhiteSpace(std::string_view xml, std::size_t pos);

// The line and column of `offset`, counted as TinyXML counts them (line feeds; one column a character).
XmlPosition XmlPositionOf(std::string_view xml, std::size_t offset);

// A character the parser cannot read, or reads as no character, and that it reports without a place
// (line 0) or not at all.
struct XmlBadCharacter {
    std::size_t offset = 0;
    std::string what;  // "a NUL byte", "the character reference \"&#xZZ;\" is not a character"
};

// The first NUL byte, or character reference that names no XML character (digits it cannot read, no
// ';', 0, a surrogate, beyond U+10FFFF), outside comments and CDATA; nullopt when there is none.
std::optional<XmlBadCharacter> XmlBadCharacterAt(std::string_view xml);

// For a parse error that TinyXML places at `reported` (line 0 where it gives no place): the first bad
// character when it lies at or before that place, which is then the error to report.
std::optional<XmlBadCharacter> XmlErrorCause(std::string_view xml, XmlPosition reported);

}  // namespace lf
