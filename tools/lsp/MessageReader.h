// The framing of the Language Server Protocol on a byte stream: header lines ("Content-Length: N"), a
// blank line, then N bytes of JSON. The reader takes whatever arrives on standard input, so every
// malformed or oversized frame is reported and skipped, never trusted.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace lf::lsp {

// Far above any story an editor sends whole (a 10 MB story is 10 to 20 MB of JSON, as the client escapes
// its letters or not), and low enough that a message's parsed form stays within a few hundred MB.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;

class MessageReader {
public:
    enum class Status {
        Message,    // `body` holds one message's bytes
        End,        // the input closed (at a frame's start, or cut short inside one)
        BadHeader,  // a header block without a usable Content-Length; skipped up to its blank line
        TooLarge,   // a body over the limit; its bytes were skipped unread
    };

    struct Frame {
        Status status = Status::End;
        std::string body;
        std::string error;  // what was wrong, for BadHeader and TooLarge
    };

    explicit MessageReader(std::istream& in, std::size_t maxBytes = kMaxMessageBytes)
        : in_(in), maxBytes_(maxBytes) {}

    Frame Next();

private:
    enum class Line { Read, TooLong, End };
    Line ReadHeaderLine(std::string& line);

    std::istream& in_;
    std::size_t maxBytes_;
};

// One message framed for the output.
std::string FrameMessage(std::string_view body);

// `bytes` with every byte that does not begin or continue a well-formed UTF-8 character replaced by
// U+FFFD, so that a JSON parser, which refuses such bytes, reads the rest of the message.
std::string ValidUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

}  // namespace lf::lsp
