// The save files' bytes: one small bounded little-endian reader and writer, so that a record's layout is
// written once, in a sync function that both reads and writes it.
//
//     void SyncRecord(SaveSerializer& s, std::string& name, std::int32_t& value) {
//         s.syncString(name, kMaxName);
//         s.syncInt32(value);
//     }
//
// Loading never reads past the end: the first field that does not fit sets a fault, leaves its
// destination as it was, and every later sync does nothing, so a caller checks ok() once per record.
// Saving refuses the same way what loading would refuse (a string at its limit), so whatever is
// written reads back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class SaveSerializer {
public:
    enum class Fault : std::uint8_t {
        None,
        PastEnd,  // a field runs past the end of the bytes
        TooLong,  // a stored length at or above the limit its field allows
    };

    // Reads fields from `bytes`, which must outlive the serializer.
    static SaveSerializer Loading(std::string_view bytes) { return SaveSerializer(bytes, nullptr); }
    // Appends fields to `out`.
    static SaveSerializer Saving(std::string& out) { return SaveSerializer({}, &out); }

    bool isLoading() const { return out_ == nullptr; }
    bool ok() const { return fault_ == Fault::None; }
    Fault fault() const { return fault_; }
    // Loading: the bytes not read yet.
    std::size_t remaining() const { return in_.size() - at_; }

    void syncUint8(std::uint8_t& value);
    void syncInt32(std::int32_t& value);
    // A 32-bit byte count, then the bytes. A count of `maxLength` or more is refused either way.
    void syncString(std::string& text, std::uint32_t maxLength);

private:
    SaveSerializer(std::string_view in, std::string* out) : in_(in), out_(out) {}
    // Loading: the next `count` bytes, or null (and PastEnd) when they are not all there.
    const unsigned char* take(std::size_t count);

    std::string_view in_;
    std::string* out_;
    std::size_t at_ = 0;
    Fault fault_ = Fault::None;
};
