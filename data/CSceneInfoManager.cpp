// The scene catalog reader and its lookups.
#include "data/CSceneInfoManager.h"

#include <algorithm>

#include "data/XmlUtil.h"
#include "engine/core/Log.h"
#include "script/ScriptLimits.h"

using namespace lf_data;

// Builds the list of scenes from XML and hands out copies of single records by script name or by
// number. Text lengths are checked while loading, so later code can store a record's texts in a
// slot without checking again. What an overlong text costs depends on its role: a name drops the
// whole scene, a title or picture name is emptied, and a variable name drops just that one entry.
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
    // Nothing is appended in this case, and scenes from an earlier load stay available.
    if (!root) return;

    // A text a save slot could not hold is left out with a warning at its line: written into a slot it
    // would make the slot file unreadable, all six slots with it.
    auto fits = [file](const TiXmlElement* element, const std::string& text, const char* what,
                       std::uint32_t limit) {
        // The limit itself is refused: with 4096, a text of 4095 bytes passes and one of 4096 does
        // not. This matches SaveSerializer::syncString, which refuses a length equal to its
        // maximum.
        if (text.size() < limit) return true;
        // The last "%ss" is the field's description followed by a plural s, so "title" is printed
        // as "titles".
        lf::Log(lf::LogLevel::Warning,
                "%s:%d: %s %s of %zu bytes left out: a save holds %ss shorter than %u bytes", file,
                element ? element->Row() : 0, what, lf::Quote(text).c_str(), text.size(), what, limit);
        return false;
    };
    // From the first "Scene" on, every following sibling element is one more scene, whatever its name.
    for (TiXmlElement* scene = root->FirstChildElement("Scene"); scene; scene = scene->NextSiblingElement()) {
        SceneInfoData info;
        info.name = GetStringValue(scene, "Name");
        // The name is the lookup key, so the scene is given up before its other fields are read.
        if (!fits(scene->FirstChildElement("Name"), info.name, "scene name", kSceneTextLimit)) continue;
        info.title = GetStringValue(scene, "Title");
        if (!fits(scene->FirstChildElement("Title"), info.title, "title", kSceneTextLimit))
            info.title.clear();
        info.index = GetIntValue(scene, "Index");
        info.spriteName = GetStringValue(scene, "SpriteName");
        if (!fits(scene->FirstChildElement("SpriteName"), info.spriteName, "picture name", kSceneTextLimit))
            info.spriteName.clear();
        ForEachInRun(scene, "Necessary", [&](const TiXmlElement& entry) {
            NecessaryData necessary{AttributeText(&entry, "key"), AttributeInt(&entry, "value")};
            // The check must come before the move, which would leave the key without a dependable
            // value.
            if (fits(&entry, necessary.key, "variable name", kVariableNameLimit))
                info.necessary.push_back(std::move(necessary));
        });
        m_listSceneInfo.push_back(std::move(info));
    }
}

SceneInfoData CSceneInfoManager::getSceneInfo(const std::string& name) const {
    const auto it = std::find_if(m_listSceneInfo.begin(), m_listSceneInfo.end(),
                                 [&](const SceneInfoData& info) { return info.name == name; });
    return it != m_listSceneInfo.end() ? *it : SceneInfoData{};
}

// A returned index of 0 can mean either a scene numbered 0 or no match.
SceneInfoData CSceneInfoManager::getSceneInfo(int index) const {
    const auto it = std::find_if(m_listSceneInfo.begin(), m_listSceneInfo.end(),
                                 [&](const SceneInfoData& info) { return info.index == index; });
    return it != m_listSceneInfo.end() ? *it : SceneInfoData{};
}
