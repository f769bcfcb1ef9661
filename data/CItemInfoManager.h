// The item catalog ("ItemInfo.xml"): what each item number is called, looks like, combines with and
// splits into. Read once per entry into the main menu; never written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// One inventory entry.
struct ItemData {
    std::int32_t index = 0;  // the item number
};

// One combination rule: this item together with `indexItem` gives `resultIndex`.
struct MixInfoData {
    std::int32_t indexItem = 0;
    std::int32_t resultIndex = 0;
};

// An optional detail view of an item; both strings empty when the item has none.
struct Extension {
    std::string spriteName;
    std::string information;
};

struct ItemInfoData {
    std::string name;
    std::int32_t index = 0;
    std::string information;              // description
    std::string spriteName;               // picture shown by the inventory and the popups
    std::vector<MixInfoData> mixItems;    // in file order
    std::vector<std::int32_t> divisions;  // in file order; only the first one is used
    Extension extension;
};

class CItemInfoManager {
public:
    static CItemInfoManager* getInstance();
    static void freeInstance();

    // Appends the file's items to the catalog (a second load appends again; lookups take the first
    // match, so they do not change).
    void loadXMLFile(const char* file);

    int GetIntValue(TiXmlElement* parent, const std::string& child);
    std::string GetStringValue(TiXmlElement* parent, const std::string& child);
    static int getIntByString(const std::string& text);

    std::vector<ItemInfoData> getItemInfoListData() const { return m_listItemInfo; }
    // The first record with that item number, or null.
    const ItemInfoData* findItemInfo(std::int32_t index) const;

private:
    CItemInfoManager() = default;
    static CItemInfoManager* s_pInstance;
    std::vector<ItemInfoData> m_listItemInfo;  // in file order
};
