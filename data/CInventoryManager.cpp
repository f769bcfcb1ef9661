// The inventory and its mirror in the script variables: adding, removing, combining, and restoring
// from a slot's variable file.
#include "data/CInventoryManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/CDataManager.h"
#include "data/ScriptAccess.h"
#include "data/StringUtil.h"

using lf_data::RunningScript;

// Keeps the held items in one list and copies each single add or removal to the running script's
// item variables, because a save writes the script's variables and not the list. Catalog records
// decide what combines or splits. Loading goes the other way: a slot's variables are set in the
// script and the list is rebuilt from the item variables equal to 1. Without a running script the
// list still changes, but no variable is set and saving returns false.
CInventoryManager* CInventoryManager::s_pInstance = nullptr;

CInventoryManager* CInventoryManager::getInstance() {
    if (!s_pInstance) s_pInstance = new CInventoryManager();
    return s_pInstance;
}

void CInventoryManager::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

// Two digits are a minimum width, not a limit: 5 gives "item_05" and 123 gives "item_123".
std::string CInventoryManager::itemVariableName(int item) {
    char name[32];
    std::snprintf(name, sizeof name, "item_%02d", item);
    return name;
}

void CInventoryManager::setItemVariable(int item, std::int32_t value) {
    if (lf_data::ScriptSeam* script = RunningScript()) script->SetVariable(itemVariableName(item), value);
}

void CInventoryManager::addItem(int item) {
    m_listItems.push_back({item});
    setItemVariable(item, 1);
}

void CInventoryManager::removeItem(ItemData item) {
    const auto it = std::find_if(m_listItems.begin(), m_listItems.end(),
                                 [&](const ItemData& held) { return held.index == item.index; });
    if (it != m_listItems.end()) m_listItems.erase(it);
    setItemVariable(item.index, 0);
}

ItemInfoData CInventoryManager::getItemInfo(ItemData item) const {
    // The catalog is fetched on every lookup: it is freed at exit while the inventory lives on.
    const ItemInfoData* info = CItemInfoManager::getInstance()->findItemInfo(item.index);
    // The record is copied, so the caller's data stays valid after the catalog is freed.
    return info ? *info : ItemInfoData{};
}

bool CInventoryManager::enableMixing(ItemData item) const {
    const ItemInfoData info = getItemInfo(item);
    return !info.mixItems.empty() && info.mixItems.front().indexItem != 0;
}

bool CInventoryManager::enableDivision(ItemData item) const {
    const ItemInfoData info = getItemInfo(item);
    return !info.divisions.empty() && info.divisions.front() != 0;
}

int CInventoryManager::mixItem(ItemData first, ItemData second) {
    const ItemInfoData* info = CItemInfoManager::getInstance()->findItemInfo(first.index);
    if (!info) return 0;
    // Only the rules of the dragged item are read. The first rule naming the second item decides,
    // even when its result is 0; later rules for the same pair are not tried.
    for (const MixInfoData& rule : info->mixItems) {
        if (rule.indexItem != second.index) continue;
        if (rule.resultIndex == 0) return 0;
        const int result = rule.resultIndex;
        // With a rule {5, 9} on item 3, mixing 3 with 5 sets item_09 to 1, then item_03 and
        // item_05 to 0.
        addItem(result);
        removeItem(first);
        removeItem(second);
        return result;
    }
    return 0;
}

int CInventoryManager::divideItem(ItemData item) {
    if (!enableDivision(item)) return 0;
    // front() needs a non-empty list, which enableDivision has just established.
    const int result = getItemInfo(item).divisions.front();
    addItem(result);
    removeItem(item);
    return result;
}

void CInventoryManager::loadItemsAtFile(int slot) {
    lf_data::ScriptSeam* script = RunningScript();
    std::vector<ItemData> items;
    for (const auto& [name, value] : CDataManager::getInstance()->loadValriable(slot)) {
        if (script) script->SetVariable(name, value);
        const StringUtil::Parts parts = StringUtil::strSplit(name, "_");
        // atoi drops the leading zero, so "item_07" becomes item 7.
        if (parts[0] == "item" && value == 1) items.push_back({std::atoi(parts[1].c_str())});
    }
    // Replaces the whole list without touching the variables, which the loop has already set.
    setItems(std::move(items));
}

bool CInventoryManager::saveItemsAtFile(int slot) {
    lf_data::ScriptSeam* script = RunningScript();
    if (!script) return false;
    return CDataManager::getInstance()->saveValriable(script->GetVariableList(), slot);
}
