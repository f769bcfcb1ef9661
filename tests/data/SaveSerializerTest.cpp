// The save files' serializer: one sync function writes a record and reads it back; reading is bounded,
// and the first field that does not fit stops the rest and leaves its destination alone.
#include <gtest/gtest.h>

#include <string>

#include "data/SaveSerializer.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

struct Record {
    std::string name;
    std::int32_t value = 0;
    std::uint8_t flag = 0;
};

void SyncRecord(SaveSerializer& s, Record& r) {
    s.syncString(r.name, 16);
    s.syncInt32(r.value);
    s.syncUint8(r.flag);
}

TEST(SaveSerializer, OneSyncFunctionWritesLittleEndianFieldsAndReadsThemBack) {
    Record written{"item_03", -2, 7};
    std::string bytes;
    SaveSerializer out = SaveSerializer::Saving(bytes);
    SyncRecord(out, written);
    EXPECT_EQ(bytes, Le32(7) + "item_03" + Le32(-2) + "\x07");

    Record read;
    SaveSerializer in = SaveSerializer::Loading(bytes);
    SyncRecord(in, read);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.name, "item_03");
    EXPECT_EQ(read.value, -2);
    EXPECT_EQ(read.flag, 7);
}

TEST(SaveSerializer, ReadingStopsAtTheFirstFieldThatDoesNotFit) {
    struct Case {
        const char* what;
        std::string bytes;
        SaveSerializer::Fault fault;
        const char* name;  // what the record's name holds afterwards
        std::int32_t value;
    };
    const Case cases[] = {
        {"cut inside the length", "\x03\x00", SaveSerializer::Fault::PastEnd, "old", 5},
        {"cut inside the name", Le32(3) + "ab", SaveSerializer::Fault::PastEnd, "old", 5},
        {"cut inside the value", Le32(1) + "a" + "\x01\x02", SaveSerializer::Fault::PastEnd, "a", 5},
        {"a name at the limit", Le32(16) + std::string(20, 'x'), SaveSerializer::Fault::TooLong, "old", 5},
        {"a negative length", Le32(-1) + "abcd", SaveSerializer::Fault::TooLong, "old", 5},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        Record r{"old", 5, 9};
        SaveSerializer in = SaveSerializer::Loading(c.bytes);
        SyncRecord(in, r);
        EXPECT_EQ(in.fault(), c.fault);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.flag, 9);  // nothing after the fault is read
    }
}

TEST(SaveSerializer, WritingRefusesWhatReadingWouldRefuse) {
    // A name at the limit would make the reader stop there: it is not written, nor anything after it.
    Record record{std::string(16, 'x'), 5, 9};
    std::string bytes = "head";
    SaveSerializer out = SaveSerializer::Saving(bytes);
    SyncRecord(out, record);
    EXPECT_EQ(out.fault(), SaveSerializer::Fault::TooLong);
    EXPECT_EQ(bytes, "head");
    record.name.resize(15);
    SaveSerializer again = SaveSerializer::Saving(bytes);
    SyncRecord(again, record);
    EXPECT_TRUE(again.ok());
    Record read;
    SaveSerializer in = SaveSerializer::Loading(std::string_view(bytes).substr(4));
    SyncRecord(in, read);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(read.name, record.name);
}

}  // namespace
