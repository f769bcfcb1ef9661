// The language server, driven in-process as an editor drives it: framing, JSON-RPC answers and errors,
// the lifecycle, and each feature on a small story (tests/tools/fixtures/lsp). The real editor's session
// is tests/tools/lsp_nvim_test.lua.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TableRow.h"
#include "tools/lsp/LanguageServer.h"
#include "tools/lsp/MessageReader.h"

namespace {

namespace fs = std::filesystem;
using lf::lsp::MessageReader;
using nlohmann::json;

// As with the linter's tests, the folder comes from a macro that the build defines.
const fs::path kFixtures = LSP_FIXTURES;
// Must stay below kFixtures: variables of one source file are initialized from top to bottom, and
// this one is computed from the other. The tests send it as the document's URI and look for the
// same string in the answers.
const std::string kUri = lf::lsp::UriOfPath(kFixtures / "story.xml");

// Reads bytes without changing line ends, since positions are computed from this text and the same
// text is sent to the server.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The protocol position of the `nth` occurrence of `piece` in `text`, counted independently of the
// server: lines end at LF, CR LF or CR; characters are UTF-16 units.
json PositionOf(const std::string& text, const std::string& piece, int nth = 0, std::size_t into = 0) {
    // `nth` counts from 0, and the piece must occur that often. `into` is a number of bytes, but
    // the result counts characters: 1 or 3 bytes into a Korean word both give the place behind its
    // first letter, because only the lead byte of a letter is counted.
    std::size_t at = text.find(piece);
    for (int i = 0; i < nth; ++i) at = text.find(piece, at + 1);
    at += into;
    int line = 0, character = 0;
    for (std::size_t i = 0; i < at; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The CR of a CR LF is passed over so that the pair ends one line, at its LF.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            ++line;
            character = 0;
        } else if ((c & 0xc0) != 0x80) {
            // Continuation bytes are left out, and a lead byte from 0xF0 up starts a four-byte
            // character, which takes two UTF-16 units. A Korean letter of three bytes counts as
            // one.
            character += c >= 0xf0 ? 2 : 1;
        }
    }
    return {{"line", line}, {"character", character}};
}

json RangeOf(const std::string& text, const std::string& piece, int nth = 0) {
    // The end is the position just behind the piece, as the protocol's ranges exclude their end.
    return {{"start", PositionOf(text, piece, nth)}, {"end", PositionOf(text, piece, nth, piece.size())}};
}

// A client in the test: sends messages to the server and keeps everything it sends back.
class Session {
public:
    // The server hands each outgoing message to this callback, which stores it in the session. The
    // callback keeps a pointer to the session, so a Session must not be copied or moved once it is
    // built.
    explicit Session(lf::lsp::ServerOptions options = {})
        : server_(std::move(options), [this](const json& message) { received_.push_back(message); }) {}

    // Serializing needs valid UTF-8 in every string; tests that send broken bytes go through
    // SendBytes instead.
    void Send(const json& message) { SendBytes(message.dump()); }

    // A message as bytes, which need not be JSON at all.
    void SendBytes(std::string_view body) {
        // Receiving a change and linting it are two steps in the server. Doing both here means
        // that the diagnostics for a message are already stored when the call returns, so tests
        // need not wait.
        server_.Receive(body);
        server_.AnalysePending();
    }

    // Ids rise by one with each request, so an answer can be found by its id even when diagnostics
    // were sent in between. A notification has no id and is compared as null, which matches no
    // number.
    json Request(const std::string& method, json params = json::object()) {
        const int id = ++lastId_;
        Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
        for (const json& message : received_) {
            if (message.value("id", json()) == id) return message;
        }
        // This marks the test as failed but does not stop it; the caller gets a null value.
        ADD_FAILURE() << "no answer to " << method;
        return {};
    }

    // For requests that should succeed: an error answer fails the test and is printed. A null
    // result is let through, since it is how the server says that there is nothing at a position.
    json Result(const std::string& method, json params) {
        const json answer = Request(method, std::move(params));
        EXPECT_FALSE(answer.contains("error")) << answer.dump();
        return answer.value("result", json());
    }

    // Without an id the message is a notification, to which JSON-RPC allows no answer.
    void Notify(const std::string& method, json params) {
        Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
    }

    // Does the whole opening handshake. Other requests are refused before it, so tests call this
    // first unless the refusal is what they check.
    void Initialize(json options = json::object()) {
        Request("initialize",
                {{"capabilities", json::object()}, {"initializationOptions", std::move(options)}});
        Notify("initialized", json::object());
    }

