// The include layers: every #include "..." of the project's C++ files follows the table of
// include-layers.txt, so the folders depend one way, as the libraries do; the table itself has no
// cycle, and CONTRIBUTING.md quotes its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TableRow.h"

namespace {

namespace fs = std::filesystem;

// Parses a table of layers into rows, gathers source files as pairs of path and text, and turns
// each include the rows do not allow into a message. ParseLayers comes first, because
// CheckIncludes maps both ends of an include to rows with rowOf and then asks reaches whether one
// leads to the other. Both work on plain strings, so the same functions serve the project's tree
// and the small invented tables and trees of the later tests. Problems are collected as text
// instead of stopping the run, so one failure can show many of them.
const fs::path kRoot = LANTERNFLY_SOURCE_DIR;
constexpr const char* kTableFile = "include-layers.txt";

// A file that cannot be opened gives an empty string, not an error, so callers have to notice
// missing content themselves. Binary mode keeps the bytes as they are on disk.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Line i of the text is element i, blank lines included, so callers report i + 1 as the line
// number. A last line without a newline still counts.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The table: a row per folder or carved-out file, with the rows it reaches downward.
struct Layers {
    struct Row {
        std::string path;
        // Only the rows named directly; reaches follows them further down.
        std::vector<std::string> below;  // row paths, or "*" for every row
        // Counted from 1, for messages.
        int line = 0;
    };
    std::vector<Row> rows;
    std::vector<std::string> quotedLines;  // the row lines as written, for CONTRIBUTING.md
    // Filled by ParseLayers; empty means that the table has no duplicate, unknown or cyclic rows.
    std::vector<std::string> problems;

    // Matches the whole path, and the first of two equal rows wins. The pointer goes into rows, so
    // it holds only until rows is changed.
    const Row* find(std::string_view path) const {
        for (const Row& row : rows)
            if (row.path == path) return &row;
        return nullptr;
    }

    // The row that holds `file`: the longest row path equal to it or a folder above it.
    const Row* rowOf(std::string_view file) const {
        const Row* best = nullptr;
        for (const Row& row : rows) {
            // The '/' test keeps a folder from claiming a neighbour whose name merely begins the
            // same way: "mid" holds "mid/M.h" but not "middle/M.h".
            const bool holds =
                file == row.path ||
                (file.size() > row.path.size() && file.starts_with(row.path) && file[row.path.size()] == '/');
            // With rows "mid" and "mid/Carved.h", both hold the file mid/Carved.h; the longer path
            // wins, so the carved-out row decides what that file may include.
            if (holds && (best == nullptr || row.path.size() > best->path.size())) best = &row;
        }
        return best;
    }

