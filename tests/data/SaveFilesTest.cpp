// The seven save file formats, written and read back byte for byte: the slot summaries as XML
// (elements, order, defaults), variables, inventory, settings, date and the two flags.
#include <tinyxml.h>

#include <ctime>

#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"

using SaveFilesTest = DataTest;

namespace {

// One "Scene" element of "SceneData.df" as (element name, text) pairs in document order.
std::vector<std::pair<std::string, std::string>> SceneChildren(const TiXmlElement* scene) {
    std::vector<std::pair<std::string, std::string>> children;
    for (const TiXmlElement* child = scene->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // TinyXML returns null as the text of an empty element, and a std::string must not be
        // built from null, so such a child is listed with "".
        children.emplace_back(child->ValueStr(), child->GetText() ? child->GetText() : "");
    }
    return children;
}

}  // namespace

TEST_F(SaveFilesTest, AFreshManagerHasSixEmptySlotsAndWritesTheirDefaults) {
    CDataManager* data = CDataManager::getInstance();
    // The writable directory is new and holds no "SceneData.df", so these values are the manager's
    // own defaults, not something it read.
    for (const SceneData& slot : data->m_arrSceneData) {
        EXPECT_FALSE(slot.saved);
        EXPECT_EQ(slot.scene.name, "없음");
        EXPECT_EQ(slot.scene.spriteName, ".png");
        EXPECT_EQ(slot.time, 0);
    }
    data->m_arrSceneData[4].scene.name.clear();  // an empty name is written as "Game_First"
    ASSERT_TRUE(data->saveScene());

    TiXmlDocument doc;
    doc.Parse(StoredBytes("SceneData.df").c_str());
    ASSERT_FALSE(doc.Error());
    const TiXmlDeclaration* declaration = doc.FirstChild()->ToDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_STREQ(declaration->Version(), "1.0");
    // The encoding is checked only as declared; the Korean texts below are compared with this
    // source's literals without any conversion.
    EXPECT_STREQ(declaration->Encoding(), "euc-kr");
    EXPECT_STREQ(declaration->Standalone(), "");
    const TiXmlElement* root = doc.RootElement();
    ASSERT_EQ(root->ValueStr(), "SceneSave");
    int count = 0;
    // The loop asks for elements of any name, so a stray element under the root fails the "Scene"
    // check instead of being skipped.
    for (const TiXmlElement* scene = root->FirstChildElement(); scene; scene = scene->NextSiblingElement()) {
        EXPECT_EQ(scene->ValueStr(), "Scene");
        const std::string name = count == 4 ? "Game_First" : "없음";
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"Save", "0"},         {"Time", "0"},  {"Index", "0"},
            {"Title", "검은편지"}, {"Name", name}, {"SpriteName", ".png"}};
        // Comparing whole ordered lists catches a missing, additional or misplaced child as well
        // as a wrong text.
        EXPECT_EQ(SceneChildren(scene), expected) << "slot " << count;
        ++count;
    }
    // Without this count, a root with no children would pass, since the loop would never run its
    // checks.
    EXPECT_EQ(count, 6);
}

TEST_F(SaveFilesTest, SlotSummariesSurviveWritingAndReading) {
    CDataManager* data = CDataManager::getInstance();
    // This reference and the one to the third slot point into the manager, so neither may be used
    // once freeInstance() has run below.
    SceneData& first = data->m_arrSceneData[0];
    first.saved = true;
    first.time = 1700000123;
    first.scene = {7, "지하 복도", "B1Corridor", "thumb_b1.png", {}};
    SceneData& third = data->m_arrSceneData[2];
    third.saved = true;
    third.scene = {-2, "", "Lab", "", {}};  // empty title and picture are written as the defaults
    ASSERT_TRUE(data->saveScene());

    // The file itself is checked before it is read back; otherwise a mistake made alike in writing
    // and reading would cancel out.
    TiXmlDocument doc;
    doc.Parse(StoredBytes("SceneData.df").c_str());
    const TiXmlElement* scene = doc.RootElement()->FirstChildElement("Scene");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Save", "1"},          {"Time", "1700000123"}, {"Index", "7"},
        {"Title", "지하 복도"}, {"Name", "B1Corridor"}, {"SpriteName", "thumb_b1.png"}};
    EXPECT_EQ(SceneChildren(scene), expected);

    // A new manager has to fill its slots from the file. No loadScene() call is needed, because
    // creating the instance already reads it.
    CDataManager::freeInstance();
    data = CDataManager::getInstance();
    EXPECT_TRUE(data->m_arrSceneData[0].saved);
    EXPECT_EQ(data->m_arrSceneData[0].time, 1700000123);
    EXPECT_EQ(data->m_arrSceneData[0].scene.index, 7);
    EXPECT_EQ(data->m_arrSceneData[0].scene.title, "지하 복도");
    EXPECT_EQ(data->m_arrSceneData[0].scene.name, "B1Corridor");
    // A negative index survives the trip through text.
    EXPECT_EQ(data->m_arrSceneData[2].scene.index, -2);
    // The defaults were written into the file, so the slot comes back with them and not with the
    // empty strings it was given.
    EXPECT_EQ(data->m_arrSceneData[2].scene.title, "검은편지");
    EXPECT_EQ(data->m_arrSceneData[2].scene.spriteName, ".png");
    EXPECT_FALSE(data->m_arrSceneData[1].saved);
}

