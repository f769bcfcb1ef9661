// Checks of a story as a whole: its script, and the two catalogs the game reads beside it ("SceneInfo.xml",
// "ItemInfo.xml"). A catalog found in another resource root than the script's belongs to another story
// (the bundled sample's, when the story has none of its own): the history screen then lists scenes the
// story does not have and entering play sets their required variables. So the catalogs' folder is
// compared with the script's, and what they name is looked up in the script.
#pragma once

#include <string>
#include <vector>

#include "lint/ScriptLint.h"

namespace lf::lint {

inline constexpr const char* kSceneCatalog = "SceneInfo.xml";
inline constexpr const char* kItemCatalog = "ItemInfo.xml";

// The scene names of a scene catalog: the Name of its first "Scene" element and of every sibling after
// it. Empty when the text does not parse or its root is not "SceneInfo".
std::vector<std::string> SceneCatalogNames(const std::string& text);

// The first of `roots` that holds a regular file `name`, joined with it; empty when none does.
std::string FindInRoots(const std::string& name, const std::vector<std::string>& roots);

// A warning for each catalog that `roots` give from another folder than that of `scriptFile`.
std::vector<std::string> ForeignCatalogWarnings(const std::string& scriptFile,
                                                const std::vector<std::string>& roots);

// Each scene of a scene catalog whose Name no SCRIPT of the script has, at the catalog's line: play
// started there from the history screen runs nothing.
std::vector<Finding> LintSceneCatalog(const std::string& catalog, const LintResult& script);

// Each item of an item catalog that the script never gives (no "item_NN" variable, no "gettingItem" or
// "selectedItem" number) and no combination or split of the catalog makes from items it gives, at the
// catalog's line.
std::vector<Finding> LintItemCatalog(const std::string& catalog, const LintResult& script);

// A story checked as lanternfly-lint checks it: the script with `roots` as UseResourceRoots makes them
// its resources and starting points, then the catalogs. `lines` are the findings as FILE:LINE lines: the
// catalogs' folder (at line 1 of the script), the script's, each catalog's.
struct StoryCheck {
    LintResult script;
    std::vector<std::string> lines;
    bool hasError = false;
};
StoryCheck CheckStory(const std::string& scriptFile, const std::string& text,
                      const std::vector<std::string>& roots);

}  // namespace lf::lint