    // True when files of `from` may include files of `to`: the same row, a row carved out of it, or a
    // row it reaches through the rows below it.
    bool reaches(const Row& from, const Row& to) const {
        // A row is expanded once, however many ways lead to it, which also ends the search when
        // the table has a cycle.
        std::set<std::string> seen;
        std::vector<const Row*> open{&from};
        while (!open.empty()) {
            const Row* row = open.back();
            open.pop_back();
            if (!seen.insert(row->path).second) continue;
            // Rows are compared by address, so from and to must both come from this object's rows.
            // The prefix test lets a reached folder include what is carved out of it, but not the
            // reverse: "mid" reaches "mid/Carved.h", while "mid/Carved.h" does not start with
            // "mid/" as a row path and so does not reach "mid".
            if (row == &to || (to.path.starts_with(row->path) && to.path[row->path.size()] == '/'))
                return true;
            for (const std::string& below : row->below) {
                if (below == "*") return true;
                // For top to low in the chain top, mid, low: top pushes mid, mid pushes low, and
                // low is the target.
                if (const Row* next = find(below)) open.push_back(next);
            }
        }
        return false;
    }
};

Layers ParseLayers(std::string_view text, const std::string& name) {
    Layers layers;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        Layers::Row row;
        // Blank lines yield no first word and are skipped. A '#' starts a comment only as the
        // first word; later in a row it would be read as the name of a row below.
        if (!(words >> row.path) || row.path.starts_with('#')) continue;
        row.line = static_cast<int>(i + 1);
        for (std::string below; words >> below;) row.below.push_back(below);
        // Looked up before the row is added, or each row would find itself.
        if (layers.find(row.path) != nullptr)
            layers.problems.push_back(name + ":" + std::to_string(row.line) + ": " + row.path +
                                      " has a row already");
        layers.rows.push_back(row);
        // Kept with its original spacing, because the quote is compared character by character.
        layers.quotedLines.push_back(lines[i]);
    }
    // Needs a second pass, since a row may list one that stands further down the table.
    for (const Layers::Row& row : layers.rows) {
        for (const std::string& below : row.below)
            if (below != "*" && layers.find(below) == nullptr)
                layers.problems.push_back(name + ":" + std::to_string(row.line) + ": " + row.path +
                                          " lists " + below + ", which has no row");
    }
    // A cycle would let its rows include each other: look for one by walking down from every row.
    std::function<bool(const Layers::Row&, std::vector<std::string>&)> walk =
        [&](const Layers::Row& row, std::vector<std::string>& path) {
            // Here path is the chain from the starting row down to the caller of this step.
            // Meeting a row already on it closes a cycle, and that row is added again so that the
            // chain shows both ends. Stopping here also bounds the recursion.
            if (std::find(path.begin(), path.end(), row.path) != path.end()) {
                path.push_back(row.path);
                return true;
            }
            path.push_back(row.path);
            // Neither "*" nor an unknown name has a row, so find gives null and the walk passes
            // over both.
            for (const std::string& below : row.below)
                if (const Layers::Row* next = layers.find(below); next != nullptr && walk(*next, path))
                    return true;
            // Only a dead end removes its row; on success the chain is left whole for the message.
            path.pop_back();
            return false;
        };
    for (const Layers::Row& row : layers.rows) {
        std::vector<std::string> path;
        if (!walk(row, path)) continue;
        std::string cycle;
        // The walk may have entered the cycle from outside, so the lead-in is cut. With x listing
        // a, a listing b and b listing a, path is x, a, b, a and the message shows a -> b -> a.
        for (auto it = std::find(path.begin(), path.end(), path.back()); it != path.end(); ++it)
            cycle += (cycle.empty() ? "" : " -> ") + *it;
        layers.problems.push_back(name + ": the rows form a cycle: " + cycle);
        // Every row on or above the cycle would find it again, so the first report is enough.
        break;
    }
    return layers;
}

struct SourceFile {
    std::string path;  // from the repository root, with '/'
    std::string text;
};

// The name of a quoted include on `line`, if it has one.
std::optional<std::string> QuotedInclude(std::string_view line) {
    // Trims the local view in place, so each step below looks at what is left. Blanks are allowed
    // before '#', after it and before the quote, as in `  #  include "top/T.h"`.
    auto skipSpace = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipSpace();
    if (!line.starts_with('#')) return std::nullopt;
    line.remove_prefix(1);
    skipSpace();
    if (!line.starts_with("include")) return std::nullopt;
    // The length of "include".
    line.remove_prefix(7);
    skipSpace();
    // An include in angle brackets stops here and is not checked.
    if (!line.starts_with('"')) return std::nullopt;
    line.remove_prefix(1);
    const std::size_t end = line.find('"');
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(0, end));
}

