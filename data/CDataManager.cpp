// The save files: their byte formats, their tolerant readers, and the slot write and restore
// sequences. Every write goes through CFileEasy::WriteWhole (atomic replace, skipped when unchanged);
// every byte format's record is read and written by one sync function over a SaveSerializer.
#include "data/CDataManager.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "data/CFileEasy.h"
#include "data/CInventoryManager.h"
#include "data/SaveSerializer.h"
#include "data/ScriptAccess.h"
#include "data/StringUtil.h"
#include "data/XmlUtil.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace {

const char* const kSceneFile = "SceneData.df";
constexpr std::uint32_t kMaxNameLength = 1024;  // variable names are shorter than this

// The largest file each format is read from, far above anything the game writes (six slot summaries of
// a few hundred bytes; a few hundred variables; a handful of items; 3 or 4 bytes). A larger file is
// damaged and is not read at all, so a stray huge file costs neither the time nor the memory.
constexpr std::uint64_t kMaxSceneFileBytes = 1 << 20;
constexpr std::uint64_t kMaxVariableFileBytes = 4 << 20;
constexpr std::uint64_t kMaxInventoryFileBytes = 1 << 20;
constexpr std::uint64_t kMaxSmallFileBytes = 4 << 10;

std::string SlotFile(const char* pattern, int slot) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, slot);
    return name;
}

// A save file's bytes; nullopt when it is missing or cannot be read. A file over `limit` is logged as
// damaged and reads as nullopt, so each format yields what its damaged file yields: its default.
std::optional<std::string> ReadSaveFile(const std::string& name, std::uint64_t limit) {
    lf::FileStatus status = lf::FileStatus::Read;
    std::optional<std::string> bytes = CFileEasy::ReadWhole(name, limit, &status);
    if (status == lf::FileStatus::TooLarge) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged: larger than %llu bytes, not read", name.c_str(),
                static_cast<unsigned long long>(limit));
    }
    return bytes;
}

// One record of "ValueData_%d.dat": the name's byte count, the name, the value.
void SyncVariable(SaveSerializer& s, std::string& name, std::int32_t& value) {
    s.syncString(name, kMaxNameLength);
    s.syncInt32(value);
}

// "Config.dat": one byte per setting.
void SyncConfig(SaveSerializer& s, ConfigFlag& flags) {
    s.syncUint8(flags.music);
    s.syncUint8(flags.effect);
    s.syncUint8(flags.vibration);
}

// The 32-bit integer a 4-byte file holds; nullopt when it is missing; a short file is logged and
// reads as nullopt too, so it takes the missing file's default.
std::optional<std::int32_t> ReadIntFile(const char* name) {
    const auto bytes = ReadSaveFile(name, kMaxSmallFileBytes);
    if (!bytes) return std::nullopt;
    SaveSerializer in = SaveSerializer::Loading(*bytes);
    std::int32_t value = 0;
    in.syncInt32(value);
    if (!in.ok()) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged: %zu of 4 bytes, read as the default", name,
                bytes->size());
        return std::nullopt;
    }
    return value;
}

bool WriteIntFile(const char* name, std::int32_t value) {
    std::string bytes;
    SaveSerializer::Saving(bytes).syncInt32(value);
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
    if (lf::ProbeFile(CFileEasy::WritablePath(kSceneFile)) != lf::FileStatus::Read) {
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
    const auto bytes = ReadSaveFile(kSceneFile, kMaxSceneFileBytes);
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
    SaveSerializer out = SaveSerializer::Saving(bytes);
    auto count = static_cast<std::int32_t>(variables.size());
    out.syncInt32(count);
    for (const auto& [stored, value] : variables) {
        std::string name = stored;
        std::int32_t copy = value;
        SyncVariable(out, name, copy);
    }
    return CFileEasy::WriteWhole(SlotFile("ValueData_%d.dat", slot), bytes);
}

std::map<std::string, std::int32_t> CDataManager::loadValriable(int slot) {
    const std::string name = SlotFile("ValueData_%d.dat", slot);
    std::map<std::string, std::int32_t> variables;
    const auto bytes = ReadSaveFile(name, kMaxVariableFileBytes);
    if (!bytes) return variables;

    // The serializer checks every length against what the file holds before it is used, so a damaged
    // file can neither overrun the buffer nor make us allocate more than its own size.
    SaveSerializer in = SaveSerializer::Loading(*bytes);
    const char* damage = nullptr;
    std::int32_t storedCount = 0;
    std::uint32_t count = 0, read = 0;
    in.syncInt32(storedCount);
    if (!in.ok()) {
        damage = "no record count";
    } else {
        count = static_cast<std::uint32_t>(storedCount);
        for (; read < count; ++read) {
            std::string variable;
            std::int32_t value = 0;
            SyncVariable(in, variable, value);
            if (!in.ok()) {
                damage = in.fault() == SaveSerializer::Fault::TooLong ? "a name of 1024 bytes or more"
                                                                      : "a record runs past the end";
                break;
            }
            variables.emplace(std::move(variable), value);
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
    SaveSerializer out = SaveSerializer::Saving(bytes);
    for (ItemData item : items) out.syncInt32(item.index);
    const bool ok = CFileEasy::WriteWhole(SlotFile("ItemData_%d.dat", slot), bytes);
    if (!items.empty())
        lf::Log(ok ? lf::LogLevel::Info : lf::LogLevel::Error, ok ? "Save Success" : "Save False");
    return ok;
}

std::vector<ItemData> CDataManager::loadInventory(int slot) {
    const std::string name = SlotFile("ItemData_%d.dat", slot);
    std::vector<ItemData> items;
    const auto bytes = ReadSaveFile(name, kMaxInventoryFileBytes);
    if (!bytes) return items;
    SaveSerializer in = SaveSerializer::Loading(*bytes);
    while (in.remaining() >= 4) {
        ItemData item;
        in.syncInt32(item.index);
        items.push_back(item);
    }
    if (in.remaining() != 0) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged: %zu trailing bytes ignored", name.c_str(),
                in.remaining());
    }
    return items;
}

bool CDataManager::saveConfiguration(ConfigFlag flags) {
    std::string bytes;
    SaveSerializer out = SaveSerializer::Saving(bytes);
    SyncConfig(out, flags);
    const bool ok = CFileEasy::WriteWhole("Config.dat", bytes);
    lf::Log(lf::LogLevel::Debug, "saveConfiguration %d, %d, %d", flags.music, flags.effect, flags.vibration);
    return ok;
}

int CDataManager::loadConfiguration() {
    ConfigFlag flags;  // all on
    if (const auto bytes = ReadSaveFile("Config.dat", kMaxSmallFileBytes)) {
        SaveSerializer in = SaveSerializer::Loading(*bytes);
        ConfigFlag stored;
        SyncConfig(in, stored);
        if (!in.ok()) {
            lf::Log(lf::LogLevel::Warning, "Config.dat is damaged: %zu of 3 bytes, all settings on",
                    bytes->size());
        } else {
            flags = stored;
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
    // Only a file that is not there is copied: one that is there but cannot be read may hold saved
    // games (another user's permissions, a passing fault) and is left alone.
    switch (lf::ProbeFile(path)) {
        case lf::FileStatus::Read:
            lf::Log(lf::LogLevel::Debug, "%s Write Exist", path.c_str());
            return;
        case lf::FileStatus::Missing:
            break;
        default:
            lf::Log(lf::LogLevel::Warning, "%s cannot be read, left as it is", path.c_str());
            return;
    }
    const std::string resource = utils->fullPathForFilename(name);
    const auto content = utils->getFileData(resource, lf::ResourceKind::Script);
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
