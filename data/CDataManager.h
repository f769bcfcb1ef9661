// CDataManager: every file the game writes in the writable directory (the six save-slot summaries,
// each slot's script variables, the settings, the daily-notification and comment-prompt flags), and
// the sequences that write a slot and restore one.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "data/ConfigFlag.h"

class TiXmlElement;

// The summary of one save slot.
struct SceneData {
    bool saved = false;
    SceneInfoData scene;    // only index, title, name and picture name are stored
    std::int32_t time = 0;  // save time in seconds since the epoch; 0 for an empty slot
};

class CDataManager {
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kContinueSlot = 5;

    static CDataManager* getInstance();
    static void freeInstance();

    // The six slot summaries, index = slot number. Screens read them directly; the writers below set
    // them before saveScene().
    std::array<SceneData, kSlotCount> m_arrSceneData;

    // "SceneData.df": all six slots.
    bool saveScene();
    // Leaves the slots as they are when the file is missing or not valid XML.
    bool loadScene();
    // "ValueData_%d.dat": the script variables of a slot. A name stored twice keeps its first value; a
    // damaged file yields the records complete before the damage.
    bool saveValriable(const std::map<std::string, std::int32_t>& variables, int slot);
    std::map<std::string, std::int32_t> loadValriable(int slot);
    // "ItemData_%d.dat": a plain inventory (no flow of the game uses it; the inventory lives in the
    // variables).
    bool saveInventory(const std::vector<ItemData>& items, int slot);
    std::vector<ItemData> loadInventory(int slot);
    // "Config.dat". Reading returns the flags packed (ConfigFlag::pack); all on when the file is
    // missing or short.
    bool saveConfiguration(ConfigFlag flags);
    int loadConfiguration();
    // "DayData.dat": when the daily notification was last dealt with; -1 when unknown.
    bool saveLastDate();
    long loadLastDate();
    // "DayFlag.dat" and "CommnetFlag.dat": true only when the stored integer is 1.
    bool saveLastFlag(bool flag);
    bool loadLastFlag();
    bool saveCommentFlag(bool flag);
    bool loadCommnetFlag();

    int GetIntValue(TiXmlElement* parent, const std::string& child);
    long GetLongValue(TiXmlElement* parent, const std::string& child);
    std::string GetStringValue(TiXmlElement* parent, const std::string& child);
    static int getIntByString(const std::string& text);

    // Copies the resource `name` into the writable directory unless a copy already exists there.
    void checkWritableFile(const std::string& name);

    // A slot as warnings name it: "slot 01" to "slot 05" as the save screen shows them, or "the continue
    // slot".
    static std::string slotLabel(int slot);
    // The scene a bookmark belongs to: the text before the first "Act_", or after it when the
    // bookmark starts with it; a bookmark without "Act_" is itself the scene name.
    static std::string sceneNameOfBookmark(const std::string& bookmark);
    // Saves the running script into `slot`: the summary from the bookmark's scene, then the variables.
    // False outside play.
    bool saveSlot(int slot);
    // The continue slot's periodic update: its variables on every call, its summary only when the
    // bookmark's scene has changed. False outside play.
    bool updateContinueSlot();
    // The restore steps that follow starting a new play scene at `sceneName`: logs "Load Name : %s",
    // then the slot's variables, the scene's necessary variables, and the result written to the
    // continue slot.
    void restoreSlot(int slot, const std::string& sceneName);

private:
    struct SaveFormat;
    static const SaveFormat kSceneFormat, kVariableFormat, kInventoryFormat, kConfigFormat, kIntFormat;

    CDataManager();
    void setSlotScene(int slot, const std::string& sceneName);
    std::optional<std::int32_t> readIntFile(const char* name);
    bool writeIntFile(const char* name, std::int32_t value);
    // A save file's bytes, at most the format's limit; nullopt when it is missing, cannot be read or is
    // larger (logged as damaged), so each format yields what its damaged file yields: its default.
    std::optional<std::string> readSaveFile(const std::string& name, const SaveFormat& format);
    // What a reader found: the file whole (so a write may replace it), or not (damaged, missing,
    // unreadable: the next write checks it first).
    void noteRead(const std::string& name, bool whole);
    // Before the game writes over a file it has not found whole: a damaged or oversized one is kept
    // under a new name ("\SceneData.df.damaged") with a warning. False, with the reason, when it could
    // not be kept.
    bool keepUnreadFile(const SaveFormat& format, const std::string& name, std::string& why);
    // Writes `bytes` as the file `name` of `format`; a failure logs a warning with its reason, once
    // per file until a write of it succeeds.
    bool writeSaveFile(const SaveFormat& format, const std::string& name, const std::string& bytes);

    static CDataManager* s_pInstance;
    std::set<std::string> m_setReplaceable;   // files read whole, written or kept aside: safe to write over
    std::set<std::string> m_setReported;      // files whose failed write has been reported
    std::set<std::string> m_setRefusedNames;  // names read or asked to be written that were refused, reported
};
