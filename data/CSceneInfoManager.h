// The scene catalog: what a save slot shows for each script of the story ("SceneInfo.xml") and the
// script variables that must hold given values whenever play resumes at that scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// A script variable forced to a value when play resumes at a scene.
struct NecessaryData {
    std::string key;
    std::int32_t value = 0;
};

struct SceneInfoData {
    std::int32_t index = 0;
    std::string title;                     // shown by a save slot
    std::string name;                      // the script name; the lookup key
    std::string spriteName;                // thumbnail picture of a slot saved here
    std::vector<NecessaryData> necessary;  // in file order
};

class CSceneInfoManager {
public:
    // Titles, names and picture names are shorter than this many bytes: a slot stores them, and its
    // file must read back.
    static constexpr std::uint32_t kSceneTextLimit = 4096;

    static CSceneInfoManager* getInstance();
    static void freeInstance();

    // Appends the file's scenes to the catalog (a second load appends again; lookups take the first
    // match, so they do not change).
    void loadXMLFile(const char* file);

    int GetIntValue(TiXmlElement* parent, const std::string& child);
    std::string GetStringValue(TiXmlElement* parent, const std::string& child);

    std::vector<SceneInfoData> getSceneInfoListData() const { return m_listSceneInfo; }
    // The first record of that name (exact bytes) or index; an empty record with index 0 when none.
    SceneInfoData getSceneInfo(const std::string& name) const;
    SceneInfoData getSceneInfo(int index) const;

private:
    CSceneInfoManager() = default;
    static CSceneInfoManager* s_pInstance;
    std::vector<SceneInfoData> m_listSceneInfo;  // in file order
};
