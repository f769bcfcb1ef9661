// The language server's answer to a change: the time from a whole-text change message to its
// diagnostics, on the bundled sample story (target: under 50 ms) and on a generated 10 MB story (under
// 1 s), with the resource roots of the bundled content so every file check runs; a story on one line
// full of findings and scripts; a completion on the 10 MB story.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "tools/lsp/LanguageServer.h"

namespace {

using nlohmann::json;

const std::string kUri = "file://" LANTERNFLY_RESOURCE_DIR "/ko.xml";

// About `bytes` of story in scripts of 24 events, each kind of word the linter checks: pictures and
// sounds of the bundled content, numbers, flags, variables, and conditions calling the next scripts.
std::string GenerateStory(std::size_t bytes) {
    static const char* const kWords[] = {"비가", "그친",   "밤,",    "나는", "문을",
                                         "닫은", "병원의", "로비에", "서",   "있었다."};
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ELM>\n";
    for (int script = 0; xml.size() < bytes; ++script) {
        const std::string name = script == 0 ? "Game_First" : "장면_" + std::to_string(script);
        const std::string next = "장면_" + std::to_string(script + 1),
                          after = "장면_" + std::to_string(script + 2);
        xml += "  <SCRIPT NAME=\"" + name + "\">\n";
        xml += "    <EVT><TXT>북마크</TXT><TXT>" + name + "</TXT></EVT>\n";
        xml +=
            "    <EVT><TXT>CG</TXT><TXT>bg</TXT><TXT>bg_lobby.jpg</TXT><TXT>0</TXT><TXT>0</TXT><TXT>0</TXT>"
            "<TXT>0</TXT><TXT>0</TXT><TXT>n</TXT></EVT>\n";
        xml += "    <EVT><TXT>페이드인</TXT><TXT>bg</TXT><TXT>1.5</TXT></EVT>\n";
        xml += "    <EVT><TXT>효과음</TXT><TXT>fx_footsteps.wav</TXT><TXT>n</TXT></EVT>\n";
        for (int line = 0; line < 16; ++line) {
            xml += "    <EVT><TXT>대사</TXT>";
            for (int w = 0; w < 12; ++w)
                xml += "<TXT>" + std::string(kWords[(script + line + w) % 10]) + "</TXT>";
            xml += "</EVT>\n    <EVT><TXT>대기</TXT></EVT>\n";
        }
        xml += "    <EVT><TXT>변수</TXT><TXT>용기</TXT><TXT>" + std::to_string(script % 3) + "</TXT></EVT>\n";
        xml += "    <EVT><TXT>조건문</TXT><TXT>용기</TXT><TXT>같다</TXT><TXT>1</TXT><TXT>" + next +
               "</TXT><TXT>" + after + "</TXT></EVT>\n  </SCRIPT>\n";
    }
    // The last two scripts named go nowhere further.
    return xml + "  <SCRIPT NAME=\"end\"/>\n</ELM>\n";
}

// A server with `text` open, answering into `sent`.
struct Session {
    std::vector<json> sent;
    lf::lsp::LanguageServer server;
    int version = 1;

