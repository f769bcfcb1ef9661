// The script file loader: whatever shape a file has, the table (and each event's line) equals what
// TinyXML's reading of the whole document gives; files that do not load say where and why.
#include <tinyxml.h>

#include "engine/core/XmlScan.h"
#include "tests/script/ScriptHarness.h"
#include "tests/support/ScriptReference.h"
#include "tests/support/TableRow.h"

namespace {

using ScriptLoaderTest = ScriptHarness;

// Each shape goes through the layer's loader, and the same string through the reference reader, so
// expected tables are not written out by hand. Shapes that do not parse are included: there the
// table must still agree, and an error must be reported.
TEST_F(ScriptLoaderTest, TableAndLinesEqualTheWholeDocumentsForEveryShape) {
    // Two scripts that differ in quotes and layout: one spreads its events over lines so that
    // their line numbers differ, the other has an entity and an empty word.
    const std::string two =
        "<SCRIPT NAME=\"A\">\n  <EVT><TXT>대사</TXT><TXT>하나</TXT></EVT>\n  <EVT><TXT>딜레이</TXT>"
        "<TXT>1</TXT></EVT>\n</SCRIPT>\n<SCRIPT NAME='B'><EVT><TXT>a &amp; b</TXT><TXT/></EVT></SCRIPT>\n";
    // Several shapes are traps for a scanner that only looks for the next '>' or the next tag: a
    // '>' inside a comment or an attribute value, a SCRIPT nested in another element, and markup
    // inside CDATA.
    struct Case {
        const char* label;
        // A std::string and not a C string, because one case holds a NUL byte; its literal is
        // built with an explicit length for the same reason.
        std::string xml;
    } cases[] = {
        {"plain", "<ELM>\n" + two + "</ELM>\n"},
        {"declaration, byte-order mark, comments",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a > b -->\n<ELM>\n<!-- x -->\n" + two +
             "</ELM >\n<!-- after -->\n"},
        {"duplicate names and other elements",
         "<ELM><OTHER a='>'><SCRIPT NAME='A'/></OTHER>" + two +
             "<SCRIPT NAME=\"A\"><EVT><TXT>later</TXT></EVT></SCRIPT></ELM>"},
        {"no NAME, empty events, CDATA",
         "<ELM><SCRIPT><EVT/><EVT><TXT><![CDATA[<x>]]></TXT></EVT></SCRIPT></ELM>"},
        {"text inside ELM", "<ELM>words\n" + two + "</ELM>"},
        {"garbage after ELM", "<ELM>" + two + "</ELM> trailing <words"},
        {"an element before ELM and a second ELM", "<X/><ELM>" + two + "</ELM><ELM><SCRIPT NAME='C'/></ELM>"},
        {"ELM empty", "<ELM NAME='x'/>"},
        {"ELM attributes", "<ELM a=\"1\" b='2'>\n" + two + "</ELM>"},
        {"unclosed SCRIPT", " <ELM>\n<SCRIPT NAME='A'><EVT><TXT>x</TXT></EVT>\n</ELM>"},
        {"mismatched end tag", "<ELM>" + two + "</ELX>"},
        {"bad attribute on ELM", "<ELM a=1\"'>" + two + "</ELM>"},
        {"no ELM", "<MLE>" + two + "</MLE>"},
        {"empty file", ""},
        {"a character cut short before markup",
         "<ELM>" + two + "<SCRIPT NAME='C'><EVT><TXT>a\xeb</TXT></EVT></SCRIPT></ELM>"},
        {"a character cut short at the end", "<ELM>" + two + "</ELM><X a='\xf0"},
        {"NUL inside", std::string("<ELM>") + two + std::string("\0<broken", 8) + "</ELM>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LoadXml(c.xml);
        const ScriptReference expected = ReadScriptsWhole(c.xml);
        // All cases load into the same global tables, so this also fails if scripts of the
        // previous case stay behind.
        EXPECT_EQ(g_mapScript, expected.table);
        EXPECT_EQ(g_mapScriptEventLines, expected.lines);
        EXPECT_EQ(LastScriptLoadError().has_value(), !expected.parses);
    }
}

TEST_F(ScriptLoaderTest, AFileThatDoesNotLoadLogsWhereAndWhy) {
    const std::string deep = "<ELM>\n" + std::string(20000, ' ') + [] {
        std::string nest;
        for (int i = 0; i < 100000; ++i) nest += "<a>";
        return nest;
    }();
    auto event = [](const std::string& text) {
        return "<ELM>\n<SCRIPT NAME='A'>\n<EVT><TXT>" + text + "</TXT></EVT>\n</SCRIPT></ELM>";
    };
    // A folder with a script's name gives a path that exists but cannot be read as a file.
    std::filesystem::create_directories(WrittenDir() / "folder.xml");
    struct Case {
        const char* label;
        std::optional<std::string> xml;  // none: the file of the log line is loaded as it is
        std::string log;
        // Lines and columns count from 1; 0 stands for a failure that has no place in the text.
        int line;
        int column;
    } cases[] = {
        {"end tag missing", " <ELM>\n<SCRIPT NAME='A'>\n<EVT></SCRIPT></ELM>",
         "Xml Load Error : ko.xml (line 3, column 6: Error reading end tag.)", 3, 6},
        {"nested too deep", deep, "Xml Load Error : ko.xml (line 2, column 22998: Elements nested too deep.)",
         2, 20000 + 3 * lf::kXmlDepthLimit - 2},
        // TinyXML reports these at line 0, or somewhere after them.
        {"a NUL byte", event(std::string("a\0b", 3)),
         "Xml Load Error : ko.xml (line 3, column 12: a NUL byte)", 3, 12},
        {"a NUL byte in a comment", std::string("<ELM>\n<!-- a\0 -->\n<SCRIPT NAME='A'/></ELM>", 42),
         "Xml Load Error : ko.xml (line 2, column 7: a NUL byte)", 2, 7},
        {"a reference to no number", event("a&#xZZ;b"),
         "Xml Load Error : ko.xml (line 3, column 12: the character reference \"&#xZZ;\" is not a character)",
         3, 12},
        {"a reference without its ';'", event("&#65 b"),
         "Xml Load Error : ko.xml (line 3, column 11: the character reference \"&#65 b\" is not a character)",
         3, 11},
        {"not there", std::nullopt, "Xml Load Error : missing.xml", 0, 0},
        {"a folder", std::nullopt, "Xml Load Error : folder.xml (not a regular file)", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        lf::LogCapture log;
        if (c.xml) {
            LoadXml(*c.xml);
        } else {
            // The name runs from after the first ": " to the next space. For "missing.xml" there
            // is no such space; find_first_of gives npos and substr then takes the rest of the
            // line.
            const std::size_t name = c.log.find(": ") + 2;
            layer_->LoadScriptFile(c.log.substr(name, c.log.find_first_of(" ", name) - name));
        }
        EXPECT_TRUE(g_mapScript.empty());
        ASSERT_TRUE(LastScriptLoadError().has_value());
        EXPECT_EQ(LastScriptLoadError()->line, c.line);
        EXPECT_EQ(LastScriptLoadError()->column, c.column);
        // Exactly one line per failure, with the capture made anew for each case.
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.log});
        EXPECT_EQ(log.linesAtLeast(lf::LogLevel::Error), log.lines())
            << "a story that does not load loses play";
    }
    // A good load has to clear the error that the last failing case left.
    LoadXml("<ELM><SCRIPT NAME='A'/></ELM>");
    EXPECT_FALSE(LastScriptLoadError().has_value());
}

// An author's editor may rewrite the file at the same size within the same second: only the bytes tell.
TEST_F(ScriptLoaderTest, OnlyTheSameBytesKeepTheTableWhateverTheSizeAndTimeSay) {
    // The leading space and the final newline lie outside the markup, so the first and last byte
    // can change without changing what the scripts say.
    const std::string base =
        " <ELM>\n<SCRIPT NAME='A'><EVT><TXT>대사</TXT><TXT>abcd</TXT></EVT></SCRIPT>\n</ELM>\n";
    // Replaces the first occurrence in a copy of the base text. The searched text must be in it,
    // since replace() throws when given npos.
    auto with = [&](std::string_view from, std::string_view to) {
        std::string xml = base;
        return xml.replace(xml.find(from), from.size(), to);
    };
    struct Case {
        const char* label;
        std::string xml;
        // CR LF in place of LF counts as the same content although the file is a byte longer.
        // Every other change must load anew, even where the resulting scripts are equal.
        bool kept;
    } cases[] = {
        {"the same bytes", base, true},
        {"other line ends only", with("\n<SCRIPT", "\r\n<SCRIPT"), true},
        {"one letter of a word", with("abcd", "abce"), false},
        {"two letters swapped", with("abcd", "abdc"), false},
        {"the first byte", with(" <ELM>", "\t<ELM>"), false},
        {"the last byte", base.substr(0, base.size() - 1) + " ", false},
    };
    const std::filesystem::path file = WrittenDir() / "ko.xml";
    lf::LogCapture log;  // the missing file's line
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        // Otherwise loading the base text after a case that kept the table could keep it once
        // more, with the old mark still inside.
        layer_->LoadScriptFile("missing.xml");  // forgets the last load
        LoadXml(base);
        const auto written = std::filesystem::last_write_time(file);
        g_mapScript["A"].push_back({"kept"});  // a mark that only a kept table still has
        // Written directly and not through LoadXml(), which would load the file before its time is
        // put back.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.xml;
        // The temporary stream is closed at the end of the statement above, so no later write can
        // disturb the restored time.
        std::filesystem::last_write_time(file, written);
        layer_->LoadScriptFile("ko.xml");
        // A copy, so that the mark can be added when the table should have been kept.
        Script want = ReadScriptsWhole(c.xml).table.at("A");
        if (c.kept) want.push_back({"kept"});
        EXPECT_EQ(g_mapScript["A"], want);
    }
}

}  // namespace
