// The inventory: the ordered list of items the player holds. It is mirrored in the script variables
// ("item_%02d" = 1 while held), which is how it is saved and restored with a slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/CItemInfoManager.h"

class CInventoryManager {
public:
    static CInventoryManager* getInstance();
    static void freeInstance();

    void setItems(std::vector<ItemData> items) { m_listItems = std::move(items); }
    std::vector<ItemData> getItems() const { return m_listItems; }
    // Appends (an item held twice is listed twice) and sets its variable to 1.
    void addItem(ItemData item) { addItem(item.index); }
    void addItem(int item);
    // Removes the first entry of that number and sets its variable to 0, held or not.
    void removeItem(ItemData item);

    // The first catalog record of the item; an empty record with index 0 when there is none.
    ItemInfoData getItemInfo(ItemData item) const;
    bool enableMixing(ItemData item) const;
    bool enableDivision(ItemData item) const;
    // Combines `first` (the dragged item) with `second` by the rules of `first`; returns the result item
    // number, or 0 (and changes nothing) when they do not combine.
    int mixItem(ItemData first, ItemData second);
    // Splits `item` into the first division result of its record: adds that item, removes `item`, and
    // returns the new item number; 0 (and nothing changes) when the item cannot be split.
    int divideItem(ItemData item);

    // Sets every variable of the slot's file in the script and rebuilds the inventory from them.
    void loadItemsAtFile(int slot);
    // Writes the script's variables (the inventory among them) to the slot's file. Does nothing
    // outside play, so the slot keeps what it holds. False when nothing could be written.
    bool saveItemsAtFile(int slot);

    // The script variable that says whether `item` is held.
    static std::string itemVariableName(int item);

private:
    CInventoryManager() = default;
    void setItemVariable(int item, std::int32_t value);
    static CInventoryManager* s_pInstance;
    std::vector<ItemData> m_listItems;  // in the order added, or in variable-name order after a load
};