// Every breach of `layers` by `files`, as FILE:LINE: messages. An include is looked up as the compiler
// does: beside the including file, then from the repository root; one that names no file of `files`
// (a generated or outside header) is left to the compiler.
std::vector<std::string> CheckIncludes(const Layers& layers, const std::vector<SourceFile>& files) {
    std::set<std::string> paths;
    // All paths are gathered before any file is checked, since a file may include one that comes
    // later in the list.
    for (const SourceFile& file : files) paths.insert(file.path);
    std::vector<std::string> problems;
    for (const SourceFile& file : files) {
        const Layers::Row* from = layers.rowOf(file.path);
        const std::string folder = fs::path(file.path).parent_path().generic_string();
        if (from == nullptr) {
            problems.push_back(file.path + ": the folder " + folder + " has no row in " + kTableFile +
                               "; add one with the rows it may include");
            // Without a row there is nothing to compare the includes with, and from would be null
            // below.
            continue;
        }
        const std::vector<std::string> lines = Lines(file.text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::optional<std::string> name = QuotedInclude(lines[i]);
            if (!name) continue;
            // Normalizing resolves the dots, so "../top/T.h" in folder low becomes "top/T.h", the
            // form the paths have.
            std::string target = (fs::path(folder) / *name).lexically_normal().generic_string();
            if (paths.count(target) == 0) target = fs::path(*name).lexically_normal().generic_string();
            if (paths.count(target) == 0) continue;
            const Layers::Row* to = layers.rowOf(target);
            // A target without a row is already reported once under its own path, so it is not
            // repeated for each file that includes it.
            if (to == nullptr || layers.reaches(*from, *to)) continue;
            std::string allowed;
            for (const std::string& below : from->below) allowed += " " + below;
            problems.push_back(file.path + ":" + std::to_string(i + 1) + ": includes \"" + *name +
                               "\" (row " + to->path + "), which " + from->path + " may not include; " +
                               kTableFile + " gives it" + (allowed.empty() ? " nothing below it" : allowed) +
                               " and what they reach");
        }
    }
    return problems;
}

