// The save files: their byte formats, their tolerant readers, and the slot write and restore
// sequences. Every write goes through CFileEasy::WriteWhole (atomic replace, skipped when unchanged).
#include "data/CDataManager.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "data/CFileEasy.h"
#include "data/CInventoryManager.h"
#include "data/ScriptAccess.h"
#include "data/StringUtil.h"
#include "data/XmlUtil.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace {

const char* const kSceneFile = "SceneData.df";
constexpr std::uint32_t kMaxNameLength = 1024;  // variable names are shorter than this

std::string SlotFile(const char* pattern, int slot) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, slot);
    return name;
}

// All integers of the save files are 32-bit little-endian.
void PutInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(bits >> shift & 0xff);
}

std::int32_t GetInt32(const std::string& in, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// The 32-bit integer a 4-byte file holds; nullopt when it is missing; a short file is logged and
// reads as nullopt too, so it takes the missing file's default.
std::optional<std::int32_t> ReadIntFile(const char* name) {
    const auto bytes = CFileEasy::ReadWhole(name, 4);
    if (!bytes) return std::nullopt;
    if (bytes->size() < 4) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged: %zu of 4 bytes, read as the default", name,
                bytes->size());
        return std::nullopt;
    }
    return GetInt32(*bytes, 0);
}

bool WriteIntFile(const char* name, std::int32_t value) {
    std::string bytes;
    PutInt32(bytes, value);
    return CFileEasy::WriteWhole(name, bytes);
}

void AddTextElement(TiXmlElement& parent, const char* name, const std::string& text) {
    TiXmlElement element(name);
    element.InsertEndChild(TiXmlText(text.c_str()));
    parent.InsertEndChild(element);
}

}  // namespace

CDataManager* CDataManager::s_pInstance = nullptr;

CDataManager* CDataManager::getInstance() {
    if (!s_pInstance) s_pInstance = new CDataManager();
    return s_pInstance;
}

void CDataManager::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

CDataManager::CDataManager() {
    loadScene();
    if (CFileEasy file(kSceneFile, "rb"); !file.IsOK()) {
        for (SceneData& slot : m_arrSceneData) {
            slot = SceneData{};
            slot.scene.name = "없음";
            slot.scene.spriteName = ".png";
        }
    }
}

bool CDataManager::saveScene() {
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "euc-kr", ""));
    TiXmlElement root("SceneSave");
    for (const SceneData& slot : m_arrSceneData) {
        TiXmlElement scene("Scene");
        char number[32];
        AddTextElement(scene, "Save", slot.saved ? "1" : "0");
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(slot.time));
        AddTextElement(scene, "Time", number);
        std::snprintf(number, sizeof number, "%d", slot.scene.index);
        AddTextElement(scene, "Index", number);
        AddTextElement(scene, "Title", slot.scene.title.empty() ? "검은편지" : slot.scene.title);
        AddTextElement(scene, "Name", slot.scene.name.empty() ? "Game_First" : slot.scene.name);
        AddTextElement(scene, "SpriteName", slot.scene.spriteName.empty() ? ".png" : slot.scene.spriteName);
        root.InsertEndChild(scene);
    }
    doc.InsertEndChild(root);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    if (!CFileEasy::WriteWhole(kSceneFile, printer.Str())) {
        lf::Log(lf::LogLevel::Error, "Not Save FullPath : %s", CFileEasy::WritablePath(kSceneFile).c_str());
        return false;
    }
    return true;
}

bool CDataManager::loadScene() {
    lf::Log(lf::LogLevel::Debug, "Load FullPath : %s", CFileEasy::WritablePath(kSceneFile).c_str());
    TiXmlDocument doc;
    const auto bytes = CFileEasy::ReadWhole(kSceneFile);
    if (!bytes || !lf_data::ParseXml(doc, *bytes)) {
        lf::Log(lf::LogLevel::Info, "Not Exist SceneFile");
        return false;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "SceneSave") return false;
    int slot = 0;
    for (TiXmlElement* scene = root->FirstChildElement("Scene"); scene && slot < kSlotCount;
         scene = scene->NextSiblingElement("Scene"), ++slot) {
        SceneData& data = m_arrSceneData[slot];
        data.saved = GetIntValue(scene, "Save") == 1;
        data.time = static_cast<std::int32_t>(GetLongValue(scene, "Time"));
        data.scene.index = static_cast<std::int32_t>(GetLongValue(scene, "Index"));
        data.scene.title = GetStringValue(scene, "Title");
        data.scene.name = GetStringValue(scene, "Name");
        data.scene.spriteName = GetStringValue(scene, "SpriteName");
    }
    return true;
}

