// The item and scene catalogs: which elements are read (runs of "MixItem" and "Necessary", "Division"
// reading every later sibling, every element after the first record), lookups taking the first match,
// and loading again appending without changing lookups.
#include <optional>

#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

using CatalogTest = DataTest;

namespace {

// Each oddity tests one rule. "Intro" stands before the first "Item" and is skipped. The second
// "Name" ends the "MixItem" run, so the rule 6 to 8 is not read. "Thing" comes after the first
// record and therefore counts as one. Index 3 appears twice, to show which record a lookup
// returns.
const char* const kItems = R"(<?xml version="1.0" encoding="UTF-8"?>
<ItemInfo>
  <Intro><Index>99</Index></Intro>
  <Item>
    <Name>녹슨 열쇠</Name><Index>3</Index><Infomation>오래된 열쇠</Infomation><SpriteName>key.png</SpriteName>
    <Extension SpriteName="key_big.png"/>
    <MixItem IndexItem="4" ResultIndex="7"/><MixItem IndexItem="5"/>
    <Name>breaks the run</Name>
    <MixItem IndexItem="6" ResultIndex="8"/>
    <Division>9</Division><!-- note --><Name>10</Name>
  </Item>
  <Thing><Index>4</Index><Name>손전등</Name></Thing>
  <Item><Index>3</Index><Name>second record of 3</Name></Item>
</ItemInfo>
)";

// "Hall" appears twice and "hall" once, to test first match and letter case. The comment between
// the "Necessary" elements cuts off "late", and "light" has no value attribute, which reads as 0.
const char* const kScenes =
    "<SceneInfo>\r\n"
    "  <Scene><Name>Hall</Name><Title>복도</Title><Index>2</Index><SpriteName>hall.png</SpriteName>\r\n"
    "    <Necessary key=\"door\" value=\"1\"/><Necessary key=\"light\"/><!-- gap -->"
    "<Necessary key=\"late\" value=\"5\"/></Scene>\r\n"
    "  <Scene><Name>hall</Name><Index>3</Index></Scene>\r\n"
    "  <Scene><Name>Hall</Name><Title>second Hall</Title><Index>4</Index></Scene>\r\n"
    "</SceneInfo>\r\n";

}  // namespace

TEST_F(CatalogTest, ItemRecordsFollowTheReadingRules) {
    PutFile(Resource("ItemInfo.xml"), kItems);
    lf::LogCapture log;
    CItemInfoManager* items = CItemInfoManager::getInstance();
    items->loadXMLFile("ItemInfo.xml");
    EXPECT_EQ(log.count("Xml Load Success : ItemInfo.xml"), 1);

    // A copy, so it and the reference into it stay valid when the second load below appends to the
    // manager's list.
    const std::vector<ItemInfoData> all = items->getItemInfoListData();
    ASSERT_EQ(all.size(), 3u);  // from the first "Item" on, whatever the element's name
    const ItemInfoData& key = all[0];
    // The first "Name" wins; the later one that breaks the run does not replace it.
    EXPECT_EQ(key.name, "녹슨 열쇠");
    EXPECT_EQ(key.index, 3);
    EXPECT_EQ(key.information, "오래된 열쇠");
    EXPECT_EQ(key.spriteName, "key.png");
    EXPECT_EQ(key.extension.spriteName, "key_big.png");
    EXPECT_EQ(key.extension.information, "");
    ASSERT_EQ(key.mixItems.size(), 2u);  // the third rule stands apart
    EXPECT_EQ(key.mixItems[0].indexItem, 4);
    EXPECT_EQ(key.mixItems[0].resultIndex, 7);
    EXPECT_EQ(key.mixItems[1].indexItem, 5);
    // A missing ResultIndex reads as 0.
    EXPECT_EQ(key.mixItems[1].resultIndex, 0);
    EXPECT_EQ(key.divisions, (std::vector<std::int32_t>{9, 10}));  // the later "Name" is read as one too
    EXPECT_EQ(all[1].index, 4);
    EXPECT_EQ(all[1].name, "손전등");
    EXPECT_TRUE(all[1].mixItems.empty());
    EXPECT_TRUE(all[1].divisions.empty());

    CInventoryManager* inventory = CInventoryManager::getInstance();
    items->loadXMLFile("ItemInfo.xml");
    // Three records from each load, with nothing merged or replaced.
    EXPECT_EQ(items->getItemInfoListData().size(), 6u);
    EXPECT_EQ(inventory->getItemInfo({3}).name, "녹슨 열쇠");  // first match, also after a second load
    EXPECT_EQ(inventory->getItemInfo({42}).index, 0);          // unknown: empty record
    EXPECT_TRUE(inventory->getItemInfo({42}).name.empty());
}

