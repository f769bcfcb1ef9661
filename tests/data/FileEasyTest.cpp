// The writable-file helper: the backslash path rule, reading, the atomic replace of a written file,
// skipping a write that changes nothing, and the first-start copy of resources (checkWritableFile).
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "data/CFileEasy.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

class FileEasyTest : public DataTest {
protected:
    // The names in the writable directory, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "writable"))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileEasyTest, StoresEveryFileUnderTheWritableDirectoryPlusABackslash) {
    EXPECT_EQ(CFileEasy::WritablePath("SceneData.df"), (root_ / "writable").string() + "/\\SceneData.df");
    ASSERT_TRUE(CFileEasy::WriteWhole("SceneData.df", "abc"));
    // Exactly one file, whose name starts with the backslash; no temporary is left behind.
    EXPECT_EQ(Listing(), std::vector<std::string>{"\\SceneData.df"});
    EXPECT_EQ(StoredBytes("SceneData.df"), "abc");
}

TEST_F(FileEasyTest, ReadsWholeFilesAndReportsMissingAndEmptyOnes) {
    CFileEasy missing("nothing.dat");
    EXPECT_FALSE(missing.IsOK());
    EXPECT_EQ(missing.Read(), nullptr);

    PutStored("empty.dat", "");
    CFileEasy empty("empty.dat");
    ASSERT_TRUE(empty.IsOK());
    EXPECT_EQ(empty.GetFileSize(), 0u);
    EXPECT_EQ(empty.Read(), nullptr);

    PutStored("five.dat", "12345");
    CFileEasy five("five.dat");
    ASSERT_EQ(five.GetFileSize(), 5u);
    unsigned char* bytes = five.Read();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), "12345");
    SafeDelete(bytes);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_TRUE(five.Seek(3));
    char tail[8] = {};
    EXPECT_EQ(five.Read(tail, sizeof tail), 2u);
    EXPECT_STREQ(tail, "45");
}

TEST_F(FileEasyTest, AWrittenFileReplacesTheOldOneOnlyWhenClosed) {
    PutStored("slot.dat", "old");
    {
        CFileEasy file("slot.dat", "wb");
        ASSERT_TRUE(file.IsOK());
        ASSERT_TRUE(file.Write("new bytes", 9));
        file.Flush();
        // Half-way through, a reader still finds the old file.
        EXPECT_EQ(StoredBytes("slot.dat"), "old");
    }
    EXPECT_EQ(StoredBytes("slot.dat"), "new bytes");
    EXPECT_EQ(Listing(), std::vector<std::string>{"\\slot.dat"}) << "the temporary was left";
}

TEST_F(FileEasyTest, AFileThatCannotBeWrittenKeepsItsOldContent) {
    PutStored("slot.dat", "old");
    std::string why;
    {
        // A file size limit fails every write past its first bytes, as a full disk does.
        FileSizeLimit limit(2);
        EXPECT_FALSE(CFileEasy::WriteWhole("slot.dat", "new bytes", "wb", &why));
    }
    EXPECT_EQ(StoredBytes("slot.dat"), "old");
    EXPECT_NE(why.find(std::strerror(EFBIG)), std::string::npos) << why;
    EXPECT_EQ(Listing(), std::vector<std::string>{"\\slot.dat"}) << "the temporary was left";
}

TEST_F(FileEasyTest, WritingTheBytesAFileAlreadyHoldsLeavesTheFileAlone) {
    ASSERT_TRUE(CFileEasy::WriteWhole("slot.dat", "same"));
    const ino_t first = InodeOf(Stored("slot.dat"));
    ASSERT_TRUE(CFileEasy::WriteWhole("slot.dat", "same"));
    EXPECT_EQ(InodeOf(Stored("slot.dat")), first);           // not replaced
    ASSERT_TRUE(CFileEasy::WriteWhole("slot.dat", "diff"));  // same length, other bytes
    EXPECT_NE(InodeOf(Stored("slot.dat")), first);
    EXPECT_EQ(StoredBytes("slot.dat"), "diff");
}

TEST_F(FileEasyTest, CheckWritableFileCopiesOnlyWhatIsMissing) {
    struct Case {
        const char* name;
        const char* stored;        // null: no writable copy yet
        const char* resource;      // null: no resource
        const char* expectStored;  // null: still absent
        const char* expectLog;
    };
    const Case cases[] = {
        {"Config.dat", "kept", "other", "kept", "Write Exist"},
        {"ValueData_0.dat", nullptr, "resource bytes", "resource bytes", "Write Copy"},
        {"ValueData_9.dat", nullptr, nullptr, nullptr, "ValueData_9.dat don't exist in Resources"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.name));
        if (c.stored) PutStored(c.name, c.stored);
        if (c.resource) PutFile(Resource(c.name), c.resource);
        lf::LogCapture log;
        CDataManager::getInstance()->checkWritableFile(c.name);
        EXPECT_EQ(log.count(c.expectLog), 1);
        if (c.expectStored) {
            EXPECT_EQ(StoredBytes(c.name), c.expectStored);
        } else {
            EXPECT_FALSE(fs::exists(Stored(c.name)));
        }
    }
}

// A platform that keeps the writable directory in memory (the browser) copies it to lasting storage
// when told that a write completed: every completed save must be told once, and nothing else.
TEST_F(FileEasyTest, EveryCompletedWriteIsAnnouncedOnceAndNoOtherIs) {
    std::vector<std::string> announced;
    lf::FileUtils::getInstance()->setWriteListener(
        [&announced](const std::string& path) { announced.push_back(path); });
    struct Case {
        const char* what;
        std::function<bool()> write;  // true when it did what the row says
        const char* expectAnnounced;  // the file's name, null when nothing may be announced
    };
    const Case cases[] = {
        {"a new file", [] { return CFileEasy::WriteWhole("slot.dat", "first"); }, "slot.dat"},
        {"a changed file", [] { return CFileEasy::WriteWhole("slot.dat", "second"); }, "slot.dat"},
        {"the bytes it already holds", [] { return CFileEasy::WriteWhole("slot.dat", "second"); }, nullptr},
        {"a write that fails",
         [] {
             FileSizeLimit limit(2);
             return !CFileEasy::WriteWhole("blocked.dat", "new bytes");
         },
         nullptr},
        {"the first-start copy of a resource",
         [this] {
             PutFile(Resource("Config.dat"), "resource");
             CDataManager::getInstance()->checkWritableFile("Config.dat");
             return true;
         },
         "Config.dat"},
        {"a file opened for reading", [] { return CFileEasy("slot.dat").IsOK(); }, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        announced.clear();
        EXPECT_TRUE(c.write());  // each row's write did what the row says
        if (c.expectAnnounced) {
            EXPECT_EQ(announced, std::vector<std::string>{CFileEasy::WritablePath(c.expectAnnounced)});
        } else {
            EXPECT_TRUE(announced.empty());
        }
    }
    lf::FileUtils::getInstance()->setWriteListener(nullptr);
}