    void Open(const std::string& text, const std::string& uri = kUri, int version = 1) {
        Notify(
            "textDocument/didOpen",
            {{"textDocument", {{"uri", uri}, {"languageId", "xml"}, {"version", version}, {"text", text}}}});
    }

    // The change carries no range, which in the protocol means that the text replaces the whole
    // document.
    void Change(const std::string& text, int version, const std::string& uri = kUri) {
        Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                          {"contentChanges", json::array({{{"text", text}}})}});
    }

    // The params of every diagnostics notification so far.
    std::vector<json> Published() const {
        std::vector<json> out;
        for (const json& message : received_) {
            // Entries are kept in the order they were sent and add up over the session, so a test
            // finds the result of its second edit at index 1.
            if (message.value("method", "") == "textDocument/publishDiagnostics")
                out.push_back(message["params"]);
        }
        return out;
    }

    // The parameters that hover, definition, completion and signature help have in common; a
    // references request adds its own context to them.
    json At(const json& position, const std::string& uri = kUri) {
        return {{"textDocument", {{"uri", uri}}}, {"position", position}};
    }

    // Returned by reference so that a test can clear the messages of the handshake and then count
    // only what follows.
    std::vector<json>& Received() { return received_; }

private:
    // Declared, and so constructed, before received_, which its callback writes to. The server
    // must therefore send nothing while it is being constructed.
    lf::lsp::LanguageServer server_;
    std::vector<json> received_;
    int lastId_ = 0;
};

// Gives the resource folder to the server at its start, as the command line does; one completion
// test sends it from the client in initializationOptions instead.
lf::lsp::ServerOptions FixtureRoots() {
    lf::lsp::ServerOptions options;
    options.resourceRoots = {kFixtures / "res"};
    return options;
}

// Keeps the order of the items, so a test can compare the sorted list as a whole. An item without
// a label throws and fails the test.
std::vector<std::string> Labels(const json& items) {
    std::vector<std::string> labels;
    for (const json& item : items) labels.push_back(item.at("label").get<std::string>());
    return labels;
}

// ---- framing

TEST(LspFraming, ReadsFramesAndSkipsEachBadOneToReadTheNext) {
    struct Case {
        const char* label;
        std::string input;
        std::vector<MessageReader::Status> statuses;  // until End
        std::vector<std::string> bodies;              // of the messages, in order
    };
    using S = MessageReader::Status;
    const std::string ok = "Content-Length: 2\r\n\r\n{}";
    // A frame with a bad header has no usable length, so the reader can only drop its header up to
    // the empty line. These rows therefore put the next good frame directly behind that line. A
    // body that is too large does have a length and is skipped by it.
    const Case cases[] = {
        {"one frame", ok, {S::Message}, {"{}"}},
        {"two frames, a type header and a name in any case",
         ok + "content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[1]",
         {S::Message, S::Message},
         {"{}", "[1]"}},
        {"bare line feeds", "Content-Length: 2\n\n{}", {S::Message}, {"{}"}},
        {"no length, then a good frame", "Content-Type: x\r\n\r\n" + ok, {S::BadHeader, S::Message}, {"{}"}},
        {"a length that is no number", "Content-Length: 2x\r\n\r\n" + ok, {S::BadHeader, S::Message}, {"{}"}},
        {"a header line without a colon",
         "Content-Length 2\r\n\r\n" + ok,
         {S::BadHeader, S::Message},
         {"{}"}},
        {"a header line far too long",
         std::string(100000, 'a') + "\r\n\r\n" + ok,
         {S::BadHeader, S::Message},
         {"{}"}},
        {"a body over the limit is skipped",
         "Content-Length: 101\r\n\r\n" + std::string(101, ' ') + ok,
         {S::TooLarge, S::Message},
         {"{}"}},
        {"cut short inside the body", "Content-Length: 10\r\n\r\n{}", {}, {}},
        {"cut short inside the header", "Content-Len", {}, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        std::istringstream in(c.input);
        // The limit of 100 bytes is what makes the body of 101 bytes too large; the small bodies
        // in the other rows stay well under it.
        MessageReader reader(in, 100);
        std::vector<S> statuses;
        std::vector<std::string> bodies;
        // End stops the loop and is not recorded. Input cut short inside a header or a body
        // therefore shows as an empty list: it counts as the end of input, not as a bad frame.
        for (MessageReader::Frame frame = reader.Next(); frame.status != S::End; frame = reader.Next()) {
            statuses.push_back(frame.status);
            if (frame.status == S::Message) bodies.push_back(frame.body);
        }
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(bodies, c.bodies);
    }
}

TEST(LspFraming, InvalidUtf8BecomesReplacementCharactersAndValidTextStays) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string expected;
    };
    const std::string r = "\xEF\xBF\xBD";
    // Each byte that belongs to no valid character gets a replacement of its own. The surrogate's
    // three bytes give three replacements and the four bytes past U+10FFFF give four, while valid
    // characters stay byte for byte.
    const Case cases[] = {
        {"Korean and a four-byte letter", "대사 \xF0\x9F\x98\x80", "대사 \xF0\x9F\x98\x80"},
        {"a lone continuation byte", "a\x80z", "a" + r + "z"},
        {"a character cut short", "\xEB\x8C", r + r},
        {"an overlong form", "\xC0\x80", r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        EXPECT_EQ(lf::lsp::ValidUtf8(cases[i].bytes), cases[i].expected);
    }
}

