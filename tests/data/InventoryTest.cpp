// The inventory and its mirror in the script variables: adding twice, removing, restoring from a
// variable file (value 2 is not possession, three-digit items in name order), combining and splitting.
#include "tests/data/DataTestSupport.h"
#include "tests/support/TableRow.h"

class InventoryTest : public DataTest {
protected:
    InventoryTest() {
        PutFile(Resource("ItemInfo.xml"), R"(<ItemInfo>
  <Item><Index>1</Index><MixItem IndexItem="2" ResultIndex="9"/></Item>
  <Item><Index>2</Index></Item>
  <Item><Index>3</Index><MixItem IndexItem="4" ResultIndex="0"/><Division>11</Division><Division>12</Division></Item>
  <Item><Index>4</Index><MixItem IndexItem="0" ResultIndex="5"/><Division>0</Division></Item>
</ItemInfo>)");
        CItemInfoManager::getInstance()->loadXMLFile("ItemInfo.xml");
        layer_ = StartScript();
        inventory_ = CInventoryManager::getInstance();
        inventory_->setItems({});
    }

    std::vector<int> Held() const {
        std::vector<int> numbers;
        for (const ItemData& item : inventory_->getItems()) numbers.push_back(item.index);
        return numbers;
    }

    CScriptLayer* layer_;
    CInventoryManager* inventory_;
};

TEST_F(InventoryTest, AnItemAddedTwiceIsListedTwiceButHasOneVariable) {
    inventory_->addItem(3);
    inventory_->addItem(ItemData{3});
    EXPECT_EQ(Held(), (std::vector<int>{3, 3}));
    EXPECT_EQ(layer_->GetVariable("item_03"), 1);

    inventory_->removeItem({3});
    EXPECT_EQ(Held(), (std::vector<int>{3}));
    EXPECT_EQ(layer_->GetVariable("item_03"), 0);  // the variable says "not held" already

    ASSERT_TRUE(inventory_->saveItemsAtFile(5));
    inventory_->loadItemsAtFile(5);
    EXPECT_TRUE(Held().empty());

    inventory_->removeItem({8});  // not held: the variable is still written
    EXPECT_EQ(layer_->GetVariableList().count("item_08"), 1u);
}

TEST_F(InventoryTest, RestoringRebuildsTheInventoryFromVariablesHoldingOne) {
    CDataManager::getInstance()->saveValriable(
        {{"item_07", 1}, {"item_100", 1}, {"item_12", 1}, {"item_13", 2}, {"items_14", 1}, {"mg_clear", 1}},
        2);
    layer_->SetVariable("kept", 4);
    inventory_->loadItemsAtFile(2);
    // Name order: "item_07" < "item_100" < "item_12".
    EXPECT_EQ(Held(), (std::vector<int>{7, 100, 12}));
    EXPECT_EQ(layer_->GetVariable("item_13"), 2);  // restored as a variable, not as an item
    EXPECT_EQ(layer_->GetVariable("mg_clear"), 1);
    EXPECT_EQ(layer_->GetVariable("kept"), 4);  // variables the file does not hold stay

    inventory_->addItem(100);
    ASSERT_TRUE(inventory_->saveItemsAtFile(1));
    EXPECT_NE(StoredBytes("ValueData_1.dat").find(ValueRecord("item_100", 1)), std::string::npos);
}

TEST_F(InventoryTest, CombiningFollowsOnlyTheDraggedItemsRules) {
    inventory_->setItems({{2}, {1}, {3}, {4}});
    EXPECT_EQ(inventory_->mixItem({2}, {1}), 0);  // only item 1 lists 2 as its partner
    EXPECT_EQ(Held(), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(inventory_->mixItem({3}, {4}), 0);  // a rule with result 0 combines nothing
    EXPECT_EQ(Held(), (std::vector<int>{2, 1, 3, 4}));

    EXPECT_EQ(inventory_->mixItem({1}, {2}), 9);
    EXPECT_EQ(Held(), (std::vector<int>{3, 4, 9}));
    EXPECT_EQ(layer_->GetVariable("item_09"), 1);
    EXPECT_EQ(layer_->GetVariable("item_01"), 0);
    EXPECT_EQ(layer_->GetVariable("item_02"), 0);

    struct Case {
        int item;
        bool mixing, division;
    };
    const Case cases[] = {Case{1, true, false}, Case{3, true, true}, Case{4, false, false},
                          Case{42, false, false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, "item", c.item));
        EXPECT_EQ(inventory_->enableMixing({c.item}), c.mixing);
        EXPECT_EQ(inventory_->enableDivision({c.item}), c.division);
    }
}

TEST_F(InventoryTest, SplittingTakesTheFirstDivisionResult) {
    inventory_->setItems({{3}, {4}});
    EXPECT_EQ(inventory_->divideItem({4}), 0);  // its first division result is 0
    EXPECT_EQ(inventory_->divideItem({3}), 11);
    EXPECT_EQ(Held(), (std::vector<int>{4, 11}));
    EXPECT_EQ(layer_->GetVariable("item_11"), 1);
    EXPECT_EQ(layer_->GetVariable("item_03"), 0);
}

TEST_F(InventoryTest, OutsidePlayNothingIsSavedAndTheSlotKeepsItsFile) {
    PutStored("ValueData_5.dat", Le32(1) + ValueRecord("item_03", 1));
    CScriptScene::m_pScriptLayer = nullptr;
    EXPECT_FALSE(inventory_->saveItemsAtFile(5));
    EXPECT_EQ(StoredBytes("ValueData_5.dat"), Le32(1) + ValueRecord("item_03", 1));
    inventory_->loadItemsAtFile(5);  // the inventory is still rebuilt
    EXPECT_EQ(Held(), (std::vector<int>{3}));
}