TEST_F(SaveFilesTest, ReadingSlotsToleratesCrLfMissingChildrenAndExtraScenes) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<SceneSave>\r\n";
    xml += "<Scene><Save>2</Save><Name>A</Name></Scene>\r\n";  // Save other than 1 is not saved
    // Six more scenes make seven in all. A scene's position picks its slot, so Index i lands in
    // slot i, and the one with Index 6 has no slot left.
    for (int i = 1; i < 7; ++i)
        xml += "<Scene><Save>1</Save><Index>" + std::to_string(i) + "</Index></Scene>\r\n";
    xml += "</SceneSave>\r\n";
    PutStored("SceneData.df", xml);
    // The file must be stored before this first getInstance(), which is what reads it.
    CDataManager* data = CDataManager::getInstance();
    EXPECT_FALSE(data->m_arrSceneData[0].saved);
    EXPECT_EQ(data->m_arrSceneData[0].scene.name, "A");
    // The ".png" default of a fresh slot does not survive here: reading a scene overwrites the
    // field even when the child is absent.
    EXPECT_EQ(data->m_arrSceneData[0].scene.spriteName, "");  // a missing child reads as empty
    EXPECT_EQ(data->m_arrSceneData[5].scene.index, 5);        // the seventh Scene is ignored
    EXPECT_TRUE(data->m_arrSceneData[5].saved);

    // A file that is not XML, or is nested too deep for the parser's stack, leaves the slots as they are.
    std::string deep = "<SceneSave>";
    for (int i = 0; i < 100000; ++i) deep += "<Scene>";
    // Both texts leave their elements unclosed; the second also nests 100000 levels deep.
    for (const std::string& bytes : {std::string("<SceneSave><Scene>"), deep}) {
        // The trace shows only the first 30 characters, since the deep text is about 700000 long.
        SCOPED_TRACE(bytes.substr(0, 30));
        PutStored("SceneData.df", bytes);
        lf::LogCapture log;
        EXPECT_FALSE(data->loadScene());
        EXPECT_EQ(log.count("Not Exist SceneFile"), 1);
        // "A" came from the good file read earlier, so a failed read must not clear or half-fill
        // the slot. The second round relies on this as well.
        EXPECT_EQ(data->m_arrSceneData[0].scene.name, "A");
    }
}

TEST_F(SaveFilesTest, VariablesAreWrittenInNameOrderAsLittleEndianRecords) {
    CDataManager* data = CDataManager::getInstance();
    const std::map<std::string, std::int32_t> variables = {
        {"mg_clear", 1}, {"item_03", 1}, {"해피엔딩", -70000}};
    ASSERT_TRUE(data->saveValriable(variables, 3));
    // The map sorts names by unsigned bytes, which puts the Korean name after the ASCII ones. Its
    // length field counts bytes, not characters, and -70000 is stored as 90 ee fe ff.
    EXPECT_EQ(
        StoredBytes("ValueData_3.dat"),
        Le32(3) + ValueRecord("item_03", 1) + ValueRecord("mg_clear", 1) + ValueRecord("해피엔딩", -70000));
    EXPECT_EQ(data->loadValriable(3), variables);

    ASSERT_TRUE(data->saveValriable({}, 0));
    // An empty map still writes its count, so the file is four bytes long, unlike an empty
    // inventory file.
    EXPECT_EQ(StoredBytes("ValueData_0.dat"), Le32(0));
    EXPECT_TRUE(data->loadValriable(0).empty());
    EXPECT_TRUE(data->loadValriable(4).empty());  // no file

    // A name stored twice keeps its first value.
    PutStored("ValueData_1.dat", Le32(2) + ValueRecord("a", 5) + ValueRecord("a", 6));
    // The second record is well formed, but its value 6 does not replace the 5 already read.
    EXPECT_EQ(data->loadValriable(1), (std::map<std::string, std::int32_t>{{"a", 5}}));
}