// ---- JSON-RPC

TEST(LspProtocol, MalformedMessagesGetTheProtocolsErrorAnswers) {
    struct Case {
        const char* label;
        std::string body;
        int code;
        json id;
    };
    // The answer repeats the request's id wherever a usable one can be read, so the client can
    // match the error to its request. Where there is none, as in text that is not JSON or with an
    // object as the id, the id is null.
    const Case cases[] = {
        {"not JSON", "{\"jsonrpc\":", -32700, nullptr},
        {"not an object", "[1,2]", -32600, nullptr},
        {"no jsonrpc version", R"({"id":4,"method":"shutdown"})", -32600, 4},
        {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})", -32600, nullptr},
        {"a method that is no string", R"({"jsonrpc":"2.0","id":"a","method":7})", -32600, "a"},
        {"no method", R"({"jsonrpc":"2.0","id":5})", -32600, 5},
        {"an unknown method", R"({"jsonrpc":"2.0","id":6,"method":"textDocument/rename"})", -32601, 6},
        {"params missing what the method needs", R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover"})",
         -32602, 7},
        {"a document never opened",
         R"({"jsonrpc":"2.0","id":8,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///x"},)"
         R"("position":{"line":0,"character":0}}})",
         -32602, 8},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        // A new session for each row keeps one malformed message from changing how the server
        // treats the next. Clearing the list drops the answer to initialize, so the single message
        // left is the error.
        Session session;
        session.Initialize();
        session.Received().clear();
        session.SendBytes(c.body);
        ASSERT_EQ(session.Received().size(), 1u);
        const json& answer = session.Received()[0];
        EXPECT_EQ(answer.at("jsonrpc"), "2.0");
        EXPECT_EQ(answer.at("id"), c.id);
        EXPECT_EQ(answer.at("error").at("code"), c.code) << answer.dump();
    }
}

TEST(LspProtocol, RequestsBeforeInitializeAndAfterShutdownAreRefusedAndNotificationsIgnored) {
    // One session goes through all the stages, so the order of these steps matters: not
    // initialized, a failed initialize, a good one, a second one, and then shut down.
    Session session;
    EXPECT_EQ(
        session.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})["error"]["code"],
        -32002);
    session.Open(ReadText(kFixtures / "story.xml"));
    EXPECT_TRUE(session.Published().empty());  // opened before initialize: not taken
    // Resource roots that are no strings: refused, and the server is still to be initialized.
    EXPECT_EQ(
        session.Request("initialize", {{"initializationOptions", {{"resources", {1, 2}}}}})["error"]["code"],
        -32602);
    session.Initialize();
    // This refusal also shows that the call before it did initialize the server, although an
    // earlier attempt had been turned down.
    EXPECT_EQ(session.Request("initialize")["error"]["code"], -32600);
    // Reading with at() makes a missing result fail, whereas a lookup with a default could not
    // tell it from the null expected here.
    EXPECT_EQ(session.Request("shutdown").at("result"), nullptr);
    EXPECT_EQ(
        session.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})["error"]["code"],
        -32600);
}