bool CDataManager::saveValriable(const std::map<std::string, std::int32_t>& variables, int slot) {
    std::string bytes;
    PutInt32(bytes, static_cast<std::int32_t>(variables.size()));
    for (const auto& [name, value] : variables) {
        PutInt32(bytes, static_cast<std::int32_t>(name.size()));
        bytes += name;
        PutInt32(bytes, value);
    }
    return CFileEasy::WriteWhole(SlotFile("ValueData_%d.dat", slot), bytes);
}

std::map<std::string, std::int32_t> CDataManager::loadValriable(int slot) {
    const std::string name = SlotFile("ValueData_%d.dat", slot);
    std::map<std::string, std::int32_t> variables;
    const auto bytes = CFileEasy::ReadWhole(name);
    if (!bytes) return variables;

    // Every length is checked against what the file holds before it is used, so a damaged file can
    // neither overrun the buffer nor make us allocate more than its own size.
    const std::size_t size = bytes->size();
    const char* damage = nullptr;
    std::uint32_t count = 0, read = 0;
    if (size < 4) {
        damage = "no record count";
    } else {
        count = static_cast<std::uint32_t>(GetInt32(*bytes, 0));
        for (std::size_t at = 4; read < count; ++read) {
            if (size - at < 4) {
                damage = "a record runs past the end";
                break;
            }
            const auto length = static_cast<std::uint32_t>(GetInt32(*bytes, at));
            if (length >= kMaxNameLength) {
                damage = "a name of 1024 bytes or more";
                break;
            }
            if (size - at - 4 < length + 4u) {
                damage = "a record runs past the end";
                break;
            }
            variables.emplace(bytes->substr(at + 4, length), GetInt32(*bytes, at + 4 + length));
            at += 8 + length;
        }
    }
    if (damage) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged (%s): kept %u of %u records", name.c_str(), damage,
                read, count);
    }
    return variables;
}

bool CDataManager::saveInventory(const std::vector<ItemData>& items, int slot) {
    std::string bytes;
    for (const ItemData& item : items) PutInt32(bytes, item.index);
    const bool ok = CFileEasy::WriteWhole(SlotFile("ItemData_%d.dat", slot), bytes);
    if (!items.empty())
        lf::Log(ok ? lf::LogLevel::Info : lf::LogLevel::Error, ok ? "Save Success" : "Save False");
    return ok;
}

std::vector<ItemData> CDataManager::loadInventory(int slot) {
    const std::string name = SlotFile("ItemData_%d.dat", slot);
    std::vector<ItemData> items;
    const auto bytes = CFileEasy::ReadWhole(name);
    if (!bytes) return items;
    if (bytes->size() % 4 != 0) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged: %zu trailing bytes ignored", name.c_str(),
                bytes->size() % 4);
    }
    for (std::size_t at = 0; at + 4 <= bytes->size(); at += 4) items.push_back({GetInt32(*bytes, at)});
    return items;
}

bool CDataManager::saveConfiguration(ConfigFlag flags) {
    const std::string bytes{static_cast<char>(flags.music), static_cast<char>(flags.effect),
                            static_cast<char>(flags.vibration)};
    const bool ok = CFileEasy::WriteWhole("Config.dat", bytes);
    lf::Log(lf::LogLevel::Debug, "saveConfiguration %d, %d, %d", flags.music, flags.effect, flags.vibration);
    return ok;
}

int CDataManager::loadConfiguration() {
    ConfigFlag flags;  // all on
    if (const auto bytes = CFileEasy::ReadWhole("Config.dat", 3)) {
        if (bytes->size() < 3) {
            lf::Log(lf::LogLevel::Warning, "Config.dat is damaged: %zu of 3 bytes, all settings on",
                    bytes->size());
        } else {
            flags = {static_cast<std::uint8_t>((*bytes)[0]), static_cast<std::uint8_t>((*bytes)[1]),
                     static_cast<std::uint8_t>((*bytes)[2])};
        }
    }
    lf::Log(lf::LogLevel::Debug, "loadConfiguration %d, %d, %d", flags.music, flags.effect, flags.vibration);
    return flags.pack();
}

bool CDataManager::saveLastDate() {
    return WriteIntFile("DayData.dat", static_cast<std::int32_t>(lf::wallTime()));
}