TEST_F(CatalogTest, SceneRecordsFollowTheReadingRules) {
    PutFile(Resource("SceneInfo.xml"), kScenes);
    CSceneInfoManager* scenes = CSceneInfoManager::getInstance();
    scenes->loadXMLFile("SceneInfo.xml");
    ASSERT_EQ(scenes->getSceneInfoListData().size(), 3u);

    const SceneInfoData hall = scenes->getSceneInfo("Hall");
    EXPECT_EQ(hall.title, "복도");
    EXPECT_EQ(hall.index, 2);
    EXPECT_EQ(hall.spriteName, "hall.png");
    ASSERT_EQ(hall.necessary.size(), 2u);  // the comment ends the run
    EXPECT_EQ(hall.necessary[0].key, "door");
    EXPECT_EQ(hall.necessary[0].value, 1);
    EXPECT_EQ(hall.necessary[1].key, "light");
    EXPECT_EQ(hall.necessary[1].value, 0);

    EXPECT_EQ(scenes->getSceneInfo("hall").index, 3);  // exact, case-sensitive
    // The lookup by index reaches the record that the name lookup hides, because "Hall" always
    // stops at the one with index 2.
    EXPECT_EQ(scenes->getSceneInfo(4).title, "second Hall");
    // The trailing space is not trimmed, so nothing matches and an empty record with index 0 comes
    // back.
    const SceneInfoData none = scenes->getSceneInfo("Hall ");
    EXPECT_EQ(none.index, 0);
    EXPECT_TRUE(none.name.empty() && none.title.empty() && none.necessary.empty());
    EXPECT_EQ(scenes->getSceneInfo(77).index, 0);

    scenes->loadXMLFile("SceneInfo.xml");
    EXPECT_EQ(scenes->getSceneInfoListData().size(), 6u);
    EXPECT_EQ(scenes->getSceneInfo("Hall").title, "복도");
}

TEST_F(CatalogTest, SceneTextsLongerThanASlotHoldsAreRefusedWithTheirLine) {
    // A 1.2 MB title used to give a slot file that the next start refused, all six slots with it.
    const std::string title(1200 * 1024, 't'), name(4096, 'n'), picture(5000, 'p'), key(1024, 'k');
    PutFile(Resource("SceneInfo.xml"),
            "<SceneInfo>\n"
            "<Scene><Name>Hall</Name><Index>2</Index>\n"
            "  <Title>" +
                title +
                "</Title><SpriteName>hall.png</SpriteName></Scene>\n"
                "<Scene><Name>Cellar</Name><Title>지하</Title>\n"
                "  <SpriteName>" +
                picture +
                "</SpriteName>\n"
                "  <Necessary key=\"" +
                key +
                "\" value=\"1\"/><Necessary key=\"lamp\" value=\"2\"/></Scene>\n"
                "<Scene><Name>" +
                name +
                "</Name><Title>긴 이름</Title></Scene>\n"
                "</SceneInfo>\n");
    lf::LogCapture log;
    CSceneInfoManager* scenes = CSceneInfoManager::getInstance();
    scenes->loadXMLFile("SceneInfo.xml");
    const std::vector<std::string> warnings = log.linesAtLeast(lf::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 4u) << testing::PrintToString(warnings);
    const char* const lines[] = {
        "SceneInfo.xml:3: ", "SceneInfo.xml:5: ", "SceneInfo.xml:6: ", "SceneInfo.xml:7: "};
    // rfind with position 0 matches only at the start, so this is a prefix test. The shortest
    // refused text has 1024 characters, so a line under 300 cannot contain any of them whole.
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_EQ(warnings[i].rfind(lines[i], 0), 0u) << warnings[i];
        EXPECT_LT(warnings[i].size(), 300u) << "the text is named, not printed whole";
    }
    // The record stays without what it cannot keep; a scene named beyond any script is dropped.
    ASSERT_EQ(scenes->getSceneInfoListData().size(), 2u);
    // Only the refused field is lost: Hall keeps its picture, and Cellar keeps its "lamp" entry
    // although the one before it was dropped.
    EXPECT_EQ(scenes->getSceneInfo("Hall").title, "");
    EXPECT_EQ(scenes->getSceneInfo("Hall").spriteName, "hall.png");
    EXPECT_EQ(scenes->getSceneInfo("Cellar").spriteName, "");
    ASSERT_EQ(scenes->getSceneInfo("Cellar").necessary.size(), 1u);
    EXPECT_EQ(scenes->getSceneInfo("Cellar").necessary[0].key, "lamp");

    // A slot saved at each scene reads back in a fresh start.
    StartScript();
    // saveSlot takes only a slot number, so the bookmark has to be set first to choose the scene.
    // The first letter picks the slot: "HallAct_1" goes to 0 and "CellarAct_1" to 1.
    for (const char* bookmark : {"HallAct_1", "CellarAct_1"}) {
        g_strBookMark = bookmark;
        ASSERT_TRUE(CDataManager::getInstance()->saveSlot(bookmark[0] == 'H' ? 0 : 1));
    }
    // Drops the slots held in memory, so what loadScene returns must come from the saved files.
    CDataManager::freeInstance();
    EXPECT_TRUE(CDataManager::getInstance()->loadScene());
    EXPECT_EQ(CDataManager::getInstance()->m_arrSceneData[1].scene.name, "Cellar");
}

