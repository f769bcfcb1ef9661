// Damaged save files: a file cut short or with impossible lengths never crashes, never makes the
// reader allocate more than the file holds, yields what is complete before the damage (or the file's
// default) and logs one line.
#include <functional>

#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

using DamagedFilesTest = DataTest;
using Variables = std::map<std::string, std::int32_t>;

// Each row stores one file, reads it through the loader that owns that format, and expects both
// the surviving data and a single report naming the file.
TEST_F(DamagedFilesTest, EachDamagedFileReadsAsWhatIsCompleteOrItsDefault) {
    // Two whole records: 4+1+4 = 9 bytes for "a" and 4+2+4 = 10 for "bb". The rows that use them
    // damage only the count in front.
    const std::string two = ValueRecord("a", 1) + ValueRecord("bb", -2);
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        std::function<void(CDataManager&)> check;
    };
    const Case cases[] = {
        {"count beyond the records", "ValueData_0.dat", Le32(5) + two,
         [](CDataManager& d) {
             // The count promises five records, but reading ends with the bytes, so both real
             // records are kept.
             EXPECT_EQ(d.loadValriable(0), (Variables{{"a", 1}, {"bb", -2}}));
         }},
        {"huge count", "ValueData_0.dat", Le32(-1) + two,
         [](CDataManager& d) {
             // A count of -1 is stored as ff ff ff ff. It must neither stop the reading at once
             // nor size an allocation.
             EXPECT_EQ(d.loadValriable(0), (Variables{{"a", 1}, {"bb", -2}}));
         }},
        {"name of 1024 bytes", "ValueData_0.dat",
         Le32(3) + ValueRecord("a", 1) + Le32(1024) + std::string(1028, 'x'),
         [](CDataManager& d) {
             // The 1028 filler bytes cover the name and its four-byte value, so nothing is missing
             // from the file: the length of 1024 alone has to end the reading.
             EXPECT_EQ(d.loadValriable(0), (Variables{{"a", 1}}));
         }},
        {"negative name length", "ValueData_0.dat", Le32(2) + ValueRecord("a", 1) + Le32(-4) + "abcd",
         [](CDataManager& d) {
             EXPECT_EQ(d.loadValriable(0), (Variables{{"a", 1}}));
         }},
        {"cut inside a name", "ValueData_0.dat", Le32(2) + ValueRecord("a", 1) + Le32(5) + "ab",
         [](CDataManager& d) {
             EXPECT_EQ(d.loadValriable(0), (Variables{{"a", 1}}));
         }},
        {"cut inside a value", "ValueData_0.dat", Le32(2) + ValueRecord("a", 1) + Le32(1) + "b" + "\x01\x02",
         [](CDataManager& d) {
             // Only two of the value's four bytes are there, so "b" is dropped whole rather than
             // kept with a partial value.
             EXPECT_EQ(d.loadValriable(0), (Variables{{"a", 1}}));
         }},
        {"no count", "ValueData_0.dat", std::string("\x01\x00", 2),
         [](CDataManager& d) { EXPECT_TRUE(d.loadValriable(0).empty()); }},
        {"short settings", "Config.dat", std::string("\x00\x00", 2),
         [](CDataManager& d) { EXPECT_EQ(d.loadConfiguration(), 0x010101); }},
        {"empty settings", "Config.dat", "",
         [](CDataManager& d) { EXPECT_EQ(d.loadConfiguration(), 0x010101); }},
        {"short date", "DayData.dat", "\x10\x20\x30",
         [](CDataManager& d) { EXPECT_EQ(d.loadLastDate(), -1); }},
        {"short day flag", "DayFlag.dat", std::string("\x01\x00\x00", 3),
         [](CDataManager& d) { EXPECT_FALSE(d.loadLastFlag()); }},
        {"empty comment flag", "CommnetFlag.dat", "",
         [](CDataManager& d) { EXPECT_FALSE(d.loadCommnetFlag()); }},
        {"inventory with trailing bytes", "ItemData_1.dat", Le32(3) + Le32(140) + "\x07",
         [](CDataManager& d) {
             // The file has 4+4+1 = 9 bytes: two whole numbers are read, and the ninth byte is
             // left out but still reported.
             const auto items = d.loadInventory(1);
             ASSERT_EQ(items.size(), 2u);
             EXPECT_EQ(items[0].index, 3);
             EXPECT_EQ(items[1].index, 140);
         }},
    };
    // Fetched before the loop, so whatever creating the manager logs stays out of the counts
    // below.
    CDataManager* data = CDataManager::getInstance();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        PutStored(c.file, c.bytes);
        lf::LogCapture log;
        // A failed ASSERT inside a check only leaves that lambda; the log counts and the clean-up
        // below still run for the row.
        c.check(*data);
        EXPECT_EQ(log.count("damaged"), 1);
        EXPECT_EQ(log.count(c.file), 1);
        fs::remove(Stored(c.file));
    }
}

// The file is 4+15+16+9 = 44 bytes long, so the loop tries 45 lengths, from the empty file to the
// whole one.
TEST_F(DamagedFilesTest, EveryTruncationOfAVariableFileYieldsItsCompleteRecords) {
    const std::vector<std::pair<std::string, std::int32_t>> records = {
        {"item_03", 1}, {"mg_clear", 0}, {"z", 9}};
    std::string bytes = Le32(3);
    // For these records the ends are 19, 35 and 44.
    std::vector<std::size_t> ends;  // where each record ends
    for (const auto& [name, value] : records) {
        bytes += ValueRecord(name, value);
        ends.push_back(bytes.size());
    }
    CDataManager* data = CDataManager::getInstance();
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE(length);
        PutStored("ValueData_2.dat", bytes.substr(0, length));
        lf::LogCapture log;
        const Variables read = data->loadValriable(2);
        Variables expected;
        // The ends ascend, so the first record that does not fit stops the loop. Length 34 expects
        // only "item_03"; length 35 adds "mg_clear".
        for (std::size_t i = 0; i < records.size() && ends[i] <= length; ++i) expected.insert(records[i]);
        EXPECT_EQ(read, expected);
        // A cut exactly between records, at 19 or 35, is damage too, because the count still says
        // three. Only the full length reads without a report.
        EXPECT_EQ(log.count("damaged"), length == bytes.size() ? 0 : 1);
    }
}
