// The story's catalogs checked against its script and its folder, and the whole story's check that
// lanternfly-lint and the player's F5 print.
#include "lint/CatalogLint.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/XmlScan.h"

namespace lf::lint {
namespace {

namespace fs = std::filesystem;

// The catalog's records as the game reads them: from the first child named `first`, every sibling
// after it whatever its name. Nothing when the text does not parse or its root has another name.
void ForEachRecord(const std::string& text, const char* rootName, const char* first,
                   const std::function<void(const TiXmlElement&)>& each) {
    // Parsing works on a private copy, because both the line-end change and the padding alter the
    // text. With every line end a single newline, Row() gives the line an editor shows.
    std::string normalised = NormaliseLineEnds(text);
    // The parser recurses once per nested element, so the depth has to be checked before Parse. A
    // text nested too deep is treated like one that does not parse: no record is visited and
    // nothing is reported.
    if (!lf::XmlDepthWithin(normalised)) return;
    lf::PadForXmlParser(normalised);
    TiXmlDocument document;
    document.Parse(normalised.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || root == nullptr || root->ValueStr() != rootName) return;
    // With the children Note, Scene, Note, Scene and `first` "Scene", the leading Note is skipped
    // and the other three are visited.
    for (const TiXmlElement* record = root->FirstChildElement(first); record != nullptr;
         record = record->NextSiblingElement())
        each(*record);
}

// A missing child, an empty one and one that does not start with text all give "", so callers
// cannot tell them apart.
std::string ChildText(const TiXmlElement& parent, const char* child) {
    const TiXmlElement* element = parent.FirstChildElement(child);
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? text : "";
}

// Reads leading digits as atoi does: "12a" gives 12, and a missing or wordy child gives 0. A
// record without an Index therefore counts as item 0.
int ChildInt(const TiXmlElement& parent, const char* child) {
    return std::atoi(ChildText(parent, child).c_str());
}

// One item record: its number and the items its first combination rules and first split make.
struct CatalogItem {
    int line = 0;
    int index = 0;
    std::string name;
    // Item numbers, combinations first and the split last. They may repeat or name items that have
    // no record.
    std::vector<int> makes;
};

std::vector<CatalogItem> CatalogItems(const std::string& text) {
    std::vector<CatalogItem> items;
    ForEachRecord(text, "ItemInfo", "Item", [&items](const TiXmlElement& item) {
        // The reference stays valid because nothing else is appended to `items` until this record
        // is done.
        CatalogItem& out = items.emplace_back();
        out.line = item.Row();
        out.index = ChildInt(item, "Index");
        out.name = ChildText(item, "Name");
        // As the game reads them: the MixItem elements that stand together, the first Division.
        for (const TiXmlElement* mix = item.FirstChildElement("MixItem");
             mix != nullptr && mix->ValueStr() == "MixItem"; mix = mix->NextSiblingElement()) {
            // The loop ends at the first sibling with another name: of MixItem, MixItem, Name,
            // MixItem only the first two count. A rule without ResultIndex still adds an entry, 0.
            const char* result = mix->Attribute("ResultIndex");
            out.makes.push_back(result != nullptr ? std::atoi(result) : 0);
        }
        // The presence test keeps a record without a Division from adding a 0 that ChildInt would
        // return for it.
        if (item.FirstChildElement("Division") != nullptr) out.makes.push_back(ChildInt(item, "Division"));
    });
    return items;
}

// Where a finding of a whole element or file points: its line, no column.
SourceRange OnLine(int line) {
    return {line, 0, line, 0};
}

// Gives a folder in a form that can be compared as text: links and ".." are resolved, so two
// spellings of one folder match. A bare file name has no parent path and stands for the current
// directory. If resolving fails, the folder is used as written.
std::string Folder(const std::string& file) {
    std::error_code error;
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) folder = ".";
    fs::path canonical = fs::weakly_canonical(folder, error);
    return (error ? folder : canonical).string();
}

}  // namespace

// Names keep file order and repeats, and a record without a Name gives "". UseResourceRoots takes
// them as starting points for the reachability check.
std::vector<std::string> SceneCatalogNames(const std::string& text) {
    std::vector<std::string> names;
    ForEachRecord(text, "SceneInfo", "Scene",
                  [&names](const TiXmlElement& scene) { names.push_back(ChildText(scene, "Name")); });
    return names;
}

// The order of `roots` decides which file wins. Taking the error code keeps a root that cannot be
// read from throwing; it counts as not holding the file.
std::string FindInRoots(const std::string& name, const std::vector<std::string>& roots) {
    std::error_code error;
    for (const std::string& root : roots) {
        const fs::path path = fs::path(root) / name;
        if (fs::is_regular_file(path, error)) return path.string();
    }
    return {};
}

