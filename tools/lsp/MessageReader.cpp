// Header lines end with CR LF; a bare LF is taken as well, as lenient servers do. Header names compare
// without case; only Content-Length is read.
#include "tools/lsp/MessageReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lf::lsp {
namespace {

// The limit counts the CR too, so a line ended by CR LF can hold 4095 characters before it is too
// long.
constexpr std::size_t kMaxHeaderLine = 4096;
constexpr int kMaxHeaderLines = 32;

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter since std::tolower is undefined for a negative char.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Gives back the line without its ending. Input that closes before the LF counts as End, so a
// partial last line is dropped. The character stays an int until it is stored, which keeps byte
// 0xFF distinct from end of file.
MessageReader::Line MessageReader::ReadHeaderLine(std::string& line) {
    line.clear();
    bool tooLong = false;
    for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return tooLong ? Line::TooLong : Line::Read;
        }
        if (line.size() < kMaxHeaderLine) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;  // read on to the line's end, keeping nothing more
        }
    }
    return Line::End;
}

// Reads header lines up to a blank one, then exactly the body's bytes. A bad header line only
// records an error and the loop goes on, so the whole header is consumed and reported once, with
// the latest error.
MessageReader::Frame MessageReader::Next() {
    Frame frame;
    std::string line;
    bool haveLength = false;
    std::size_t length = 0;
    int lines = 0;
    for (;;) {
        const Line read = ReadHeaderLine(line);
        if (read == Line::End) return frame;  // Status::End
        if (read == Line::Read && line.empty()) {
            // Only non-blank lines are counted, so zero means that no header has begun.
            if (lines == 0) continue;  // blank lines between frames
            break;
        }
        ++lines;
        if (read == Line::TooLong || lines > kMaxHeaderLines) {
            frame.error = "header line too long or too many header lines";
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            frame.error = "header line without a colon";
            continue;
        }
        if (!EqualsIgnoringCase(Trim(std::string_view(line).substr(0, colon)), "Content-Length")) continue;
        const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
        // The whole value must be digits: "12ab" stops early at "a" and fails the end check, while
        // a sign or a number too big for size_t gives an error. When the header is repeated the
        // last length is used, but an earlier bad one still rejects the frame.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        haveLength = error == std::errc() && end == value.data() + value.size() && !value.empty();
        if (!haveLength) frame.error = "Content-Length is not a number of bytes";
    }
    if (!frame.error.empty() || !haveLength) {
        if (frame.error.empty()) frame.error = "no Content-Length header";
        frame.status = Status::BadHeader;
        return frame;
    }
    if (length > maxBytes_) {
        // The oversized body is skipped without being stored, which leaves the stream at the start
        // of the next frame.
        in_.ignore(static_cast<std::streamsize>(length));
        if (static_cast<std::size_t>(in_.gcount()) < length) return {};  // closed inside the body
        frame.status = Status::TooLarge;
        frame.error = "message of " + std::to_string(length) + " bytes is over the limit of " +
                      std::to_string(maxBytes_);
        return frame;
    }
    // A length of zero passes through here as a Message with an empty body.
    frame.body.resize(length);
    in_.read(frame.body.data(), static_cast<std::streamsize>(length));
    if (static_cast<std::size_t>(in_.gcount()) < length) return {};
    frame.status = Status::Message;
    return frame;
}

// The length is in bytes, not characters: a body of one "é" in UTF-8 is announced as 2.
std::string FrameMessage(std::string_view body) {
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

namespace {

// The length of the well-formed UTF-8 character at `at`, or 0 when the bytes there are not one.
std::size_t CharacterAt(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // Bytes 0x80 to 0xbf only continue a character, 0xc0 and 0xc1 could only start overlong forms,
    // and 0xf5 upwards would pass U+10FFFF.
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || at + length > bytes.size()) return 0;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    const unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
    // For example E0 80 80 fails as 0x80 is below 0xa0, and ED A0 80, the surrogate U+D800, fails
    // as 0xa0 is above 0x9f.
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(at + k) < 0x80 || byte(at + k) > 0xbf) return 0;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharacterAt(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Replaces each byte that starts no well-formed character with U+FFFD and moves on by one byte
// only, so good text after a broken sequence survives: E2 82 41 becomes two replacements and "A".
// The result can be longer than the input, as each replacement takes three bytes.
std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharacterAt(bytes, i);
        if (length > 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace lf::lsp