TEST(LspProtocol, PositionsOutsideWholeNumbersAreInvalidParamsAndHugeOnesStayInTheText) {
    Session session;
    session.Initialize();
    session.Open(ReadText(kFixtures / "story.xml"));
    // Numbers with a fraction or an exponent are no valid positions, however large or small, and
    // the request is refused.
    const json floats =
        session.Request("textDocument/hover", session.At({{"line", 1e300}, {"character", 0.5}}));
    EXPECT_EQ(floats["error"]["code"], -32602);
    // Both are whole numbers beyond 32 bits, one far past the end and one negative. They are
    // accepted and brought into the text, where there is nothing to explain, so the result is null
    // and not an error.
    const json huge = session.Request("textDocument/hover",
                                      session.At({{"line", 3000000000u}, {"character", -9000000000ll}}));
    EXPECT_EQ(huge.at("result"), nullptr);
}

TEST(LspProtocol, ExitCodeSaysWhetherShutdownCameFirstAndClosedInputEndsTheServer) {
    auto frame = [](const std::string& body) { return lf::lsp::FrameMessage(body); };
    const std::string init = frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    const std::string shutdown = frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
    const std::string exit = frame(R"({"jsonrpc":"2.0","method":"exit"})");
    struct Case {
        const char* label;
        std::string input;
        int code;
    };
    // Only an exit that follows a shutdown gives 0. Input that simply ends counts as an exit
    // without a shutdown, even in the middle of a frame.
    const Case cases[] = {
        {"shutdown then exit", init + shutdown + exit + init, 0},
        {"exit alone", init + exit, 1},
        {"input closes", init, 1},
        {"input closes inside a frame", init + "Content-Length: 99\r\n\r\n{", 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].label));
        std::istringstream in(cases[i].input);
        std::ostringstream out;
        EXPECT_EQ(lf::lsp::RunServer(in, out, {}), cases[i].code);
        // Every answer is framed; the initialize after exit is never read.
        EXPECT_EQ(out.str().find("Content-Length: "), 0u);
        // The first row sends initialize once more behind the exit. A second answer with id 1
        // would show that the server had read on.
        EXPECT_EQ(out.str().find("\"id\":1", out.str().find("\"id\":1") + 1), std::string::npos);
    }
}