std::vector<std::string> ForeignCatalogWarnings(const std::string& scriptFile,
                                                const std::vector<std::string>& roots) {
    static const struct {
        const char* file;
        const char* shows;
    } kCatalogs[] = {
        {kSceneCatalog,
         "the history screen lists its scenes and entering play sets their required variables"},
        {kItemCatalog, "the inventory names and draws its items"},
    };
    std::vector<std::string> warnings;
    // Without a script file there is no folder to compare; Folder would turn the empty name into
    // the current directory.
    if (scriptFile.empty()) return warnings;
    const std::string story = Folder(scriptFile);
    for (const auto& catalog : kCatalogs) {
        const std::string found = FindInRoots(catalog.file, roots);
        // A catalog that no root holds is not foreign, so it gives no warning.
        if (found.empty() || Folder(found) == story) continue;
        warnings.push_back(Quote(catalog.file) + " comes from " + Folder(found) +
                           ", not from the folder of " + fs::path(scriptFile).filename().string() + " (" +
                           story + "): " + catalog.shows + "; a story of its own puts its " + catalog.file +
                           " beside its script");
    }
    return warnings;
}

std::vector<Finding> LintSceneCatalog(const std::string& catalog, const LintResult& script) {
    const std::set<std::string> scripts(script.scripts.begin(), script.scripts.end());
    // These views, and the nearest name chosen from them, point into `script.scripts`, which has
    // to outlive them. The finding stores its own copy of the suggestion.
    const std::vector<std::string_view> names(script.scripts.begin(), script.scripts.end());
    std::vector<Finding> findings;
    ForEachRecord(catalog, "SceneInfo", "Scene", [&](const TiXmlElement& scene) {
        const std::string name = ChildText(scene, "Name");
        if (scripts.contains(name)) return;
        const std::string_view nearest = NearestWord(name, names);
        findings.push_back({scene.Row(), Severity::Warning,
                            "scene " + Quote(name) + " is no SCRIPT of the story" +
                                (nearest.empty() ? std::string() : " (nearest: " + Quote(nearest) + ")") +
                                ": play started there from the history screen runs nothing",
                            OnLine(scene.Row()), std::string(nearest)});
    });
    return findings;
}

std::vector<Finding> LintItemCatalog(const std::string& catalog, const LintResult& script) {
    const std::vector<CatalogItem> items = CatalogItems(catalog);
    // Given by the script, then made from given items until nothing more is made.
    std::set<int> given = script.items;
    // Repeats because a record may come before the one that makes it. Say the script gives 1, the
    // records stand as 3 (makes 4) and 1 (makes 3): the first pass adds 3, the second adds 4, the
    // third adds nothing and ends the loop. Each further pass needs a new number, so circular
    // rules end too.
    for (bool grew = true; grew;) {
        grew = false;
        for (const CatalogItem& item : items) {
            if (!given.contains(item.index)) continue;
            // The insert stands left of the "or" so that it runs even once `grew` is true;
            // swapped, later results would be skipped in that pass. Only the record that holds the
            // rule has to be given.
            for (int made : item.makes) grew = given.insert(made).second || grew;
        }
    }
    std::vector<Finding> findings;
    for (const CatalogItem& item : items) {
        if (given.contains(item.index)) continue;
        char number[8];
        // Pads to two digits as variable names are usually written: 5 shows as "05", 123 stays
        // "123".
        std::snprintf(number, sizeof number, "%02d", item.index);
        findings.push_back({item.line,
                            Severity::Warning,
                            "item " + std::to_string(item.index) + " (" + Quote(item.name) +
                                ") is never given by the story: no \"item_" + number +
                                "\", no \"gettingItem\" of it, and no combination or split makes it",
                            OnLine(item.line),
                            {}});
    }
    return findings;
}

StoryCheck CheckStory(const std::string& scriptFile, const std::string& text,
                      const std::vector<std::string>& roots) {
    StoryCheck check;
    const std::string sceneFile = FindInRoots(kSceneCatalog, roots);
    const std::string itemFile = FindInRoots(kItemCatalog, roots);
    // Empty both when no root has the catalog and when it cannot be read; its check below is then
    // left out.
    const std::optional<std::string> scenes = sceneFile.empty() ? std::nullopt : lf::ReadWholeFile(sceneFile);
    const std::optional<std::string> items = itemFile.empty() ? std::nullopt : lf::ReadWholeFile(itemFile);

    LintInput input;
    input.fileName = scriptFile;
    input.text = text;
    // Has to come before LintScript, which uses the starting points and the file lookup set here.
    UseResourceRoots(input, std::vector<fs::path>(roots.begin(), roots.end()));
    check.script = LintScript(input);

    // Every finding passes through here, so `lines` and `hasError` stay in step. Warnings alone
    // leave `hasError` false.
    auto add = [&check](const std::string& file, const Finding& finding) {
        check.lines.push_back(FormatFinding(file, finding));
        check.hasError = check.hasError || finding.severity == Severity::Error;
    };
    for (const std::string& warning : ForeignCatalogWarnings(scriptFile, roots))
        add(scriptFile, {1, Severity::Warning, warning, OnLine(1), {}});
    for (const Finding& finding : check.script.findings) add(scriptFile, finding);
    // A script that does not parse names no scripts: its catalogs are not measured against it.
    if (check.script.hasError() && check.script.scripts.empty()) return check;
    // Catalog findings carry the catalog's own path, since their line numbers count in that file
    // and not in the script.
    if (scenes)
        for (const Finding& finding : LintSceneCatalog(*scenes, check.script)) add(sceneFile, finding);
    if (items)
        for (const Finding& finding : LintItemCatalog(*items, check.script)) add(itemFile, finding);
    return check;
}

}  // namespace lf::lint
