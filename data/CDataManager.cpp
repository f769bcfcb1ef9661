// The save files: their byte formats, their tolerant readers, and the slot write and restore
// sequences. Every write goes through writeSaveFile: never more than the reader takes, never over a
// file the game could not read (a damaged one is kept beside itself first), a failure reported once,
// then CFileEasy::WriteWhole (atomic replace, skipped when unchanged). Every byte format's record is
// read and written by one sync function over a SaveSerializer.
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
#include "script/ScriptLimits.h"

namespace {

const char* const kSceneFile = "SceneData.df";

// The largest file each format is read from, far above anything the game writes (six slot summaries of
// a few kilobytes at most; a few hundred variables; a handful of items; 3 or 4 bytes). A larger file is
// damaged and is not read at all, so a stray huge file costs neither the time nor the memory; the
// writers never write a larger one.
constexpr std::uint64_t kMaxSceneFileBytes = 1 << 20;
constexpr std::uint64_t kMaxInventoryFileBytes = 1 << 20;
constexpr std::uint64_t kMaxSmallFileBytes = 4 << 10;

// Six slots of the longest title, name and picture name the catalog and the bookmark allow, each text
// as escaped as XML can make it (6 bytes a byte: "&quot;"), with room for the elements around them.
static_assert(CDataManager::kSlotCount *
                      (6 * (2 * std::uint64_t(CSceneInfoManager::kSceneTextLimit) + kBookmarkLimit) + 512) <
                  kMaxSceneFileBytes,
              "every slot file the game writes must read back");

std::string SlotFile(const char* pattern, int slot) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, slot);
    return name;
}

// One record of "ValueData_%d.dat": the name's byte count, the name, the value.
void SyncVariable(SaveSerializer& s, std::string& name, std::int32_t& value) {
    s.syncString(name, kVariableNameLimit);
    s.syncInt32(value);
}

// "Config.dat": one byte per setting.
void SyncConfig(SaveSerializer& s, ConfigFlag& flags) {
    s.syncUint8(flags.music);
    s.syncUint8(flags.effect);
    s.syncUint8(flags.vibration);
}

// A variable file read: the records complete before any damage, and what the damage is (null: none).
struct VariablesRead {
    std::map<std::string, std::int32_t> variables;
    const char* damage = nullptr;
    std::uint32_t read = 0, count = 0;
};

VariablesRead ParseVariables(std::string_view bytes) {
    // The serializer checks every length against what the file holds before it is used, so a damaged
    // file can neither overrun the buffer nor make us allocate more than its own size.
    VariablesRead result;
    SaveSerializer in = SaveSerializer::Loading(bytes);
    std::int32_t storedCount = 0;
    in.syncInt32(storedCount);
    if (!in.ok()) {
        result.damage = "no record count";
        return result;
    }
    result.count = static_cast<std::uint32_t>(storedCount);
    for (; result.read < result.count; ++result.read) {
        std::string variable;
        std::int32_t value = 0;
        SyncVariable(in, variable, value);
        if (!in.ok()) {
            result.damage = in.fault() == SaveSerializer::Fault::TooLong ? "a name of 1024 bytes or more"
                                                                         : "a record runs past the end";
            break;
        }
        result.variables.emplace(std::move(variable), value);
    }
    return result;
}

// Whether `bytes` are a slot file loadScene() reads.
bool IsSceneFile(const std::string& bytes) {
    TiXmlDocument doc;
    if (!lf_data::ParseXml(doc, bytes)) return false;
    const TiXmlElement* root = doc.RootElement();
    return root && root->ValueStr() == "SceneSave";
}