    explicit Session(const std::string& text)
        : server(Options(), [this](const json& message) { sent.push_back(message); }) {
        server.Receive(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
        server.Receive(json({{"jsonrpc", "2.0"},
                             {"method", "textDocument/didOpen"},
                             {"params",
                              {{"textDocument",
                                {{"uri", kUri}, {"languageId", "xml"}, {"version", 1}, {"text", text}}}}}})
                           .dump());
        server.AnalysePending();
    }

    static lf::lsp::ServerOptions Options() {
        lf::lsp::ServerOptions options;
        options.resourceRoots = {LANTERNFLY_RESOURCE_DIR, LANTERNFLY_SOURCE_RESOURCE_DIR};
        return options;
    }

    // The change as an editor sends it, a message of the whole text, handled up to its diagnostics.
    std::size_t Change(const std::string& message) {
        sent.clear();
        server.Receive(message);
        server.AnalysePending();
        return sent.empty() ? 0 : sent.back()["params"]["diagnostics"].size();
    }

    std::string ChangeMessage(const std::string& text) {
        return json({{"jsonrpc", "2.0"},
                     {"method", "textDocument/didChange"},
                     {"params",
                      {{"textDocument", {{"uri", kUri}, {"version", ++version}}},
                       {"contentChanges", json::array({{{"text", text}}})}}}})
            .dump();
    }
};

void ChangeToDiagnostics(benchmark::State& state, const std::string& text) {
    Session session(text);
    // A typo that comes and goes, as an author types: every other change has one more finding.
    std::string typo = text;
    typo.replace(typo.find("<TXT>대기</TXT>"), std::string("<TXT>대기</TXT>").size(), "<TXT>대샤</TXT>");
    const std::string messages[] = {session.ChangeMessage(typo), session.ChangeMessage(text)};
    std::size_t diagnostics = 0, i = 0;
    for (auto _ : state) diagnostics = session.Change(messages[i++ % 2]);
    state.counters["story_MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["diagnostics"] = static_cast<double>(diagnostics);
}

void BM_ChangeToDiagnosticsBundledStory(benchmark::State& state) {
    const std::optional<std::string> text = lf::ReadWholeFile(LANTERNFLY_SOURCE_RESOURCE_DIR "/ko.xml");
    if (!text) {
        state.SkipWithError("no bundled ko.xml");
        return;
    }
    ChangeToDiagnostics(state, *text);
}
BENCHMARK(BM_ChangeToDiagnosticsBundledStory)->Unit(benchmark::kMillisecond);

void BM_ChangeToDiagnostics10MBStory(benchmark::State& state) {
    ChangeToDiagnostics(state, GenerateStory(10u << 20));
}
BENCHMARK(BM_ChangeToDiagnostics10MBStory)->Unit(benchmark::kMillisecond)->Iterations(6);

// A story on one line, of many scripts where every other event has a finding: places on a long line
// must not be found by walking the line from its start each time.
std::string OneLineStory(std::size_t bytes) {
    std::string text = "<ELM>";
    for (int script = 0; text.size() < bytes; ++script) {
        text += "<SCRIPT NAME=\"" + (script == 0 ? std::string("Game_First") : "S" + std::to_string(script)) +
                "\"><EVT><TXT>대샤</TXT><TXT>말</TXT></EVT><EVT><TXT>대기</TXT></EVT><EVT><TXT>스크립트</"
                "TXT><TXT>S" +
                std::to_string(script + 1) + "</TXT></EVT></SCRIPT>";
    }
    return text + "</ELM>";
}

void BM_ChangeToDiagnosticsOneLine2MBStory(benchmark::State& state) {
    ChangeToDiagnostics(state, OneLineStory(2u << 20));
}
BENCHMARK(BM_ChangeToDiagnosticsOneLine2MBStory)->Unit(benchmark::kMillisecond)->Iterations(4);

// Answers `method` at `params` for every iteration; counts the result's entries as `counter`.
void AnswerRequest(benchmark::State& state, Session& session, const std::string& method, json params,
                   const char* counter) {
    const std::string request =
        json({{"jsonrpc", "2.0"}, {"id", 2}, {"method", method}, {"params", std::move(params)}}).dump();
    std::size_t entries = 0;
    for (auto _ : state) {
        session.sent.clear();
        session.server.Receive(request);
        entries = session.sent.back()["result"].size();
    }
    state.counters[counter] = static_cast<double>(entries);
}

void BM_DocumentSymbolsOneLine2MBStory(benchmark::State& state) {
    Session session(OneLineStory(2u << 20));
    AnswerRequest(state, session, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}},
                  "symbols");
}
BENCHMARK(BM_DocumentSymbolsOneLine2MBStory)->Unit(benchmark::kMillisecond);

void BM_Completion10MBStory(benchmark::State& state) {
    const std::string text = GenerateStory(10u << 20);
    Session session(text);
    // At the end of the last script's condition: the script names of the whole story are offered.
    const lf::lsp::Position at = lf::lsp::LineIndex(text).PositionOf(text.rfind("<TXT>장면_") + 5);
    AnswerRequest(
        state, session, "textDocument/completion",
        {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", at.line}, {"character", at.character}}}},
        "items");
}
BENCHMARK(BM_Completion10MBStory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