// Three good records are loaded first, so a failed load that cleared or extended the scene catalog
// would change the count. The item catalog starts empty and has to stay so.
TEST_F(CatalogTest, UnreadableCatalogsLeaveTheCatalogAsItWas) {
    PutFile(Resource("SceneInfo.xml"), kScenes);
    CSceneInfoManager* scenes = CSceneInfoManager::getInstance();
    scenes->loadXMLFile("SceneInfo.xml");
    std::string deep = "<SceneInfo>";
    for (int i = 0; i < 100000; ++i) deep += "<Scene>";
    // One row is one file given to both managers, with the log line each of them must write.
    struct Case {
        const char* file;
        std::optional<std::string> content;  // none: no such file
        const char* log;
    };
    // Other.xml parses, hence "Success", yet adds nothing: its root is not the scene catalog's,
    // and under the item root there is no "Item". In Cut.xml the byte 0xEB opens a three-byte
    // UTF-8 character whose other two bytes never come.
    const Case cases[] = {
        {"Broken.xml", "<SceneInfo><Scene>", "Xml Load Error : Broken.xml"},
        {"Missing.xml", std::nullopt, "Xml Load Error : Missing.xml"},
        {"Deep.xml", deep, "Xml Load Error : Deep.xml"},  // beyond what the parser's stack holds
        {"Cut.xml", "<SceneInfo><Scene><Name>\xeb",
         "Xml Load Error : Cut.xml"},  // the last character cut short
        {"Other.xml", "<ItemInfo><Scene><Name>X</Name></Scene></ItemInfo>", "Xml Load Success : Other.xml"},
        {"Folder.xml", std::nullopt, "Xml Load Error : Folder.xml (not a regular file)"},
    };
    // A directory with a catalog's name, made before the loop because its row has no content to
    // write.
    fs::create_directories(Resource("Folder.xml"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.file));
        // Rows without content write nothing, so Missing.xml stays absent and Folder.xml stays a
        // directory.
        if (c.content) PutFile(Resource(c.file), *c.content);
        // A new capture for each row, so counts do not carry over from the row before.
        lf::LogCapture log;
        scenes->loadXMLFile(c.file);
        CItemInfoManager::getInstance()->loadXMLFile(c.file);
        // Two lines, one from each manager.
        EXPECT_EQ(log.count(c.log), 2);
        EXPECT_EQ(scenes->getSceneInfoListData().size(), 3u);
        EXPECT_TRUE(CItemInfoManager::getInstance()->getItemInfoListData().empty());
    }
}