// The project's C++ files: the source tree without hidden folders, build trees (a CMakeCache.txt) and
// package folders.
std::vector<SourceFile> ProjectSources() {
    static const std::set<std::string> kExtensions = {".c", ".cc", ".cpp", ".cxx",
                                                      ".h", ".hh", ".hpp", ".hxx"};
    std::vector<SourceFile> files;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory()) {
            // Keeps the iterator out of this folder when it next advances. Only entries below
            // kRoot are tested, so a CMakeCache.txt in the root itself does not stop the scan.
            if (name.starts_with('.') || name == "node_modules" || fs::exists(path / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        // The path is made relative to the root with '/' on every platform, because the table's
        // rows are matched against it as text.
        if (it->is_regular_file() && kExtensions.count(path.extension().string()) != 0)
            files.push_back({path.lexically_relative(kRoot).generic_string(), FileText(path)});
    }
    // Directory order is unspecified; sorting keeps the messages in the same order from run to
    // run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST(IncludeLayers, EveryIncludeOfTheProjectFollowsTheTable) {
    const Layers layers = ParseLayers(FileText(kRoot / kTableFile), kTableFile);
    ASSERT_FALSE(layers.rows.empty()) << "no rows in " << (kRoot / kTableFile);
    EXPECT_TRUE(layers.problems.empty()) << Joined(layers.problems);
    const std::vector<SourceFile> files = ProjectSources();
    // With few or no files found, the include check would pass without having checked anything.
    ASSERT_GT(files.size(), 100u) << "the source tree was not found at " << kRoot;
    const std::vector<std::string> problems = CheckIncludes(layers, files);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(IncludeLayers, ContributingQuotesTheRowsOfTheTable) {
    const Layers layers = ParseLayers(FileText(kRoot / kTableFile), kTableFile);
    std::string quote;
    // The lines are joined into one text, so the document must hold the rows together, in table
    // order, each indented by four spaces. Comments and blank lines of the table are not part of
    // it.
    for (const std::string& line : layers.quotedLines) quote += "    " + line + "\n";
    EXPECT_TRUE(FileText(kRoot / "CONTRIBUTING.md").find(quote) != std::string::npos)
        << "CONTRIBUTING.md (\"Includes and layers\") must quote the rows of " << kTableFile
        << " as an indented block:\n"
        << quote;
}

// The checker on a small tree: a chain low <- mid <- top, a file carved out of mid, a row for all.
TEST(IncludeLayers, TheCheckFindsEveryBreachAndOnlyThose) {
    const Layers layers = ParseLayers(
        "# a comment\n"
        "low\n"
        "mid          low\n"
        "mid/Carved.h\n"
        "top          mid\n"
        "all          *\n",
        "table");
    ASSERT_TRUE(layers.problems.empty()) << Joined(layers.problems);
    // The headers are empty because they serve only as include targets; what counts is that their
    // paths exist.
    const SourceFile kHeaders[] = {{"low/L.h", ""}, {"mid/M.h", ""}, {"mid/Carved.h", ""}, {"top/T.h", ""}};
    struct Case {
        const char* what;
        SourceFile file;
        const char* problem;  // a part of the one problem found; null for none
    };
    const Case cases[] = {
        {"down through the row between", {"top/A.cpp", "#include \"low/L.h\"\n"}, nullptr},
        {"up",
         {"low/A.cpp", "\n  #  include \"top/T.h\"  // why\n"},
         "low/A.cpp:2: includes \"top/T.h\" (row top)"},
        {"sideways past the table", {"mid/A.cpp", "#include \"top/T.h\"\n"}, "which mid may not include"},
        {"a file carved out of the own folder", {"mid/A.cpp", "#include \"mid/Carved.h\"\n"}, nullptr},
        {"from a carved-out file back into its folder",
         {"mid/Carved.h", "#include \"mid/M.h\"\n"},
         "gives it nothing below it"},
        {"by bare name, beside the file", {"low/A.cpp", "#include \"L.h\"\n"}, nullptr},
        {"a relative path into another row", {"low/A.cpp", "#include \"../top/T.h\"\n"}, "(row top)"},
        {"a nested folder is its parent's row", {"top/sub/S.cpp", "#include \"low/L.h\"\n"}, nullptr},
        {"a star row", {"all/x/A.cpp", "#include \"top/T.h\"\n"}, nullptr},
        {"a header the tree does not hold", {"low/A.cpp", "#include \"generated/Version.h\"\n"}, nullptr},
        {"a system header", {"low/A.cpp", "#include <top/T.h>\n"}, nullptr},
        {"a folder without a row",
         {"tools/new/Main.cpp", "#include \"low/L.h\"\n"},
         "tools/new/Main.cpp: the folder tools/new has no row in include-layers.txt"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        std::vector<SourceFile> files(std::begin(kHeaders), std::end(kHeaders));
        // The case for mid/Carved.h adds a second entry with a path already present. The path set
        // holds it once, and only the added entry has an include to report.
        files.push_back(c.file);
        const std::vector<std::string> problems = CheckIncludes(layers, files);
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << Joined(problems);
        } else {
            // Exactly one, so a breach reported twice fails as well as one that is missed.
            ASSERT_EQ(problems.size(), 1u) << Joined(problems);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
}

TEST(IncludeLayers, ATableWithACycleAnUnknownRowOrARowTwiceIsRefused) {
    struct Case {
        const char* what;
        const char* table;
        const char* problem;
    };
    const Case cases[] = {
        {"a cycle", "a  c\nb  a\nc  b\n", "table: the rows form a cycle: a -> c -> b -> a"},
        {"a row that lists itself", "a  a\n", "cycle: a -> a"},
        {"an unknown row", "a\nb  a  z\n", "table:2: b lists z, which has no row"},
        {"a row twice", "a\nb  a\na\n", "table:3: a has a row already"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        const Layers layers = ParseLayers(c.table, "table");
        // The three-row cycle can be entered from a, b or c, yet must be reported once, from the
        // first row.
        ASSERT_EQ(layers.problems.size(), 1u) << Joined(layers.problems);
        EXPECT_NE(layers.problems[0].find(c.problem), std::string::npos) << layers.problems[0];
    }
}

}  // namespace