TEST_F(SaveFilesTest, InventoryFileIsAPlainArrayOfItemNumbers) {
    CDataManager* data = CDataManager::getInstance();
    lf::LogCapture log;
    ASSERT_TRUE(data->saveInventory({{3}, {120}, {-1}}, 2));
    // No count is stored: the number of items follows from the file size, here 12 / 4 = 3. The -1
    // is an ordinary entry and does not end the list.
    EXPECT_EQ(StoredBytes("ItemData_2.dat"), Le32(3) + Le32(120) + Le32(-1));
    EXPECT_EQ(log.count("Save Success"), 1);
    const auto items = data->loadInventory(2);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].index, 120);
    EXPECT_EQ(items[2].index, -1);

    log.clear();
    ASSERT_TRUE(data->saveInventory({}, 2));
    EXPECT_EQ(StoredBytes("ItemData_2.dat"), "");
    // Saving an empty inventory succeeds without the "Save Success" line. This is checked before
    // the load below can add lines of its own.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(data->loadInventory(2).empty());
}

TEST_F(SaveFilesTest, SettingsAreThreeBytesAndReadAsPackedFlags) {
    CDataManager* data = CDataManager::getInstance();
    lf::LogCapture log;
    EXPECT_EQ(data->loadConfiguration(), 0x010101);  // missing: all on
    ASSERT_TRUE(data->saveConfiguration({1, 0, 1}));
    // The length is given because the second byte is zero and would otherwise end the literal
    // after one byte.
    EXPECT_EQ(StoredBytes("Config.dat"), std::string("\x01\x00\x01", 3));
    // Each setting takes one byte of the result: the middle 0 clears bits 8 to 15, turning
    // 0x010101 into 0x010001.
    EXPECT_EQ(data->loadConfiguration(), 0x010001);
    // This line comes from the first load, so the defaults used for a missing file are logged like
    // settings that were read.
    EXPECT_EQ(log.count("loadConfiguration 1, 1, 1"), 1);
    EXPECT_EQ(log.count("saveConfiguration 1, 0, 1"), 1);
    EXPECT_EQ(log.count("loadConfiguration 1, 0, 1"), 1);
}

TEST_F(SaveFilesTest, DateAndFlagsAreOneLittleEndianInteger) {
    CDataManager* data = CDataManager::getInstance();
    // With no files stored, the date reads as -1 and both flags as false.
    EXPECT_EQ(data->loadLastDate(), -1);
    EXPECT_FALSE(data->loadLastFlag());
    EXPECT_FALSE(data->loadCommnetFlag());

    // Taken before the save, so the stored time cannot be smaller; the upper bound leaves five
    // seconds for a slow run.
    const auto before = static_cast<std::int32_t>(std::time(nullptr));
    ASSERT_TRUE(data->saveLastDate());
    const std::string date = StoredBytes("DayData.dat");
    ASSERT_EQ(date.size(), 4u);
    EXPECT_GE(data->loadLastDate(), before);
    EXPECT_LE(data->loadLastDate(), before + 5);

    ASSERT_TRUE(data->saveLastFlag(true));
    ASSERT_TRUE(data->saveCommentFlag(false));
    // Each flag fills a whole four-byte integer. Saving opposite values shows that the two files
    // do not share their content.
    EXPECT_EQ(StoredBytes("DayFlag.dat"), Le32(1));
    EXPECT_EQ(StoredBytes("CommnetFlag.dat"), Le32(0));
    EXPECT_TRUE(data->loadLastFlag());
    EXPECT_FALSE(data->loadCommnetFlag());

    // The file has its full four bytes, so it is the value 2 itself that reads as false, not a
    // short file.
    PutStored("DayFlag.dat", Le32(2));  // only 1 means dealt with
    EXPECT_FALSE(data->loadLastFlag());
    PutStored("CommnetFlag.dat", Le32(1));
    EXPECT_TRUE(data->loadCommnetFlag());
}
