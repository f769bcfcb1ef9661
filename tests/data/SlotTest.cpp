// Writing a slot from the running script, the continue slot's periodic update, and the restore steps
// that follow starting a play scene, in their order.
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

// Shared starting point: a catalog with the single scene Hall, a running script and the data
// manager. The catalog file has to be written before it is loaded. Hall lists the key "forced"
// twice, with 9 and then 10, which lets the restore test see that the later pair wins.
class SlotTest : public DataTest {
protected:
    SlotTest() {
        PutFile(Resource("SceneInfo.xml"), R"(<SceneInfo>
  <Scene><Name>Hall</Name><Title>복도</Title><Index>4</Index><SpriteName>hall.png</SpriteName>
    <Necessary key="forced" value="9"/><Necessary key="forced" value="10"/><Necessary key="fresh" value="2"/>
  </Scene>
</SceneInfo>)");
        CSceneInfoManager::getInstance()->loadXMLFile("SceneInfo.xml");
        layer_ = StartScript();
        data_ = CDataManager::getInstance();
    }

    // Tells whether a file was replaced: one renamed into place over the old file brings its own
    // inode, so an equal number means the file was left as it was. Gives 0 when the path cannot be
    // examined.
    static ino_t Inode(const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    CScriptLayer* layer_;
    // Must be fetched again after freeInstance, as the old pointer is then stale.
    CDataManager* data_;
};

TEST_F(SlotTest, TheSceneNameIsTheBookmarkUpToItsAct) {
    // Empty pieces do not count, so a leading "Act_" is skipped and "Act_HallAct_3" still gives
    // Hall, while "Act_" alone gives an empty name.
    const std::pair<std::string, std::string> cases[] = {
        {"HallAct_3", "Hall"}, {"Act_HallAct_3", "Hall"}, {"Act_", ""}, {"Hall", "Hall"}, {"", ""}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [bookmark, scene] = cases[i];
        SCOPED_TRACE(RowLabel(i, bookmark));
        EXPECT_EQ(CDataManager::sceneNameOfBookmark(bookmark), scene);
    }
}

TEST_F(SlotTest, SavingASlotTakesTheCatalogRecordAndTheVariables) {
    g_strBookMark = "HallAct_2";
    layer_->SetVariable("item_03", 1);
    ASSERT_TRUE(data_->saveSlot(1));
    const SceneData& slot = data_->m_arrSceneData[1];
    EXPECT_TRUE(slot.saved);
    EXPECT_EQ(slot.scene.name, "Hall");
    EXPECT_EQ(slot.scene.title, "복도");
    EXPECT_EQ(slot.scene.index, 4);
    EXPECT_GT(slot.time, 0);
    EXPECT_EQ(StoredBytes("ValueData_1.dat"), Le32(1) + ValueRecord("item_03", 1));

    g_strBookMark = "CellarAct_1";  // not in the catalog: the name still survives
    ASSERT_TRUE(data_->saveSlot(2));
    // Dropping the instance forces the slots to be read from disk, so the checks below do not
    // merely see values left in memory.
    CDataManager::freeInstance();
    data_ = CDataManager::getInstance();
    EXPECT_EQ(data_->m_arrSceneData[1].scene.spriteName, "hall.png");
    EXPECT_EQ(data_->m_arrSceneData[2].scene.name, "Cellar");
    // A scene the catalog does not know is stored with this default title and a sprite name that
    // is only the extension.
    EXPECT_EQ(data_->m_arrSceneData[2].scene.title, "검은편지");
    EXPECT_EQ(data_->m_arrSceneData[2].scene.spriteName, ".png");
}

TEST_F(SlotTest, TheContinueSlotRewritesItsSummaryOnlyWhenTheSceneChanges) {
    g_strBookMark = "HallAct_1";
    layer_->SetVariable("step", 1);
    ASSERT_TRUE(data_->updateContinueSlot());
    EXPECT_EQ(data_->m_arrSceneData[5].scene.name, "Hall");
    const ino_t summary = Inode(Stored("SceneData.df"));
    const ino_t variables = Inode(Stored("ValueData_5.dat"));

    // Same scene, same variables: nothing is written at all.
    g_strBookMark = "HallAct_2";
    // HallAct_2 differs from HallAct_1 as a bookmark but gives the same scene name, Hall.
    ASSERT_TRUE(data_->updateContinueSlot());
    EXPECT_EQ(Inode(Stored("SceneData.df")), summary);
    EXPECT_EQ(Inode(Stored("ValueData_5.dat")), variables);

    // A changed variable is written; a bookmark without a scene name leaves the summary.
    layer_->SetVariable("step", 2);
    g_strBookMark = "Act_";
    ASSERT_TRUE(data_->updateContinueSlot());
    EXPECT_EQ(StoredBytes("ValueData_5.dat"), Le32(1) + ValueRecord("step", 2));
    EXPECT_EQ(Inode(Stored("SceneData.df")), summary);

    g_strBookMark = "LabAct_1";
    ASSERT_TRUE(data_->updateContinueSlot());
    EXPECT_EQ(data_->m_arrSceneData[5].scene.name, "Lab");
    // Reads the summary back, so the second check proves that Lab reached the file.
    data_->loadScene();
    EXPECT_EQ(data_->m_arrSceneData[5].scene.name, "Lab");

    // Without a script layer there is nothing to take variables from, so the update has to report
    // failure.
    CScriptScene::m_pScriptLayer = nullptr;
    EXPECT_FALSE(data_->updateContinueSlot());
}

TEST_F(SlotTest, RestoringSetsTheFileThenTheNecessaryVariablesThenSavesTheContinueSlot) {
    data_->saveValriable({{"forced", 5}, {"item_03", 1}, {"seen", 1}}, 2);
    // Absent from the slot's file, so it shows that restoring adds to the script's variables and
    // does not replace the whole set.
    layer_->SetVariable("kept", 4);
    lf::LogCapture log;
    data_->restoreSlot(2, "Hall");
    EXPECT_EQ(log.count("Load Name : Hall"), 1);

    // "forced" passes through 5 from the file and 9 from the first pair before it ends at 10.
    // Applying the file last would leave 5.
    const std::map<std::string, std::int32_t> expected = {
        {"forced", 10}, {"fresh", 2}, {"item_03", 1}, {"kept", 4}, {"seen", 1}};
    EXPECT_EQ(layer_->GetVariableList(), expected);  // the scene's values win over the file's
    ASSERT_EQ(CInventoryManager::getInstance()->getItems().size(), 1u);
    // The variable item_03 with value 1 turns into an inventory item with index 3.
    EXPECT_EQ(CInventoryManager::getInstance()->getItems()[0].index, 3);
    EXPECT_EQ(data_->loadValriable(5), expected);  // written after the necessary variables

    // A slot without a file restores no variable; the scene's pairs still apply.
    g_mapVariable.clear();
    data_->restoreSlot(3, "Hall");
    EXPECT_EQ(layer_->GetVariableList(), (std::map<std::string, std::int32_t>{{"forced", 10}, {"fresh", 2}}));
}
