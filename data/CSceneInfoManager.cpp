// The scene catalog reader and its lookups.
#include "data/CSceneInfoManager.h"

#include <algorithm>

#include "data/XmlUtil.h"

using namespace lf_data;

CSceneInfoManager* CSceneInfoManager::s_pInstance = nullptr;

CSceneInfoManager* CSceneInfoManager::getInstance() {
    if (!s_pInstance) s_pInstance = new CSceneInfoManager();
    return s_pInstance;
}

void CSceneInfoManager::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

int CSceneInfoManager::GetIntValue(TiXmlElement* parent, const std::string& child) {
    return ChildInt(parent, child);
}

std::string CSceneInfoManager::GetStringValue(TiXmlElement* parent, const std::string& child) {
    return ChildText(parent, child);
}

void CSceneInfoManager::loadXMLFile(const char* file) {
    TiXmlDocument doc;
    TiXmlElement* root = LoadCatalog(doc, file, "SceneInfo");
    if (!root) return;

    // From the first "Scene" on, every following sibling element is one more scene, whatever its name.
    for (TiXmlElement* scene = root->FirstChildElement("Scene"); scene; scene = scene->NextSiblingElement()) {
        SceneInfoData info;
        info.name = GetStringValue(scene, "Name");
        info.title = GetStringValue(scene, "Title");
        info.index = GetIntValue(scene, "Index");
        info.spriteName = GetStringValue(scene, "SpriteName");
        ForEachInRun(scene, "Necessary", [&](const TiXmlElement& entry) {
            info.necessary.push_back({AttributeText(&entry, "key"), AttributeInt(&entry, "value")});
        });
        m_listSceneInfo.push_back(std::move(info));
    }
}

SceneInfoData CSceneInfoManager::getSceneInfo(const std::string& name) const {
    const auto it = std::find_if(m_listSceneInfo.begin(), m_listSceneInfo.end(),
                                 [&](const SceneInfoData& info) { return info.name == name; });
    return it != m_listSceneInfo.end() ? *it : SceneInfoData{};
}

SceneInfoData CSceneInfoManager::getSceneInfo(int index) const {
    const auto it = std::find_if(m_listSceneInfo.begin(), m_listSceneInfo.end(),
                                 [&](const SceneInfoData& info) { return info.index == index; });
    return it != m_listSceneInfo.end() ? *it : SceneInfoData{};
}
