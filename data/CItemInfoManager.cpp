// The item catalog reader.
#include "data/CItemInfoManager.h"

#include <algorithm>
#include <cstdlib>

#include "data/XmlUtil.h"

using namespace lf_data;

// Turns the catalog's XML into a list of records and finds them by item number. Loading reads an
// item's plain fields first, then its optional extension, its combination rules and its division
// results, and appends the finished record. Until a load has succeeded, a lookup returns null for
// any number.
CItemInfoManager* CItemInfoManager::s_pInstance = nullptr;

CItemInfoManager* CItemInfoManager::getInstance() {
    if (!s_pInstance) s_pInstance = new CItemInfoManager();
    return s_pInstance;
}

// The pointer is reset so that the next getInstance builds a new catalog, empty until loadXMLFile
// runs again.
void CItemInfoManager::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

int CItemInfoManager::GetIntValue(TiXmlElement* parent, const std::string& child) {
    return ChildInt(parent, child);
}

std::string CItemInfoManager::GetStringValue(TiXmlElement* parent, const std::string& child) {
    return ChildText(parent, child);
}

// atoi stops at the first character that is not part of the number: "12a" gives 12, and text
// without a leading number gives 0.
int CItemInfoManager::getIntByString(const std::string& text) {
    return std::atoi(text.c_str());
}

void CItemInfoManager::loadXMLFile(const char* file) {
    TiXmlDocument doc;
    TiXmlElement* root = LoadCatalog(doc, file, "ItemInfo");
    // A catalog that cannot be loaded leaves the records already in the list as they were.
    if (!root) return;

    // From the first "Item" on, every following sibling element is one more item, whatever its name.
    for (TiXmlElement* item = root->FirstChildElement("Item"); item; item = item->NextSiblingElement()) {
        ItemInfoData info;
        info.name = GetStringValue(item, "Name");
        info.index = GetIntValue(item, "Index");
        info.information = GetStringValue(item, "Infomation");
        info.spriteName = GetStringValue(item, "SpriteName");
        if (const TiXmlElement* extension = item->FirstChildElement("Extension")) {
            info.extension = {AttributeText(extension, "SpriteName"), AttributeText(extension, "Infomation")};
        }
        ForEachInRun(item, "MixItem", [&](const TiXmlElement& rule) {
            info.mixItems.push_back({AttributeInt(&rule, "IndexItem"), AttributeInt(&rule, "ResultIndex")});
        });
        // "Division" comes last: every element from the first one on is read as a division result.
        for (TiXmlElement* division = item->FirstChildElement("Division"); division;
             division = division->NextSiblingElement()) {
            // GetText returns null for an element without text, and a std::string must not be
            // built from null.
            const char* text = division->GetText();
            info.divisions.push_back(getIntByString(text ? text : ""));
        }
        m_listItemInfo.push_back(std::move(info));
    }
}

// The pointer leads into the vector itself: another loadXMLFile may move the records and
// freeInstance destroys them, so it must not be kept across either.
const ItemInfoData* CItemInfoManager::findItemInfo(std::int32_t index) const {
    const auto it = std::find_if(m_listItemInfo.begin(), m_listItemInfo.end(),
                                 [&](const ItemInfoData& info) { return info.index == index; });
    return it != m_listItemInfo.end() ? &*it : nullptr;
}
