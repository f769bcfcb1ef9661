// Writing save files: the game never writes over a save it could not read (a damaged or oversized one
// is first kept beside itself, one it cannot open is left alone), every failed write is reported with
// its reason once until a write succeeds, and nothing left at a temporary name can block a save.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "data/CFileEasy.h"
#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

namespace {

using SaveWriteTest = DataTest;
using lf::LogLevel;
using Variables = std::map<std::string, std::int32_t>;

// A slot summary file whose five player slots hold saves, as a player's file does.
std::string FiveSavedSlots() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<SceneSave>";
    // The loop writes six scenes, but only indexes 0 to 4 get a Save value of 1. Index 5, the slot
    // updateContinueSlot fills, stays 0.
    for (int slot = 0; slot < 6; ++slot) {
        xml += "<Scene><Save>" + std::string(slot < 5 ? "1" : "0") +
               "</Save><Time>1750000000</Time><Index>3</Index><Title>3장</Title><Name>Clinic</Name>"
               "<SpriteName>thumb_clinic.png</SpriteName></Scene>";
    }
    return xml + "</SceneSave>";
}

// What each save file's writer is asked to write in the rows below.
struct Writer {
    // Serves both as the key WriterOf compares and as the name under which the tests place their
    // broken file.
    const char* file;
    std::function<bool(CDataManager&)> write;
    // Left empty for SceneData.df, which makes the damaged-save test skip its byte comparison for
    // that file.
    std::string written;  // what the file then holds
};

// Finds the row by comparing the text of the names. The table is static, so the returned reference
// stays valid after the call. A name with no row throws, so a mistyped case stops the test instead
// of running another file's writer.
const Writer& WriterOf(const std::string& file) {
    static const Writer writers[] = {
        {"SceneData.df", [](CDataManager& d) { return d.saveScene(); }, ""},
        {"ValueData_5.dat",
         [](CDataManager& d) {
             return d.saveValriable({{"a", 1}}, 5);
         },
         Le32(1) + ValueRecord("a", 1)},
        {"ItemData_0.dat", [](CDataManager& d) { return d.saveInventory({{3}}, 0); }, Le32(3)},
        {"Config.dat",
         [](CDataManager& d) {
             return d.saveConfiguration({1, 0, 1});
         },
         std::string("\1\0\1", 3)},
        {"DayFlag.dat", [](CDataManager& d) { return d.saveLastFlag(true); }, Le32(1)},
    };
    for (const Writer& writer : writers)
        if (file == writer.file) return writer;
    throw std::invalid_argument(file);
}

}  // namespace

