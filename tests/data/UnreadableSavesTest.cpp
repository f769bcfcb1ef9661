// Save files that are there but cannot be read as files: something other than a regular file under a
// save file's name, and files far larger than the game ever writes. None may stall start-up, none may
// be replaced by the first-start copy, and an oversized one reads as damaged.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

using UnreadableSavesTest = DataTest;
using lf::LogLevel;

// Fails the test by ending it should a read block; nothing here may wait on a file.
struct NoBlockGuard {
    NoBlockGuard() { alarm(60); }
    ~NoBlockGuard() { alarm(0); }
};

TEST_F(UnreadableSavesTest, ASaveThatExistsButCannotBeReadIsReportedAndNotReplacedByTheFirstStartCopy) {
    // A directory stands in for a file this process may not open: tests run as root, whom permissions
    // do not stop.
    fs::create_directory(Stored("ValueData_0.dat"));
    PutFile(Resource("ValueData_0.dat"), Le32(0));
    lf::LogCapture log;
    CDataManager::getInstance()->checkWritableFile("ValueData_0.dat");
    EXPECT_EQ(log.linesAtLeast(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.count("ValueData_0.dat"), 1);
    EXPECT_EQ(log.count("Write Copy"), 0);
    EXPECT_EQ(log.count("Write Error"), 0) << "a copy was tried over it";
    EXPECT_TRUE(fs::is_directory(Stored("ValueData_0.dat")));
}

TEST_F(UnreadableSavesTest, AFifoUnderASaveFileNameNeitherBlocksStartUpNorIsReplaced) {
    for (const char* name : {"SceneData.df", "Config.dat", "ValueData_5.dat", "DayData.dat"}) {
        ASSERT_EQ(mkfifo(Stored(name).c_str(), 0600), 0) << name;
        PutFile(Resource(name), "resource bytes");
    }
    NoBlockGuard guard;
    CDataManager* data = CDataManager::getInstance();
    EXPECT_EQ(data->m_arrSceneData[0].scene.name, "없음");  // as if there were no summaries
    EXPECT_EQ(data->loadConfiguration(), 0x010101);
    EXPECT_TRUE(data->loadValriable(5).empty());
    EXPECT_EQ(data->loadLastDate(), -1);
    for (const char* name : {"SceneData.df", "Config.dat", "ValueData_5.dat", "DayData.dat"}) {
        SCOPED_TRACE(name);
        lf::LogCapture log;
        data->checkWritableFile(name);
        EXPECT_EQ(log.linesAtLeast(LogLevel::Warning).size(), 1u);
        EXPECT_EQ(log.count("Write Copy"), 0);
        EXPECT_TRUE(fs::is_fifo(Stored(name)));
    }
}

TEST_F(UnreadableSavesTest, ASaveFileFarLargerThanTheGameWritesReadsAsDamagedWithoutBeingRead) {
    // Sparse files: a gigabyte that takes no disk, and no time unless someone reads it.
    constexpr std::uintmax_t kGigabyte = std::uintmax_t(1) << 30;
    struct Case {
        const char* file;
        std::string head;  // what the file starts with, valid for its format
        std::function<void(CDataManager&)> check;
    };
    const Case cases[] = {
        {"SceneData.df", "<SceneSave/>", [](CDataManager& d) { EXPECT_FALSE(d.loadScene()); }},
        {"ValueData_1.dat", Le32(1) + ValueRecord("a", 1),
         [](CDataManager& d) { EXPECT_TRUE(d.loadValriable(1).empty()); }},
        {"ItemData_1.dat", Le32(7), [](CDataManager& d) { EXPECT_TRUE(d.loadInventory(1).empty()); }},
        {"Config.dat", std::string("\x00\x00\x00", 3),
         [](CDataManager& d) { EXPECT_EQ(d.loadConfiguration(), 0x010101); }},
        {"DayData.dat", Le32(1234), [](CDataManager& d) { EXPECT_EQ(d.loadLastDate(), -1); }},
        {"DayFlag.dat", Le32(1), [](CDataManager& d) { EXPECT_FALSE(d.loadLastFlag()); }},
        {"CommnetFlag.dat", Le32(1), [](CDataManager& d) { EXPECT_FALSE(d.loadCommnetFlag()); }},
    };
    CDataManager* data = CDataManager::getInstance();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.file));
        PutStored(c.file, c.head);
        fs::resize_file(Stored(c.file), kGigabyte);
        lf::LogCapture log;
        c.check(*data);
        const std::vector<std::string> warnings = log.linesAtLeast(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string(c.file) + " is damaged"), std::string::npos) << warnings[0];
        fs::remove(Stored(c.file));
    }
}

}  // namespace