// The program itself: its options, and a whole session through its standard input and output.
TEST(LspProgram, ExitCodesOfUsageAndOfASession) {
    const fs::path scratch = fs::temp_directory_path() / ("lsp_program_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // Runs the program through the shell with its input and output in files of the scratch folder.
    // The input file is closed at the end of the statement that writes it, so the program finds it
    // complete.
    auto run = [&](const std::string& arguments, const std::string& input) {
        std::ofstream(scratch / "in", std::ios::binary) << input;
        const std::string command = std::string(LSP_EXECUTABLE) + " " + arguments + " <" +
                                    (scratch / "in").string() + " >" + (scratch / "out").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string session =
        lf::lsp::FrameMessage(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
        lf::lsp::FrameMessage(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
        lf::lsp::FrameMessage(R"({"jsonrpc":"2.0","method":"exit"})");
    EXPECT_EQ(run("--help", ""), 0);
    EXPECT_NE(ReadText(scratch / "out").find("usage: lanternfly-lsp"), std::string::npos);
    EXPECT_EQ(run("--resources " + (kFixtures / "story.xml").string(), session), 2);  // not a directory
    EXPECT_EQ(run("--bogus", session), 2);
    EXPECT_EQ(run("--stdio --resources " + (kFixtures / "res").string(), session), 0);
    // The JSON library writes the keys of an object in alphabetical order, so the answer to
    // shutdown can be looked for as fixed text.
    EXPECT_NE(ReadText(scratch / "out").find("\"id\":2,\"jsonrpc\":\"2.0\",\"result\":null"),
              std::string::npos);
    EXPECT_EQ(run("", ""), 1);  // the input closed before any exit
    fs::remove_all(scratch);
}

// ---- diagnostics

TEST(LspDiagnostics, ATypoIsPublishedAtItsWordWithSeverityAndSuggestionAndClearedWhenMended) {
    Session session(FixtureRoots());
    session.Initialize();
    // A four-byte letter and a CR LF before the typo: the server counts UTF-16 units and lines as editors do.
    const std::string text =
        "<ELM>\r\n<SCRIPT NAME=\"Game_First\">\r\n<!-- \xF0\x9F\x98\x80 --><EVT><TXT>대샤</TXT>"
        "<TXT>말</TXT></EVT></SCRIPT></ELM>";
    session.Open(text);
    ASSERT_EQ(session.Published().size(), 1u);
    const json published = session.Published()[0];
    EXPECT_EQ(published.at("uri"), kUri);
    EXPECT_EQ(published.at("version"), 1);
    ASSERT_EQ(published.at("diagnostics").size(), 1u);
    const json& diagnostic = published.at("diagnostics")[0];
    EXPECT_EQ(diagnostic.at("range"), RangeOf(text, "대샤"));
    // 1 is the protocol's number for an error.
    EXPECT_EQ(diagnostic.at("severity"), 1);
    EXPECT_NE(diagnostic.at("message").get<std::string>().find("(nearest: \"대사\")"), std::string::npos);
    // The suggestion travels with the diagnostic, and the client sends the diagnostic back when it
    // asks for quick fixes, as the request below does.
    EXPECT_EQ(diagnostic.at("data").at("suggestion"), "대사");

    // The quick fix writes the suggestion over the word.
    const json actions =
        session.Result("textDocument/codeAction", {{"textDocument", {{"uri", kUri}}},
                                                   {"range", diagnostic["range"]},
                                                   {"context", {{"diagnostics", {diagnostic}}}}});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["edit"]["changes"][kUri][0],
              json({{"range", RangeOf(text, "대샤")}, {"newText", "대사"}}));

    std::string mended = text;
    mended.replace(mended.find("대샤"), std::string("대샤").size(), "대사");
    // An editor keeps showing diagnostics until it gets a new list for the document, so a mended
    // text has to be answered with an empty list and not with silence.
    session.Change(mended, 2);
    ASSERT_EQ(session.Published().size(), 2u);
    EXPECT_EQ(session.Published()[1].at("version"), 2);
    EXPECT_TRUE(session.Published()[1].at("diagnostics").empty());

    // Closing also publishes an empty list, which takes the document's marks out of the editor.
    session.Notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
    ASSERT_EQ(session.Published().size(), 3u);
    EXPECT_TRUE(session.Published()[2].at("diagnostics").empty());
}

TEST(LspDiagnostics, BrokenDocumentsGetDiagnosticsAndTheServerAnswersOn) {
    struct Case {
        const char* label;
        std::string body;     // the didOpen message, as bytes
        const char* message;  // a piece of the first diagnostic
    };
    // The message is put together as text because the JSON library refuses to serialize invalid
    // UTF-8. The argument must already be escaped for a JSON string, which is why the quotes in
    // the rows carry backslashes.
    auto open = [](const std::string& textJson) {
        return R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
               kUri + R"(","languageId":"xml","version":1,"text":")" + textJson + "\"}}}";
    };
    const Case cases[] = {
        {"an unclosed tag", open(R"(<ELM><SCRIPT NAME=\"Game_First\"><EVT><TXT>대사)"), "XML does not parse"},
        {"invalid UTF-8 in the message",
         open("<ELM><SCRIPT NAME=\\\"Game_First\\\"><EVT><TXT>\xEB\x8C</TXT></EVT>"
              "</SCRIPT></ELM>"),
         "unknown command word"},
        {"a 10 MB word",
         open(R"(<ELM><SCRIPT NAME=\"Game_First\"><EVT><TXT>)" + std::string(10 << 20, 'x') +
              "</TXT></EVT></SCRIPT></ELM>"),
         "unknown command word \"xxx"},
        {"nesting too deep for the parser", open([] {
             std::string deep;
             for (int i = 0; i < 100000; ++i) deep += "<EVT>";
             return deep;
         }()),
         "nested too deep"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        Session session;
        session.Initialize();
        session.SendBytes(c.body);
        ASSERT_EQ(session.Published().size(), 1u);
        const json diagnostics = session.Published()[0].at("diagnostics");
        ASSERT_FALSE(diagnostics.empty());
        EXPECT_NE(diagnostics[0].at("message").get<std::string>().find(c.message), std::string::npos)
            << diagnostics[0].dump().substr(0, 300);
        // After each broken text the same session must still answer a request; which symbols it
        // returns does not matter here.
        EXPECT_TRUE(session.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})
                        .contains("result"));
    }
}

TEST(LspDiagnostics, ABurstOfChangesIsLintedOnceAtItsEnd) {
    const std::string text = ReadText(kFixtures / "story.xml");
    std::string input;
    // The messages are collected into one stream and given to RunServer, since Session analyses
    // after every message and so could not show a burst being gathered.
    auto add = [&](const json& message) { input += lf::lsp::FrameMessage(message.dump()); };
    add({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
    add({{"jsonrpc", "2.0"},
         {"method", "textDocument/didOpen"},
         {"params",
          {{"textDocument", {{"uri", kUri}, {"languageId", "xml"}, {"version", 1}, {"text", text}}}}}});
    for (int version = 2; version <= 4; ++version) {
        add({{"jsonrpc", "2.0"},
             {"method", "textDocument/didChange"},
             {"params",
              {{"textDocument", {{"uri", kUri}, {"version", version}}},
               {"contentChanges", json::array({{{"text", text + std::string(version, ' ') + "<"}}})}}}});
    }
    std::istringstream in(input);
    std::ostringstream out;
    lf::lsp::RunServer(in, out, {});
    const std::string written = out.str();
    // If the first and the last occurrence are the same, there is at most one publication. The
    // check for version 4 below then shows that it was made, and for the last change.
    EXPECT_EQ(written.find("publishDiagnostics"), written.rfind("publishDiagnostics")) << written;
    EXPECT_NE(written.find("\"version\":4"), std::string::npos);
}

// ---- completion

TEST(LspCompletion, OffersWhatTheWordUnderTheCursorCanBe) {
    const std::string text = ReadText(kFixtures / "story.xml");
    struct Case {
        const char* label;
        std::string piece;  // the cursor stands at its end (its `nth` occurrence)
        int nth;
        std::vector<std::string> some;  // labels that must be offered
        std::size_t count;              // how many are offered
    };
    // The server offers whatever fits the place and leaves filtering by the typed letters to the
    // editor: "조건" and an empty word both give all 67 command words, and "Hal" gives all three
    // scripts. Adding a command word changes the 67 in both rows.
    const Case cases[] = {
        {"the command word", "<EVT><TXT>조건", 0, {"조건", "조건문", "대사", "CG", "음성끔"}, 67},
        {"an empty command word", "<EVT><TXT>", 1, {"변수", "CG"}, 67},
        {"a script name", "<TXT>Hal", 0, {"Game_First", "Hall", "Stairs"}, 3},
        {"a variable", "<TXT>조건문</TXT><TXT>", 0, {"방문", "용기"}, 2},
        {"a picture", "<TXT>bg_", 0, {"bg_room.png"}, 1},
        {"a picture name", "<TXT>CG</TXT><TXT>", 0, {"bg"}, 1},
        {"a flag", "<TXT>n", 0, {"y", "n"}, 2},
        {"the words a comparison knows", "<TXT>같", 0, {"크다", "작다", "같다", "틀리다"}, 4},
        {"free text of a dialogue", "<TXT>계", 0, {}, 0},
        {"between tags", "</TXT>", 0, {}, 0},
        {"outside any event", "<SCRIPT NAME=\"Ha", 0, {}, 0},
    };
    // One session serves all rows, because asking for completions does not change the document.
    Session session(FixtureRoots());
    session.Initialize();
    session.Open(text);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.label));
        const json items = session.Result("textDocument/completion",
                                          session.At(PositionOf(text, c.piece, c.nth, c.piece.size())));
        const std::vector<std::string> labels = Labels(items);
        EXPECT_EQ(labels.size(), c.count);
        for (const std::string& label : c.some)
            EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    }
}

TEST(LspCompletion, CommandWordsCarryTheirArgumentsAndReplaceWhatIsTyped) {
    const std::string text = ReadText(kFixtures / "story.xml");
    Session session(FixtureRoots());
    session.Initialize();
    session.Open(text);
    // The cursor stands inside "조건문", behind its second letter, so the test can tell the part
    // already typed from the whole word.
    const json cursor = PositionOf(text, "<EVT><TXT>조건", 0, std::string("<EVT><TXT>조건").size());
    const json items = session.Result("textDocument/completion", session.At(cursor));
    const auto item =
        std::find_if(items.begin(), items.end(), [](const json& i) { return i["label"] == "이동"; });
    ASSERT_NE(item, items.end());
    EXPECT_EQ((*item)["detail"],
              "이동 name x y seconds — Moves a picture to a place; the script waits for the move");
    EXPECT_NE((*item)["documentation"]["value"].get<std::string>().find(
                  "\n4. `seconds` (number): how long the move takes"),
              std::string::npos);
    EXPECT_EQ((*item)["textEdit"]["range"]["start"], PositionOf(text, "조건문"));
    // The range to replace ends at the cursor and not at the end of the word, so what follows the
    // cursor is left alone.
    EXPECT_EQ((*item)["textEdit"]["range"]["end"], cursor);
}

TEST(LspCompletion, SignatureHelpMarksTheArgumentBeingTyped) {
    const std::string text = ReadText(kFixtures / "story.xml");
    Session session(FixtureRoots());
    session.Initialize();
    session.Open(text);
    const json help =
        session.Result("textDocument/signatureHelp", session.At(PositionOf(text, "같다", 0, 3)));
    ASSERT_EQ(help["signatures"].size(), 1u);
    const json& signature = help["signatures"][0];
    EXPECT_EQ(signature["label"], "조건문 variable comparison value ifTrue ifFalse");
    // Parameters are counted from 0 without the command word, so "comparison", the second
    // argument, is 1.
    EXPECT_EQ(help["activeParameter"], 1);
    // Offsets in UTF-16 units: "조건문" is three.
    EXPECT_EQ(signature["parameters"][1]["label"], json::array({13, 23}));
    EXPECT_EQ(signature["parameters"].size(), 5u);
    // Dialogue words after the command word: the words are its one parameter.
    const json words =
        session.Result("textDocument/signatureHelp", session.At(PositionOf(text, "계단", 0, 3)));
    EXPECT_EQ(words["signatures"][0]["label"], "대사 words…");
    EXPECT_EQ(words["activeParameter"], 0);
    // None on the command word itself.
    EXPECT_EQ(session.Result("textDocument/signatureHelp", session.At(PositionOf(text, "조건문", 0, 1))),
              nullptr);
}

TEST(LspCompletion, FilesComeFromTheClientsResourceRootsInsideFolders) {
    // The text ends inside an open TXT, as it does while someone types, and completion still has
    // to know which command the argument belongs to.
    const std::string text = "<ELM><SCRIPT NAME=\"Game_First\"><EVT><TXT>음성</TXT><TXT>";
    Session session;
    session.Initialize({{"resources", json::array({(kFixtures / "res").string()})}});
    session.Open(text);
    // The second "<TXT>" plus its 5 bytes puts the cursor at the start of the empty argument.
    // Files in subfolders are offered by their path from the root, and the picture in the same
    // root is left out because this command takes a sound.
    EXPECT_EQ(Labels(session.Result("textDocument/completion", session.At(PositionOf(text, "<TXT>", 1, 5)))),
              (std::vector<std::string>{"theme.ogg", "voices/guard.wav"}));
}

TEST(LspCompletion, NamesOutliveATextThatDoesNotParseWhileTyping) {
    const std::string text = ReadText(kFixtures / "story.xml");
    Session session(FixtureRoots());
    session.Initialize();
    session.Open(text);
    // Typing a new event: the text has an unclosed TXT and EVT until the author closes them.
    std::string typing = text;
    const std::string added = "<EVT><TXT>스크립트</TXT><TXT>St";
    // Inserted before the first "</SCRIPT>", so the new event is inside a script, but its open
    // tags keep the whole text from parsing.
    typing.insert(typing.find("</SCRIPT>"), added);
    session.Change(typing, 2);
    const json items =
        session.Result("textDocument/completion", session.At(PositionOf(typing, added, 0, added.size())));
    // The names come from the last text that did parse, so all three scripts are offered while the
    // current text is broken.
    EXPECT_EQ(Labels(items), (std::vector<std::string>{"Game_First", "Hall", "Stairs"}));
    // A story that parses has only its own names, even none: an event outside every script is not read.
    const std::string none = "<ELM><EVT><TXT>스크립트</TXT><TXT></TXT></EVT></ELM>";
    session.Change(none, 3);
    EXPECT_TRUE(
        session.Result("textDocument/completion", session.At(PositionOf(none, "<TXT>", 1, 5))).empty());
}

// ---- hover, definition, references, symbols

TEST(LspNavigation, ScriptNamesLeadToTheirScriptAndEveryEventThatNamesThem) {
    const std::string text = ReadText(kFixtures / "story.xml");
    Session session(FixtureRoots());
    session.Initialize();
    session.Open(text);
    const json onCall = PositionOf(text, "Stairs", 1, 2);  // in "스크립트 Stairs"
    const json definition = session.Result("textDocument/definition", session.At(onCall));
    // The definition is the value of the NAME attribute, not the whole SCRIPT tag, so an editor
    // puts its cursor on the name itself.
    EXPECT_EQ(definition, json({{"uri", kUri}, {"range", RangeOf(text, "Stairs", 2)}}));

    json params = session.At(PositionOf(text, "Stairs", 2, 1));  // on the SCRIPT's own NAME
    params["context"] = {{"includeDeclaration", true}};
    const json references = session.Result("textDocument/references", params);
    // The declaration comes first although it stands last in the text; the events that name the
    // script follow in text order.
    EXPECT_EQ(references, json::array({{{"uri", kUri}, {"range", RangeOf(text, "Stairs", 2)}},
                                       {{"uri", kUri}, {"range", RangeOf(text, "Stairs", 0)}},
                                       {{"uri", kUri}, {"range", RangeOf(text, "Stairs", 1)}}}));

    const json hover = session.Result("textDocument/hover", session.At(onCall));
    // The line in this sentence is meant for a reader and counts from 1, unlike the protocol's
    // lines. The two places are the calls alone, without the declaration.
    EXPECT_EQ(hover["contents"]["value"], "**SCRIPT** `Stairs`\n\nDefined at line 11; 2 places call it.");
    EXPECT_EQ(hover["range"], RangeOf(text, "Stairs", 1));

    // Neither a definition nor references for a word that is no script name.
    EXPECT_EQ(session.Result("textDocument/definition", session.At(PositionOf(text, "bg_room"))), nullptr);
    // Definition answers null where there is nothing, but references answer with an empty list, so
    // the two checks differ.
    EXPECT_TRUE(session.Result("textDocument/references", session.At(PositionOf(text, "bg_room"))).empty());
}

TEST(LspNavigation, HoverExplainsCommandWordsAndArguments) {
    const std::string text = ReadText(kFixtures / "story.xml");
    Session session(FixtureRoots());
    session.Initialize();
    session.Open(text);
    // One byte into the word is counted as one whole letter, so the position is inside the command
    // word and not at its edge.
    const json onWord = session.Result("textDocument/hover", session.At(PositionOf(text, "조건문", 0, 1)));
    const std::string help = onWord["contents"]["value"];
    EXPECT_EQ(
        help,
        "**조건문** — `조건문 variable comparison value ifTrue ifFalse`\n\n"
        "Runs one script or another by how a variable compares\n\n"
        "1. `variable` (variable name): its name (an unset one reads 0)\n"
        "2. `comparison` (text): \"크다\" greater, \"작다\" less, \"같다\" equal, \"틀리다\" different\n"
        "3. `value` (integer): what the variable is compared with\n"
        "4. `ifTrue` (script name): the script to run when it holds\n"
        "5. `ifFalse` (script name): the script to run when it does not");
    EXPECT_EQ(onWord["range"], RangeOf(text, "조건문"));
    // Here the cursor stands right before the first letter, which still counts as being on the
    // word.
    const json onArgument = session.Result("textDocument/hover", session.At(PositionOf(text, "같다")));
    EXPECT_EQ(onArgument["contents"]["value"],
              "**조건문** argument 2. `comparison` (text): \"크다\" greater, \"작다\" less, \"같다\" equal, "
              "\"틀리다\" different");
    EXPECT_EQ(session.Result("textDocument/hover", session.At(PositionOf(text, "<ELM>"))), nullptr);
}

TEST(LspNavigation, DocumentSymbolsAreTheScriptsWithTheirRanges) {
    const std::string text = ReadText(kFixtures / "story.xml");
    Session session(FixtureRoots());
    session.Initialize();
    session.Open(text);
    const json symbols = session.Result("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
    ASSERT_EQ(symbols.size(), 3u);
    const char* names[] = {"Game_First", "Hall", "Stairs"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(RowLabel(i, names[i]));
        EXPECT_EQ(symbols[i]["name"], names[i]);
        // NAME=" is 6 characters long, so 6 into the piece is the first letter of the name, where
        // the selection must begin.
        EXPECT_EQ(symbols[i]["selectionRange"]["start"],
                  PositionOf(text, "NAME=\"" + std::string(names[i]), 0, 6));
        EXPECT_EQ(symbols[i]["range"]["start"], PositionOf(text, "<SCRIPT", static_cast<int>(i)));
        // The full range runs through the closing tag, whose 9 characters are added to its start.
        // The i-th closing tag belongs to the i-th script because SCRIPT elements are not nested.
        EXPECT_EQ(symbols[i]["range"]["end"], PositionOf(text, "</SCRIPT>", static_cast<int>(i), 9));
    }
    EXPECT_EQ(symbols[1]["detail"], "2 events");
}

}  // namespace