long CDataManager::loadLastDate() {
    lf::Log(lf::LogLevel::Debug, "Call loadLastDate()");
    return ReadIntFile("DayData.dat").value_or(-1);
}

bool CDataManager::saveLastFlag(bool flag) {
    return WriteIntFile("DayFlag.dat", flag ? 1 : 0);
}

bool CDataManager::loadLastFlag() {
    return ReadIntFile("DayFlag.dat") == 1;
}

bool CDataManager::saveCommentFlag(bool flag) {
    return WriteIntFile("CommnetFlag.dat", flag ? 1 : 0);
}

bool CDataManager::loadCommnetFlag() {
    return ReadIntFile("CommnetFlag.dat") == 1;
}

int CDataManager::GetIntValue(TiXmlElement* parent, const std::string& child) {
    return lf_data::ChildInt(parent, child);
}

long CDataManager::GetLongValue(TiXmlElement* parent, const std::string& child) {
    return lf_data::ChildLong(parent, child);
}

std::string CDataManager::GetStringValue(TiXmlElement* parent, const std::string& child) {
    return lf_data::ChildText(parent, child);
}

int CDataManager::getIntByString(const std::string& text) {
    return std::atoi(text.c_str());
}

void CDataManager::checkWritableFile(const std::string& name) {
    auto* utils = lf::FileUtils::getInstance();
    const std::string path = CFileEasy::WritablePath(name);
    if (path.empty()) {
        lf::Log(lf::LogLevel::Error, "Not Use FileUtil");
        return;
    }
    if (CFileEasy existing(name.c_str(), "r"); existing.IsOK()) {
        lf::Log(lf::LogLevel::Debug, "%s Write Exist", path.c_str());
        return;
    }
    const std::string resource = utils->fullPathForFilename(name);
    const auto content = utils->getFileData(resource);
    if (!content || content->empty()) {
        lf::Log(lf::LogLevel::Warning, "%s don't exist in Resources", resource.c_str());
        return;
    }
    if (CFileEasy::WriteWhole(name, *content, "w")) {
        lf::Log(lf::LogLevel::Info, "%s Write Copy", path.c_str());
    } else {
        lf::Log(lf::LogLevel::Error, "%s Write Error", path.c_str());
    }
}

std::string CDataManager::sceneNameOfBookmark(const std::string& bookmark) {
    if (bookmark.find("Act_") == std::string::npos) return bookmark;
    return StringUtil::strSplit(bookmark, "Act_")[0];
}

void CDataManager::setSlotScene(int slot, const std::string& sceneName) {
    SceneData& data = m_arrSceneData[slot];
    data.time = static_cast<std::int32_t>(lf::wallTime());
    data.saved = true;
    data.scene = CSceneInfoManager::getInstance()->getSceneInfo(sceneName);
    // The name survives even when the catalog does not know the scene.
    data.scene.name = sceneName;
}

bool CDataManager::saveSlot(int slot) {
    lf_data::ScriptSeam* script = lf_data::RunningScript();
    if (!script || slot < 0 || slot >= kSlotCount) return false;
    setSlotScene(slot, sceneNameOfBookmark(script->GetBookMark()));
    const bool summary = saveScene();
    return CInventoryManager::getInstance()->saveItemsAtFile(slot) && summary;
}

bool CDataManager::updateContinueSlot() {
    lf_data::ScriptSeam* script = lf_data::RunningScript();
    if (!script) return false;
    bool ok = CInventoryManager::getInstance()->saveItemsAtFile(kContinueSlot);
    const std::string sceneName = sceneNameOfBookmark(script->GetBookMark());
    if (!sceneName.empty() && sceneName != m_arrSceneData[kContinueSlot].scene.name) {
        setSlotScene(kContinueSlot, sceneName);
        ok = saveScene() && ok;
    }
    return ok;
}

void CDataManager::restoreSlot(int slot, const std::string& sceneName) {
    lf::Log(lf::LogLevel::Debug, "Load Name : %s", sceneName.c_str());
    CInventoryManager* inventory = CInventoryManager::getInstance();
    inventory->loadItemsAtFile(slot);
    if (lf_data::ScriptSeam* script = lf_data::RunningScript()) {
        for (const NecessaryData& entry :
             CSceneInfoManager::getInstance()->getSceneInfo(sceneName).necessary) {
            script->SetVariable(entry.key, entry.value);
        }
    }
    inventory->saveItemsAtFile(kContinueSlot);
}
