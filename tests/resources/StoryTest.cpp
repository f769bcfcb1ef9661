// The demo story, the catalogs and the first-start save files as the build ships them: the story uses
// every command word and passes the linter; the catalogs read through the game's managers and name only
// shipped pictures and scripts; the save files read back as a fresh installation's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "data/CDataManager.h"
#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "data/ConfigFlag.h"
#include "engine/core/FileUtils.h"
#include "script/ScriptCommands.h"
#include "tools/gen/Manifest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = LANTERNFLY_RESOURCE_DIR;

// Binary mode keeps zero bytes and line ends as they are, which the save file comparisons need. A
// file that cannot be opened reads as an empty string, with no failure reported here.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Script name -> its events, each a list of words, as the interpreter's loader reads them.
std::map<std::string, std::vector<ScriptEvent>> LoadStory() {
    std::map<std::string, std::vector<ScriptEvent>> scripts;
    TiXmlDocument doc;
    // The encoding is given explicitly, so the Korean text does not depend on detection.
    doc.Parse(ReadBytes(kResources / "ko.xml").c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    const TiXmlElement* root = doc.FirstChildElement("ELM");
    // Without the root element the map is empty, so a caller that only loops over it checks
    // nothing.
    if (!root) return scripts;
    for (const TiXmlElement* s = root->FirstChildElement("SCRIPT"); s; s = s->NextSiblingElement("SCRIPT")) {
        // Indexing creates the list on first use, so scripts that repeat a name append to one
        // list, and a script without a name goes under the empty string.
        std::vector<ScriptEvent>& events = scripts[s->Attribute("NAME") ? s->Attribute("NAME") : ""];
        for (const TiXmlElement* e = s->FirstChildElement("EVT"); e; e = e->NextSiblingElement("EVT")) {
            ScriptEvent& event = events.emplace_back();
            // An empty element still adds an empty word. Dropping it would shift the later
            // arguments, which are found by position.
            for (const TiXmlElement* t = e->FirstChildElement("TXT"); t; t = t->NextSiblingElement("TXT"))
                event.push_back(t->GetText() ? t->GetText() : "");
        }
    }
    return scripts;
}

std::set<std::string> ManifestFiles() {
    std::string error;
    auto entries = lf::gen::LoadManifest(CONTENT_MANIFEST, error);
    EXPECT_TRUE(entries) << error;
    std::set<std::string> files;
    if (entries)
        for (const auto& entry : *entries) files.insert(entry.file);
    return files;
}

TEST(DemoStory, StartsAtGameFirstAndUsesEveryCommandWord) {
    auto scripts = LoadStory();
    // Stops here when the story did not load, before each command is reported as unused.
    ASSERT_TRUE(scripts.count("Game_First"));
    std::set<std::string> used;
    for (const auto& [name, events] : scripts)
        for (const ScriptEvent& event : events)
            if (!event.empty()) used.insert(event[0]);
    // The loop runs from the command table to the story, so a word added to the table fails this
    // test until the story uses it.
    for (const ScriptCommandInfo& command : ScriptCommandTable())
        EXPECT_TRUE(used.count(std::string(command.word))) << "unused: " << command.word;
}

TEST(DemoStory, NamesOnlyFilesTheManifestGenerates) {
    // Pictures and sounds named in the story must come from the manifest (the font is copied as is).
    std::set<std::string> files = ManifestFiles();
    for (const auto& [name, events] : LoadStory()) {
        for (const ScriptEvent& event : events) {
            // An event without words or with a word the table does not know has no argument kinds
            // to check, so it is skipped.
            const ScriptCommandInfo* command = event.empty() ? nullptr : FindScriptCommand(event[0]);
            if (!command) continue;
            for (size_t i = 0; i < command->argCount; ++i) {
                ScriptArg kind = command->args[i];
                if (kind != ScriptArg::PictureFile && kind != ScriptArg::SoundFile) continue;
                // Word 0 is the command itself, so the argument described by args[0] is word 1 of
                // the event.
                const std::string& file = ScriptArgText(event, i + 1);
                EXPECT_TRUE(files.count(file)) << name << ": " << event[0] << " " << file;
            }
        }
    }
}

TEST(DemoStory, LinterFindsNothing) {
    // The process id keeps test processes that run at the same time from sharing one output file.
    fs::path output = fs::temp_directory_path() / ("lanternfly-lint-" + std::to_string(getpid()) + ".txt");
    // The single quotes keep paths with spaces in one piece. 2>&1 has to follow the redirection to
    // the file, so that error output lands there too and shows up in the findings.
    std::string command = std::string(LINT_EXECUTABLE) + " --resources '" + kResources.string() + "' '" +
                          (kResources / "ko.xml").string() + "' >'" + output.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::string findings = ReadBytes(output);
    fs::remove(output);
    // system returns a wait status, and an exit code can be taken from it only if the process
    // ended normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << findings;
    // Tested apart from the exit code, so a message printed along with exit code 0 fails as well.
    EXPECT_EQ(findings, "");
}

class Catalogs : public testing::Test {
protected:
    // Bare names such as "ItemInfo.xml" are looked up through the shared FileUtils instance, so it
    // is reset before the build's resource directory is added.
    void SetUp() override {
        lf::FileUtils::getInstance()->reset();
        lf::FileUtils::getInstance()->addResourceRoot(kResources.string());
    }
    // The managers are shared instances. Freeing them makes the next test load its catalog into a
    // new one.
    void TearDown() override {
        CItemInfoManager::freeInstance();
        CSceneInfoManager::freeInstance();
        lf::FileUtils::getInstance()->reset();
    }
};

TEST_F(Catalogs, ItemsCombineBothWaysSplitAndShowShippedPictures) {
    CItemInfoManager::getInstance()->loadXMLFile("ItemInfo.xml");
    std::vector<ItemInfoData> items = CItemInfoManager::getInstance()->getItemInfoListData();
    ASSERT_GE(items.size(), 5u);
    std::set<std::string> files = ManifestFiles();
    // The map points into items, so that vector must not grow or be reordered while the map is in
    // use.
    std::map<int, const ItemInfoData*> byIndex;
    for (const ItemInfoData& item : items) {
        // emplace leaves an existing entry alone and returns false for it, so a repeated number is
        // reported and the first item keeps its place.
        EXPECT_TRUE(byIndex.emplace(item.index, &item).second) << "item number used twice: " << item.index;
        EXPECT_FALSE(item.name.empty());
        EXPECT_FALSE(item.information.empty());
        EXPECT_TRUE(files.count(item.spriteName)) << item.spriteName;
        if (!item.extension.spriteName.empty()) {
            EXPECT_TRUE(files.count(item.extension.spriteName));
        }
    }
    int mixes = 0, divisions = 0, extensions = 0;
    for (const ItemInfoData& item : items) {
        for (const MixInfoData& rule : item.mixItems) {
            ++mixes;
            // The partner lists the same rule, so dragging either item onto the other works.
            ASSERT_TRUE(byIndex.count(rule.indexItem) && byIndex.count(rule.resultIndex)) << item.name;
            // The assertion above guarantees the key, so indexing cannot insert a null pointer
            // that would be dereferenced here.
            const ItemInfoData& partner = *byIndex[rule.indexItem];
            // If item 1 lists partner 2 with result 3, item 2 must list partner 1 with result 3. A
            // rule with the right partner but another result does not count.
            bool mirrored = false;
            for (const MixInfoData& back : partner.mixItems)
                mirrored |= back.indexItem == item.index && back.resultIndex == rule.resultIndex;
            EXPECT_TRUE(mirrored) << item.name << " + " << partner.name;
        }
        if (!item.divisions.empty()) {
            ++divisions;
            EXPECT_TRUE(byIndex.count(item.divisions.front())) << item.name;
        }
        // The condition adds 0 or 1, so an item counts only if its extension has both a picture
        // and a text.
        extensions += !item.extension.spriteName.empty() && !item.extension.information.empty();
    }
    // A combination of two different items is counted from both sides, so a total of 2 can be a
    // single mirrored pair.
    EXPECT_GE(mixes, 2);
    EXPECT_GE(divisions, 1);
    EXPECT_GE(extensions, 1);
}

TEST_F(Catalogs, ScenesAreScriptsOfTheStoryWithShippedThumbnails) {
    CSceneInfoManager::getInstance()->loadXMLFile("SceneInfo.xml");
    std::vector<SceneInfoData> scenes = CSceneInfoManager::getInstance()->getSceneInfoListData();
    ASSERT_GE(scenes.size(), 3u);
    auto scripts = LoadStory();
    std::set<std::string> files = ManifestFiles();
    size_t necessary = 0;
    for (const SceneInfoData& scene : scenes) {
        EXPECT_TRUE(scripts.count(scene.name)) << scene.name;
        EXPECT_FALSE(scene.title.empty());
        EXPECT_GT(scene.index, 0);
        EXPECT_TRUE(files.count(scene.spriteName)) << scene.spriteName;
        for (const NecessaryData& entry : scene.necessary) EXPECT_FALSE(entry.key.empty()) << scene.name;
        // Summed over all scenes, because a single scene may have no such entries.
        necessary += scene.necessary.size();
    }
    EXPECT_GE(necessary, 2u);
    // The order in the catalog matters: the opening script has to be its first scene.
    EXPECT_EQ(scenes.front().name, "Game_First");
}

TEST(FirstStartSaves, ReadBackAsSixEmptySlotsNoVariablesAndEverySettingOn) {
    // The explicit length compares exactly three bytes, the same three settings that are read back
    // through ConfigFlag below.
    EXPECT_EQ(ReadBytes(kResources / "Config.dat"), std::string("\1\1\1", 3));
    // Each slot's file must be four zero bytes. They are built by count because a plain literal of
    // zeros would end at the first one.
    for (int slot = 0; slot < CDataManager::kSlotCount; ++slot)
        EXPECT_EQ(ReadBytes(kResources / ("ValueData_" + std::to_string(slot) + ".dat")),
                  std::string(4, '\0'));

    // Installed as a first start does: copied into the writable directory, then read by the game.
    fs::path writable = fs::temp_directory_path() / ("lanternfly-first-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since copy_file fails if
    // its target exists.
    fs::remove_all(writable);
    fs::create_directories(writable);
    lf::FileUtils::getInstance()->reset();
    // The writable path is set before the data manager is first fetched, so its loads find the
    // copies.
    lf::FileUtils::getInstance()->setWritablePath(writable.string());
    // Slots 0 and 5 are the first and last of the six. The copies get a backslash in front of
    // their names; outside Windows that is an ordinary character, so the file is literally called
    // "\Config.dat".
    for (const char* name : {"SceneData.df", "Config.dat", "ValueData_0.dat", "ValueData_5.dat"})
        fs::copy_file(kResources / name, writable / (std::string("\\") + name));
    CDataManager* data = CDataManager::getInstance();
    // The slots are examined only after a successful load, because their contents would mean
    // nothing otherwise.
    ASSERT_TRUE(data->loadScene());
    for (const SceneData& slot : data->m_arrSceneData) {
        EXPECT_FALSE(slot.saved);
        EXPECT_EQ(slot.time, 0);
        EXPECT_EQ(slot.scene.name, "없음");
        EXPECT_EQ(slot.scene.spriteName, ".png");
    }
    EXPECT_TRUE(data->loadValriable(0).empty());
    EXPECT_TRUE(data->loadValriable(5).empty());
    EXPECT_EQ(data->loadConfiguration(), (ConfigFlag{1, 1, 1}.pack()));
    // The manager is a shared instance, so it is freed to keep this test's slots from reaching a
    // later one.
    CDataManager::freeInstance();
    lf::FileUtils::getInstance()->reset();
    fs::remove_all(writable);
}

}  // namespace