// What "../x" or "/etc/x" would reach is no resource: a picture name read from a save file must stay
// inside the resource roots, so an absolute name or a ".." part is refused (either separator, as
// resource names may come from any platform).
bool IsResourceName(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    for (std::size_t start = 0;;) {
        const std::size_t end = name.find_first_of("/\\", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void AddTextElement(TiXmlElement& parent, const char* name, const std::string& text) {
    TiXmlElement element(name);
    element.InsertEndChild(TiXmlText(text.c_str()));
    parent.InsertEndChild(element);
}

}  // namespace

// A save file's format as the writers see it: how large a file the reader takes, and whether bytes are a
// whole file of it (what the reader reads without reporting damage).
struct CDataManager::SaveFormat {
    std::uint64_t limit;
    bool (*whole)(const std::string& bytes);
};

const CDataManager::SaveFormat CDataManager::kSceneFormat{kMaxSceneFileBytes, IsSceneFile};
const CDataManager::SaveFormat CDataManager::kVariableFormat{
    kVariableFileLimit, [](const std::string& bytes) { return ParseVariables(bytes).damage == nullptr; }};
const CDataManager::SaveFormat CDataManager::kInventoryFormat{
    kMaxInventoryFileBytes, [](const std::string& bytes) { return bytes.size() % 4 == 0; }};
const CDataManager::SaveFormat CDataManager::kConfigFormat{
    kMaxSmallFileBytes, [](const std::string& bytes) { return bytes.size() >= 3; }};
const CDataManager::SaveFormat CDataManager::kIntFormat{
    kMaxSmallFileBytes, [](const std::string& bytes) { return bytes.size() >= 4; }};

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
    if (!writeSaveFile(kSceneFormat, kSceneFile, printer.Str())) {
        lf::Log(lf::LogLevel::Error, "Not Save FullPath : %s", CFileEasy::WritablePath(kSceneFile).c_str());
        return false;
    }
    return true;
}

bool CDataManager::loadScene() {
    lf::Log(lf::LogLevel::Debug, "Load FullPath : %s", CFileEasy::WritablePath(kSceneFile).c_str());
    TiXmlDocument doc;
    const auto bytes = readSaveFile(kSceneFile, kSceneFormat);
    if (!bytes || !lf_data::ParseXml(doc, *bytes)) {
        noteRead(kSceneFile, false);
        lf::Log(lf::LogLevel::Info, "Not Exist SceneFile");
        return false;
    }
    TiXmlElement* root = doc.RootElement();
    noteRead(kSceneFile, root && root->ValueStr() == "SceneSave");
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
        if (!IsResourceName(data.scene.spriteName)) {
            if (m_setRefusedNames.insert(data.scene.spriteName).second)
                lf::Log(lf::LogLevel::Warning, "%s: the picture %s of %s is not a resource name, not shown",
                        CFileEasy::WritablePath(kSceneFile).c_str(), lf::Quote(data.scene.spriteName).c_str(),
                        slotLabel(slot).c_str());
            data.scene.spriteName.clear();
        }
    }
    return true;
}

bool CDataManager::saveValriable(const std::map<std::string, std::int32_t>& variables, int slot) {
    std::string bytes;
    SaveSerializer out = SaveSerializer::Saving(bytes);
    std::int32_t count = 0;
    out.syncInt32(count);
    for (const auto& [stored, value] : variables) {
        // The script refuses such names; one made by other means is left out rather than make the
        // whole file unreadable.
        if (stored.size() >= kVariableNameLimit) {
            if (m_setRefusedNames.insert(stored).second)
                lf::Log(lf::LogLevel::Warning,
                        "variable %s of %zu bytes not saved: names are shorter than %u bytes",
                        lf::Quote(stored).c_str(), stored.size(), kVariableNameLimit);
            continue;
        }
        std::string name = stored;
        std::int32_t copy = value;
        SyncVariable(out, name, copy);
        ++count;
    }
    std::string head;
    SaveSerializer::Saving(head).syncInt32(count);
    bytes.replace(0, head.size(), head);
    return writeSaveFile(kVariableFormat, SlotFile("ValueData_%d.dat", slot), bytes);
}

std::map<std::string, std::int32_t> CDataManager::loadValriable(int slot) {
    const std::string name = SlotFile("ValueData_%d.dat", slot);
    const auto bytes = readSaveFile(name, kVariableFormat);
    if (!bytes) return {};
    VariablesRead read = ParseVariables(*bytes);
    noteRead(name, read.damage == nullptr);
    if (read.damage) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged (%s): kept %u of %u records", name.c_str(), read.damage,
                read.read, read.count);
    }
    return std::move(read.variables);
}

bool CDataManager::saveInventory(const std::vector<ItemData>& items, int slot) {
    std::string bytes;
    SaveSerializer out = SaveSerializer::Saving(bytes);
    for (ItemData item : items) out.syncInt32(item.index);
    const bool ok = writeSaveFile(kInventoryFormat, SlotFile("ItemData_%d.dat", slot), bytes);
    if (!items.empty())
        lf::Log(ok ? lf::LogLevel::Info : lf::LogLevel::Error, ok ? "Save Success" : "Save False");
    return ok;
}

std::vector<ItemData> CDataManager::loadInventory(int slot) {
    const std::string name = SlotFile("ItemData_%d.dat", slot);
    std::vector<ItemData> items;
    const auto bytes = readSaveFile(name, kInventoryFormat);
    if (!bytes) return items;
    SaveSerializer in = SaveSerializer::Loading(*bytes);
    while (in.remaining() >= 4) {
        ItemData item;
        in.syncInt32(item.index);
        items.push_back(item);
    }
    noteRead(name, in.remaining() == 0);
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
    const bool ok = writeSaveFile(kConfigFormat, "Config.dat", bytes);
    lf::Log(lf::LogLevel::Debug, "saveConfiguration %d, %d, %d", flags.music, flags.effect, flags.vibration);
    return ok;
}

