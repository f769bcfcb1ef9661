// The save files' little-endian fields, read with bounds or appended.
#include "data/SaveSerializer.h"

// Moves integers and strings between variables and little-endian bytes, in the direction chosen
// when the serializer was made. Loading goes through this bounds check, which advances only when
// the whole field is present. After the first fault, later fields are neither read nor written.
const unsigned char* SaveSerializer::take(std::size_t count) {
    if (!ok()) return nullptr;
    if (remaining() < count) {
        fault_ = Fault::PastEnd;
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(in_.data() + at_);
    at_ += count;
    return bytes;
}

void SaveSerializer::syncUint8(std::uint8_t& value) {
    if (!ok()) return;
    if (!isLoading()) {
        *out_ += static_cast<char>(value);
    } else if (const unsigned char* bytes = take(1)) {
        value = bytes[0];
    }
}

void SaveSerializer::syncInt32(std::int32_t& value) {
    if (!ok()) return;
    if (!isLoading()) {
        const auto bits = static_cast<std::uint32_t>(value);
        // The lowest byte goes first, whatever the host's byte order: 258 is written as 02 01 00
        // 00.
        for (int shift = 0; shift < 32; shift += 8) *out_ += static_cast<char>(bits >> shift & 0xff);
    } else if (const unsigned char* bytes = take(4)) {
        std::uint32_t bits = 0;
        // Each byte is widened to 32 unsigned bits first, so a high top byte does not overflow a
        // signed int when shifted by 24.
        for (int i = 0; i < 4; ++i) bits |= std::uint32_t(bytes[i]) << (8 * i);
        value = static_cast<std::int32_t>(bits);
    }
}

void SaveSerializer::syncString(std::string& text, std::uint32_t maxLength) {
    std::int32_t length = static_cast<std::int32_t>(text.size());
    if (!isLoading()) {
        // What the reader would refuse is not written, so whatever is written reads back.
        if (text.size() >= maxLength) fault_ = Fault::TooLong;
        if (!ok()) return;
        syncInt32(length);
        *out_ += text;
        return;
    }
    syncInt32(length);
    if (!ok()) return;
    // A negative length turns into a huge count, -1 into 4294967295, so the one comparison below
    // refuses it too.
    const auto count = static_cast<std::uint32_t>(length);
    if (count >= maxLength) {
        fault_ = Fault::TooLong;
        return;
    }
    if (const unsigned char* bytes = take(count)) text.assign(reinterpret_cast<const char*>(bytes), count);
}