TEST_F(SaveWriteTest, ADamagedOrOversizedSaveIsKeptBesideItselfBeforeTheFirstWrite) {
    constexpr std::uintmax_t kOverAnyLimit = std::uintmax_t(64) << 20;  // sparse: no disk, no time
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        // The row's bytes are stored first and the file is then grown, so its size is what makes
        // it unacceptable.
        bool oversize;
    };
    const std::string slots = FiveSavedSlots();
    // The damaged rows break in different ways. The summary loses its second half and so its
    // closing tags. The variables announce two records, but after the first come only a length of
    // 9 and two bytes. The inventory holds one four-byte entry and one byte too many.
    const Case cases[] = {
        {"slots that do not parse", "SceneData.df", slots.substr(0, slots.size() / 2), false},
        {"slots over the size limit", "SceneData.df", slots, true},
        {"variables cut short", "ValueData_5.dat", Le32(2) + ValueRecord("item_03", 1) + Le32(9) + "ab",
         false},
        {"variables over the size limit", "ValueData_5.dat", Le32(1) + ValueRecord("a", 1), true},
        {"an inventory with a stray byte", "ItemData_0.dat", Le32(7) + "x", false},
        {"short settings", "Config.dat", std::string("\0", 1), false},
        {"a short flag", "DayFlag.dat", "\1\0", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        PutStored(c.file, c.bytes);
        // Growing keeps the stored bytes at the front and fills the rest with zeros, up to 64 *
        // 1,048,576 = 67,108,864 bytes.
        if (c.oversize) fs::resize_file(Stored(c.file), kOverAnyLimit);
        const std::string before = c.oversize ? std::string() : c.bytes;
        // Fetched only once the broken file is in place. The previous row freed the singletons, so
        // this row's manager starts without knowledge of earlier files.
        CDataManager* data = CDataManager::getInstance();
        const Writer& writer = WriterOf(c.file);
        // Starts after getInstance, so the count of one warning below covers the writes and not
        // anything logged while the manager was created.
        lf::LogCapture log;
        ASSERT_TRUE(writer.write(*data));
        const std::string kept = std::string(c.file) + ".damaged";
        ASSERT_TRUE(fs::exists(Stored(kept)));
        if (c.oversize) {
            // For a grown file only the size is compared, which avoids reading 64 MB into memory.
            EXPECT_EQ(fs::file_size(Stored(kept)), kOverAnyLimit);
        } else {
            EXPECT_EQ(StoredBytes(kept), before);
        }
        const std::vector<std::string> warnings = log.linesAtLeast(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        // The warning has to name the kept copy, so that the player's old data can be found from
        // the log.
        EXPECT_NE(warnings[0].find(Stored(kept).filename().string()), std::string::npos) << warnings[0];
        if (!writer.written.empty()) {
            EXPECT_EQ(StoredBytes(c.file), writer.written);
        }

        // The file is the game's own now: later writes replace it without keeping anything more.
        ASSERT_TRUE(writer.write(*data));
        // The capture still holds the first warning, so a total of 1 means the second write added
        // none.
        EXPECT_EQ(log.linesAtLeast(LogLevel::Warning).size(), 1u);
        // The managers go before the directory is emptied, so nothing they remember about this
        // row's file reaches the next row. Emptying matters too: two rows in succession use
        // SceneData.df, and a leftover .damaged file would push the second copy to another name.
        FreeDataSingletons();
        fs::remove_all(root_ / "writable");
        fs::create_directories(root_ / "writable");
    }
}

TEST_F(SaveWriteTest, AKeptCopyNeverReplacesAnEarlierOne) {
    // With the plain .damaged name already taken, the new copy has to move on to the suffix .2,
    // and both texts must survive.
    PutStored("SceneData.df.damaged", "the first damaged file");
    PutStored("SceneData.df", "<SceneSave><Scene>");
    ASSERT_TRUE(CDataManager::getInstance()->saveScene());
    EXPECT_EQ(StoredBytes("SceneData.df.damaged"), "the first damaged file");
    EXPECT_EQ(StoredBytes("SceneData.df.damaged.2"), "<SceneSave><Scene>");
    EXPECT_TRUE(CDataManager::getInstance()->loadScene());
}

TEST_F(SaveWriteTest, ADamagedSaveIsKeptOnceWhileItsWritesFail) {
    PutStored("SceneData.df", "<SceneSave><Scene>");
    CDataManager* data = CDataManager::getInstance();
    {
        // The limit is confined to this block, so it is gone before the saveScene below that has
        // to succeed.
        FileSizeLimit full(0);
        for (int write = 0; write < 3; ++write) EXPECT_FALSE(data->saveScene());
    }
    EXPECT_EQ(StoredBytes("SceneData.df.damaged"), "<SceneSave><Scene>");
    // Three failed writes met the same damaged file. Keeping it again on each attempt would have
    // produced this second copy.
    EXPECT_FALSE(fs::exists(Stored("SceneData.df.damaged.2")));
    ASSERT_TRUE(data->saveScene());
    EXPECT_TRUE(data->loadScene());
}

TEST_F(SaveWriteTest, ASaveThatCannotBeOpenedIsLeftAloneAndEachWriteFailsWithOneWarning) {
    struct Case {
        const char* what;
        const char* file;
        // Puts something at the save's path that the game cannot read as a file. A pipe is a
        // demanding case, because an ordinary blocking open for reading waits until a writer
        // appears.
        std::function<void(const fs::path&)> make;
        bool skipAsRoot;  // permissions do not stop root
    };
    const Case cases[] = {
        {"a pipe", "SceneData.df", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"a directory", "ValueData_5.dat", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"a pipe", "Config.dat", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"no read permission", "SceneData.df",
         [](const fs::path& p) {
             // The contents go in before the permissions are taken away, since afterwards a normal
             // user could not open the file to write them.
             PutFile(p, FiveSavedSlots());
             fs::permissions(p, fs::perms::none);
         },
         true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what, c.file));
        if (c.skipAsRoot && geteuid() == 0) continue;
        c.make(Stored(c.file));
        // Taken without opening the entry or following a link. Comparing it after the writes shows
        // whether a save was put in place of the pipe or directory.
        const auto type = fs::symlink_status(Stored(c.file)).type();
        CDataManager* data = CDataManager::getInstance();
        lf::LogCapture log;
        for (int write = 0; write < 3; ++write) EXPECT_FALSE(WriterOf(c.file).write(*data));
        EXPECT_EQ(fs::symlink_status(Stored(c.file)).type(), type);
        EXPECT_EQ(log.count(Stored(c.file).filename().string() + " not saved"), 1);
        // A file that could not be opened was never found to be damaged, so no copy may be made of
        // it.
        EXPECT_FALSE(fs::exists(Stored(std::string(c.file) + ".damaged")));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "writable"))
            names.push_back(entry.path().filename());
        // The exact list is compared: a temporary or a kept copy would show up as a second name.
        EXPECT_EQ(names, std::vector<std::string>{Stored(c.file).filename()}) << "a temporary was left";
        FreeDataSingletons();
        fs::permissions(Stored(c.file), fs::perms::owner_all);
        fs::remove_all(root_ / "writable");
        fs::create_directories(root_ / "writable");
    }
}