int CDataManager::loadConfiguration() {
    ConfigFlag flags;  // all on
    if (const auto bytes = readSaveFile("Config.dat", kConfigFormat)) {
        SaveSerializer in = SaveSerializer::Loading(*bytes);
        ConfigFlag stored;
        SyncConfig(in, stored);
        noteRead("Config.dat", in.ok());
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

std::optional<std::int32_t> CDataManager::readIntFile(const char* name) {
    const auto bytes = readSaveFile(name, kIntFormat);
    if (!bytes) return std::nullopt;
    SaveSerializer in = SaveSerializer::Loading(*bytes);
    std::int32_t value = 0;
    in.syncInt32(value);
    noteRead(name, in.ok());
    if (!in.ok()) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged: %zu of 4 bytes, read as the default", name,
                bytes->size());
        return std::nullopt;
    }
    return value;
}

bool CDataManager::writeIntFile(const char* name, std::int32_t value) {
    std::string bytes;
    SaveSerializer::Saving(bytes).syncInt32(value);
    return writeSaveFile(kIntFormat, name, bytes);
}

bool CDataManager::saveLastDate() {
    return writeIntFile("DayData.dat", static_cast<std::int32_t>(lf::wallTime()));
}

long CDataManager::loadLastDate() {
    lf::Log(lf::LogLevel::Debug, "Call loadLastDate()");
    return readIntFile("DayData.dat").value_or(-1);
}

bool CDataManager::saveLastFlag(bool flag) {
    return writeIntFile("DayFlag.dat", flag ? 1 : 0);
}

bool CDataManager::loadLastFlag() {
    return readIntFile("DayFlag.dat") == 1;
}

bool CDataManager::saveCommentFlag(bool flag) {
    return writeIntFile("CommnetFlag.dat", flag ? 1 : 0);
}

bool CDataManager::loadCommnetFlag() {
    return readIntFile("CommnetFlag.dat") == 1;
}

std::optional<std::string> CDataManager::readSaveFile(const std::string& name, const SaveFormat& format) {
    lf::FileStatus status = lf::FileStatus::Read;
    std::optional<std::string> bytes = CFileEasy::ReadWhole(name, format.limit, &status);
    if (status == lf::FileStatus::TooLarge) {
        lf::Log(lf::LogLevel::Warning, "%s is damaged: larger than %llu bytes, not read", name.c_str(),
                static_cast<unsigned long long>(format.limit));
    }
    if (!bytes) noteRead(name, false);
    return bytes;
}

void CDataManager::noteRead(const std::string& name, bool whole) {
    if (whole) {
        m_setReplaceable.insert(name);
    } else {
        m_setReplaceable.erase(name);
    }
}

bool CDataManager::keepUnreadFile(const SaveFormat& format, const std::string& name, std::string& why) {
    if (m_setReplaceable.contains(name)) return true;
    lf::FileStatus status = lf::FileStatus::Read;
    const std::optional<std::string> bytes = CFileEasy::ReadWhole(name, format.limit, &status);
    std::string damage;
    switch (status) {
        case lf::FileStatus::Read:
            if (format.whole(*bytes)) {
                m_setReplaceable.insert(name);
                return true;
            }
            damage = "it does not read back whole";
            break;
        case lf::FileStatus::TooLarge:
            damage = "it is larger than " + std::to_string(format.limit) + " bytes";
            break;
        default:  // nothing there; or something no write replaces (CFileEasy::WriteWhole says why)
            return true;
    }
    const std::optional<std::string> kept = CFileEasy::KeepAside(name, ".damaged", &why);
    if (!kept) return false;
    m_setReplaceable.insert(name);  // kept once: a write that fails now must not keep it again
    lf::Log(lf::LogLevel::Warning, "%s could not be read (%s): kept as %s before saving over it",
            CFileEasy::WritablePath(name).c_str(), damage.c_str(), CFileEasy::WritablePath(*kept).c_str());
    return true;
}

bool CDataManager::writeSaveFile(const SaveFormat& format, const std::string& name,
                                 const std::string& bytes) {
    std::string why;
    bool written = false;
    if (bytes.size() > format.limit) {
        why = std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(format.limit) +
              " it is read back from";
    } else if (keepUnreadFile(format, name, why)) {
        written = CFileEasy::WriteWhole(name, bytes, "wb", &why);
    }
    if (written) {
        m_setReplaceable.insert(name);
        m_setReported.erase(name);
        return true;
    }
    if (m_setReported.insert(name).second)
        lf::Log(lf::LogLevel::Warning, "%s not saved: %s", CFileEasy::WritablePath(name).c_str(),
                why.c_str());
    return false;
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

std::string CDataManager::slotLabel(int slot) {
    return slot == kContinueSlot ? std::string("the continue slot") : SlotFile("slot %02d", slot + 1);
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