TEST_F(SaveWriteTest, AFailedWriteIsReportedWithItsReasonOncePerFileUntilOneSucceeds) {
    StartScript()->SetVariable("item_03", 1);
    CDataManager* data = CDataManager::getInstance();
    // The writable directory gone and a file in its place: nothing can be created in it.
    const fs::path writable = root_ / "writable";
    // With a plain file where a directory is expected, creating anything below that path fails
    // with ENOTDIR, the reason the warnings are checked for. The directory has to be removed first
    // to free its name.
    auto breakDirectory = [&] {
        fs::remove_all(writable);
        PutFile(writable, "not a directory");
    };
    auto mendDirectory = [&] {
        fs::remove(writable);
        fs::create_directories(writable);
    };
    // Stands for one periodic update of the continue slot, with the bookmark deciding which scene
    // the summary gets.
    auto tick = [&](const char* bookmark) {
        g_strBookMark = bookmark;
        return data->updateContinueSlot();
    };
    breakDirectory();
    lf::LogCapture log;
    // WardAct_2 has the same scene as WardAct_1 and the variables never change, yet the fourth
    // update must fail too: a failed write must not be remembered as done.
    for (const char* scene : {"HallAct_1", "CellarAct_1", "WardAct_1", "WardAct_2"})
        EXPECT_FALSE(tick(scene));
    const std::vector<std::string> warnings = log.linesAtLeast(LogLevel::Warning);
    ASSERT_EQ(log.count("ValueData_5.dat not saved"), 1) << testing::PrintToString(warnings);
    ASSERT_EQ(log.count("SceneData.df not saved"), 1) << testing::PrintToString(warnings);
    // Other warnings may be among these lines, so only those about an unsaved file must carry the
    // system's reason.
    for (const std::string& line : warnings) {
        if (line.find("not saved") != std::string::npos) {
            EXPECT_NE(line.find(std::strerror(ENOTDIR)), std::string::npos) << line;
        }
    }

    mendDirectory();
    // This success is what allows the next failure to be reported again.
    EXPECT_TRUE(tick("HallAct_1"));
    EXPECT_EQ(data->loadValriable(5).at("item_03"), 1);
    breakDirectory();
    // The variables are the same as in the successful update, but their file vanished with the
    // directory. The update must therefore try to write it again, which takes the count from 1 to
    // 2.
    EXPECT_FALSE(tick("CellarAct_1"));
    EXPECT_EQ(log.count("ValueData_5.dat not saved"), 2) << "reported again after a write succeeded";
    mendDirectory();
}

TEST_F(SaveWriteTest, NothingLeftAtATemporaryNameBlocksASave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> leave;
    };
    const fs::path outside = root_ / "outside.txt";
    const Case cases[] = {
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a file elsewhere", [&](const fs::path& p) { fs::create_symlink(outside, p); }},
        {"a file cut off by a kill", [](const fs::path& p) { PutFile(p, Le32(9)); }},
    };
    CDataManager* data = CDataManager::getInstance();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        // Written anew for each row, so a write that went through the link in one row cannot
        // affect the check in another.
        PutFile(outside, "not a save");
        const fs::path leftover = Stored("ValueData_5.dat.tmp");
        c.leave(leftover);
        lf::LogCapture log;
        // The row number is the stored value, so reading it back proves that this row's write
        // arrived and not an earlier one.
        ASSERT_TRUE(data->saveValriable({{"step", int(i)}}, 5));
        EXPECT_EQ(data->loadValriable(5), (Variables{{"step", int(i)}}));
        EXPECT_TRUE(log.linesAtLeast(LogLevel::Warning).empty());
        EXPECT_EQ(FileBytes(outside), "not a save");
        // Removes a link itself and not its target, and does not fail if the save has already
        // cleared the leftover away.
        fs::remove_all(leftover);
    }
}

TEST_F(SaveWriteTest, TemporaryFilesOfWritesThatDiedAreRemoved) {
    // Produces a process number that belongs to no running process. The child leaves through
    // _exit, which skips the test program's exit handlers and buffered output, and waitpid reaps
    // it, since an unreaped child still occupies its number.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), alive = std::to_string(getpid());
    PutStored("ValueData_5.dat", Le32(0));
    struct Case {
        const char* what;
        fs::path path;
        bool directory;
        bool removed;
    };
    // A removable name consists of a known save name, ".tmp.", a process number, a dot and a
    // further number. Each row that must stay misses one condition: its process is alive, it is a
    // directory, the last number is absent, or the base name is no save.
    const Case cases[] = {
        {"a variables file of a write that died", Stored("ValueData_5.dat.tmp." + dead + ".7"), false, true},
        {"an inventory of a write that died", Stored("ItemData_2.dat.tmp." + dead + ".0"), false, true},
        {"a file this process may be writing", Stored("ValueData_5.dat.tmp." + alive + ".7"), false, false},
        {"a directory at such a name", Stored("SceneData.df.tmp." + dead + ".8"), true, false},
        {"a name no write makes", Stored("ValueData_5.dat.tmp." + dead), false, false},
        {"a file that is no save", root_ / "writable" / ("notes.txt.tmp." + dead + ".1"), false, false},
    };
    for (const Case& c : cases) {
        if (c.directory)
            fs::create_directory(c.path);
        else
            PutFile(c.path, "cut off");
    }
    // Two rows are marked as removed, and the returned count has to agree with them.
    EXPECT_EQ(CFileEasy::RemoveLeftoverTemporaries(), 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].what));
        EXPECT_EQ(fs::exists(cases[i].path), !cases[i].removed);
    }
    EXPECT_EQ(StoredBytes("ValueData_5.dat"), Le32(0));
}

TEST_F(SaveWriteTest, EveryVariableTheScriptStoresReadsBackFromItsSlot) {
    CScriptLayer* script = StartScript();
    // Names up to the longest there is, and more of them than a variable file holds.
    for (const std::size_t length : {std::size_t(1), std::size_t(1023), std::size_t(1024), std::size_t(5000)})
        script->OnEvent({"변수", std::string(length, 'n'), "7"}, true);
    for (int i = 0; i < 4300; ++i) {
        std::string name = "v" + std::to_string(i);
        // Padding keeps the names distinct, because an underscore never continues a number: v1 and
        // v10 still differ. The 4300 names alone come to 4,300,000 bytes.
        name.resize(1000, '_');
        script->OnEvent({"글로벌변수", name, std::to_string(-i)}, true);
    }
    ASSERT_TRUE(CInventoryManager::getInstance()->saveItemsAtFile(5));
    lf::LogCapture log;
    // The file is compared with what the script really holds, not with what it was sent. A
    // variable the script turned down is absent from both sides, while one it accepted but the
    // file lost would show.
    EXPECT_EQ(CDataManager::getInstance()->loadValriable(5), script->GetVariableList());
    EXPECT_EQ(log.count("damaged"), 0);
}

TEST_F(SaveWriteTest, AFileLargerThanItsReaderTakesIsNeverWritten) {
    CDataManager* data = CDataManager::getInstance();
    ASSERT_TRUE(data->saveScene());
    ASSERT_TRUE(data->saveValriable({{"kept", 1}}, 5));
    // These bytes of two good files are the reference: a refused write must leave them exactly as
    // they are.
    const std::string scenes = StoredBytes("SceneData.df"), variables = StoredBytes("ValueData_5.dat");
    // Made by no script (the commands and the catalog refuse such texts): a 2 MB slot name, and 5 MB
    // of variables.
    data->m_arrSceneData[2].scene.name = std::string(2 << 20, 's');
    Variables many;
    // The number in front makes each key unique. With 1000 underscores behind it, 5000 keys take
    // more than 5,000,000 bytes.
    for (int i = 0; i < 5000; ++i) many[std::to_string(i) + std::string(1000, '_')] = i;
    lf::LogCapture log;
    EXPECT_FALSE(data->saveScene());
    EXPECT_FALSE(data->saveValriable(many, 5));
    EXPECT_EQ(StoredBytes("SceneData.df"), scenes);
    EXPECT_EQ(StoredBytes("ValueData_5.dat"), variables);
    EXPECT_EQ(log.count("SceneData.df not saved"), 1);
    EXPECT_EQ(log.count("ValueData_5.dat not saved"), 1);
    EXPECT_TRUE(data->loadScene());
    EXPECT_EQ(data->loadValriable(5), (Variables{{"kept", 1}}));
}
