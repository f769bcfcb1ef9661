// The requests an editor sends about a story, answered from the document's index. Positions go in and
// out in UTF-16 units, the protocol's default; the index works in byte offsets.
#include "tools/lsp/LanguageServer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <system_error>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "play/ScriptSceneCallbacks.h"

namespace lf::lsp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An answer other than a result; thrown by a handler, sent by the dispatcher.
struct RpcError {
    // Sent to the client as a number by SendError.
    ErrorCode code;
    std::string message;
};

// The protocol's kinds of diagnostic, completion item and symbol used here.
constexpr int kSeverityError = 1, kSeverityWarning = 2;
constexpr int kItemFunction = 3, kItemVariable = 6, kItemModule = 9, kItemValue = 12, kItemKeyword = 14,
              kItemFile = 17, kItemEnumMember = 20;
constexpr int kSymbolFunction = 12;
constexpr int kSyncFull = 1;

// Writes compact JSON on one line and leaves non-ASCII characters unescaped.
std::string Dump(const json& value) {
    // A word cut inside a character, or any other stray byte, is sent as U+FFFD rather than refused.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json ToJson(const Position& position) {
    return {{"line", position.line}, {"character", position.character}};
}

json ToJson(const Range& range) {
    return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}};
}

// A whole number of the message, held to int's range: a float or a huge number never reaches a cast.
int IntOf(const json& value) {
    // Tested first because the library also calls unsigned numbers integers, and reading a huge
    // one as signed would turn it negative. 4294967296 becomes INT_MAX.
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT_MAX));
    // Refuses strings, null and fractions such as 1.5. Dispatch turns the throw into an error
    // answer for a request and a log line for a notification.
    if (!value.is_number_integer()) throw RpcError{ErrorCode::InvalidParams, "a whole number was expected"};
    return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), INT_MIN, INT_MAX));
}

// A missing key makes `at` throw the library's own exception, which Dispatch answers as invalid
// params.
Position PositionOfJson(const json& position) {
    return {IntOf(position.at("line")), IntOf(position.at("character"))};
}

// Clients may leave the version out or send null. DidOpen then takes 0, and DidChange keeps the
// number it had.
int VersionOf(const json& item, int otherwise) {
    return item.contains("version") && !item.at("version").is_null() ? IntOf(item.at("version")) : otherwise;
}

// What an argument is, in authors' words, by ScriptArg in its order.
constexpr std::string_view kKindNames[] = {
    "text",       "integer",   "number",       "flag",          "script name",   "picture file",
    "sound file", "font file", "picture name", "callback name", "variable name", "animation name",
};
// Stops the build when the list and the enum differ in length, as KindName indexes without a
// check. It cannot notice two names in the wrong order, and it counts on AnimationName being the
// last kind.
static_assert(std::size(kKindNames) == static_cast<std::size_t>(ScriptArg::AnimationName) + 1,
              "one name for each kind of argument");

std::string_view KindName(ScriptArg kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

// "이동 name x y seconds": the word and its arguments' names, in order (and "words…" for text after
// them), with where each name stands in it as byte offsets.
std::string Signature(const ScriptCommandInfo& info,
                      std::vector<std::pair<std::size_t, std::size_t>>* spans = nullptr) {
    std::string out(info.word);
    auto add = [&](std::string_view name) {
        out += " ";
        // Recorded after the space and before the name, so the span covers the name alone: for
        // "move x" it is 5 to 6.
        if (spans != nullptr) spans->emplace_back(out.size(), out.size() + name.size());
        out += name;
    };
    for (const ScriptArgHelp& help : info.ArgHelp()) add(help.name);
    if (info.trailingWords) add("words…");
    return out;
}

// "2. `x` (number): the new x, from the left edge (design units)"
std::string ArgumentLine(const ScriptCommandInfo& info, std::size_t index) {
    // `index` counts as words do, with the command at 0 and its first argument at 1, so it must
    // lie between 1 and argCount.
    const ScriptArgHelp& help = info.argHelp[index - 1];
    return std::to_string(index) + ". `" + std::string(help.name) + "` (" +
           std::string(KindName(info.args[index - 1])) + "): " + std::string(help.description);
}

// Builds the Markdown shared by hover and completion: the signature, the description, one numbered
// line per argument and a note on trailing words.
std::string CommandHelp(const ScriptCommandInfo& info) {
    std::string out = "**" + std::string(info.word) + "** — `" + Signature(info) + "`\n\n" +
                      std::string(info.description) + "\n";
    for (std::size_t i = 1; i <= info.argCount; ++i) out += "\n" + ArgumentLine(info, i);
    if (info.trailingWords)
        out += std::string(info.argCount ? "\n\nEvery word after these" : "\nEvery word after it") +
               " is read as text.";
    return out;
}

// Resource files by what they hold, as the file name's ending says.
bool HoldsKind(const fs::path& path, ScriptArg kind) {
    // Built on the first call and kept. Kinds without an entry hold no files, so they match
    // nothing.
    static const std::map<ScriptArg, std::set<std::string>> endings = {
        {ScriptArg::PictureFile, {".png", ".jpg", ".jpeg", ".bmp", ".gif", ".webp"}},
        {ScriptArg::SoundFile, {".ogg", ".wav", ".mp3", ".flac"}},
        {ScriptArg::FontFile, {".ttf", ".otf", ".ttc"}},
    };
    std::string extension = path.extension().string();
    // Lower case lets "ROOM.PNG" match. The lambda takes an unsigned char because tolower is
    // undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto it = endings.find(kind);
    return it != endings.end() && it->second.contains(extension);
}

// The files of `kind` under the roots, named as a script names them (relative, with '/'); the first
// root that has a name wins, as in the game. Bounded, so a root at "/" cannot stall the editor.
std::set<std::string> ResourceFiles(const std::vector<fs::path>& roots, ScriptArg kind) {
    constexpr int kMaxDepth = 4;
    constexpr std::size_t kMaxEntries = 20000;
    std::set<std::string> names;
    // Shared by the roots: 20000 entries is the limit for the whole search, and a large first root
    // can use it up.
    std::size_t seen = 0;
    for (const fs::path& root : roots) {
        // The error code keeps an unreadable or missing root from throwing; the loop then ends and
        // the next root is tried.
        std::error_code error;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
        for (; !error && it != end && seen < kMaxEntries; it.increment(error), ++seen) {
            // Entries directly in the root have depth 0. Files at depth 4 are still listed, but
            // folders there are not entered.
            if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
            // Taking the path relative to its root makes equal names from two roots fall together
            // in the set, so the editor shows them once.
            if (it->is_regular_file(error) && HoldsKind(it->path(), kind))
                names.insert(it->path().lexically_relative(root).generic_string());
        }
    }
    return names;
}

// "\"가운데\" centre, \"오른쪽\" right": 가운데, 오른쪽.
std::vector<std::string> QuotedWords(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t open = text.find('"'); open != std::string_view::npos; open = text.find('"', open)) {
        const std::size_t close = text.find('"', open + 1);
        // An opening quote without a partner ends the search, so `"a" or "b` gives just a.
        if (close == std::string_view::npos) break;
        words.emplace_back(text.substr(open + 1, close - open - 1));
        // Goes on behind the closing quote; otherwise it would be taken for the next opening one.
        open = close + 1;
    }
    return words;
}

// Takes byte offsets and answers in the editor's positions. Equal offsets make an insertion.
json TextEdit(const LineIndex& lines, std::size_t begin, std::size_t end, const std::string& text) {
    return {{"range", ToJson(lines.RangeOf(begin, end))}, {"newText", text}};
}

json Markdown(const std::string& text) {
    return {{"kind", "markdown"}, {"value", text}};
}

}  // namespace

LanguageServer::LanguageServer(ServerOptions options, Send send)
    : options_(std::move(options)), send_(std::move(send)) {}

// Maps a method's name to its handler. A new request needs a row here and, where the protocol has
// one, its capability in Initialize's answer. The keys are views of literals, so they outlive the
// table.
const std::map<std::string_view, LanguageServer::Request>& LanguageServer::Requests() {
    static const std::map<std::string_view, Request> table = {
        {"initialize", &LanguageServer::Initialize},
        {"shutdown", &LanguageServer::Shutdown},
        {"textDocument/completion", &LanguageServer::Completion},
        {"textDocument/hover", &LanguageServer::Hover},
        {"textDocument/signatureHelp", &LanguageServer::SignatureHelp},
        {"textDocument/definition", &LanguageServer::Definition},
        {"textDocument/references", &LanguageServer::References},
        {"textDocument/documentSymbol", &LanguageServer::DocumentSymbols},
        {"textDocument/codeAction", &LanguageServer::CodeActions},
    };
    return table;
}

// Kept apart from the requests because these handlers return nothing and their failures are logged
// instead of answered.
const std::map<std::string_view, LanguageServer::Notification>& LanguageServer::Notifications() {
    static const std::map<std::string_view, Notification> table = {
        {"initialized", &LanguageServer::Initialized},
        {"exit", &LanguageServer::Exit},
        {"textDocument/didOpen", &LanguageServer::DidOpen},
        {"textDocument/didChange", &LanguageServer::DidChange},
        {"textDocument/didClose", &LanguageServer::DidClose},
    };
    return table;
}

// Passes whole messages on to be parsed. Where the frame itself is bad, no id could be read, so
// the error goes out with a null one.
void LanguageServer::Receive(const MessageReader::Frame& frame) {
    switch (frame.status) {
        case MessageReader::Status::Message:
            Receive(frame.body);
            break;
        case MessageReader::Status::BadHeader:
            SendError(nullptr, ErrorCode::ParseError, "bad message header: " + frame.error);
            break;
        case MessageReader::Status::TooLarge:
            SendError(nullptr, ErrorCode::InvalidRequest, frame.error);
            break;
        // RunServer leaves its loop on this status before calling here; the case completes the
        // switch.
        case MessageReader::Status::End:
            break;
    }
}

void LanguageServer::Receive(std::string_view body) {
    // Stray bytes are mended, not refused: the rest of the message (a whole story) still counts.
    json message =
        IsValidUtf8(body) ? json::parse(body, nullptr, false) : json::parse(ValidUtf8(body), nullptr, false);
    // Parsing was told not to throw, so broken JSON shows up as a discarded value.
    if (message.is_discarded()) {
        SendError(nullptr, ErrorCode::ParseError, "the message is not JSON");
        return;
    }
    Dispatch(message);
}

void LanguageServer::SendError(const json& id, ErrorCode code, const std::string& message) {
    send_({{"jsonrpc", "2.0"},
           {"id", id},
           {"error", {{"code", static_cast<int>(code)}, {"message", message}}}});
}

// Checks the envelope first, then splits on the id: without one the message is a notification,
// with one it is a request that gets a single answer. The server's state is looked at before the
// handler runs.
void LanguageServer::Dispatch(const json& message) {
    if (!message.is_object()) {
        SendError(nullptr, ErrorCode::InvalidRequest, "a message is one JSON object");
        return;
    }
    const auto id = message.find("id");
    const bool hasId = id != message.end();
    // A null id is refused as well, because its answer could not be told from an error about an
    // unreadable message.
    if (hasId && !id->is_string() && !id->is_number_integer()) {
        SendError(nullptr, ErrorCode::InvalidRequest, "an id is a number or a string");
        return;
    }
    // From here on errors carry the caller's id, or null if it sent none.
    const json answerId = hasId ? *id : json(nullptr);
    const auto version = message.find("jsonrpc");
    const auto method = message.find("method");
    if (version == message.end() || *version != "2.0") {
        SendError(answerId, ErrorCode::InvalidRequest, "\"jsonrpc\" must be \"2.0\"");
        return;
    }
    if (method == message.end()) {
        // A response is dropped quietly, since sending an error back for it would answer an
        // answer.
        if (hasId && (message.contains("result") || message.contains("error"))) return;  // an answer to us
        SendError(answerId, ErrorCode::InvalidRequest, "no \"method\"");
        return;
    }
    if (!method->is_string()) {
        SendError(answerId, ErrorCode::InvalidRequest, "\"method\" must be a string");
        return;
    }
    const std::string& name = method->get_ref<const std::string&>();
    // Lets handlers take `params` by reference even when the message has none; they then fail on
    // the key they miss, not on a null value.
    static const json kNoParams = json::object();
    const auto given = message.find("params");
    const json& params = given != message.end() ? *given : kNoParams;
    if (!hasId) {
        // Notifications get no answer, not even an error; before "initialize" only "exit" counts.
        const auto handler = Notifications().find(name);
        // Unknown notifications are skipped without a word, as the protocol lets clients send
        // optional ones. After "shutdown" too, "exit" is the one that still works.
        if (handler == Notifications().end() || (!initialized_ && name != "exit") ||
            (shutdown_ && name != "exit"))
            return;
        try {
            (this->*handler->second)(params);
        } catch (const std::exception& error) {
            // A malformed notification must not end the server, so it is logged. RpcError does not
            // derive from std::exception and needs its own handler.
            lf::Log(lf::LogLevel::Warning, "lanternfly-lsp: %s: %s", name.c_str(), error.what());
        } catch (const RpcError& error) {
            lf::Log(lf::LogLevel::Warning, "lanternfly-lsp: %s: %s", name.c_str(), error.message.c_str());
        }
        return;
    }
    // Looked up here but judged last, so an unknown method sent before "initialize" is told about
    // the missing initialization, not about its name.
    const auto handler = Requests().find(name);
    if (!initialized_ && name != "initialize") {
        SendError(answerId, ErrorCode::ServerNotInitialized, "the server is not initialized");
        return;
    }
    if (shutdown_) {
        SendError(answerId, ErrorCode::InvalidRequest, "the server is shutting down");
        return;
    }
    if (handler == Requests().end()) {
        SendError(answerId, ErrorCode::MethodNotFound, "no method " + lf::Quote(name));
        return;
    }
    try {
        // The result is complete before anything is sent, so a handler that throws leads to an
        // error and not to half an answer.
        json result = (this->*handler->second)(params);
        send_({{"jsonrpc", "2.0"}, {"id", answerId}, {"result", std::move(result)}});
    } catch (const RpcError& error) {
        SendError(answerId, error.code, error.message);
    } catch (const json::exception& error) {
        // Must stand before the std::exception handler, its base class; in the other order bad
        // parameters would be reported as internal errors.
        SendError(answerId, ErrorCode::InvalidParams, std::string("invalid params: ") + error.what());
    } catch (const std::exception& error) {
        SendError(answerId, ErrorCode::InternalError, error.what());
    }
}

// Takes the client's resource roots, marks the server as initialized and answers with what it can
// do. Roots given here replace those the server was started with.
json LanguageServer::Initialize(const json& params) {
    if (initialized_) throw RpcError{ErrorCode::InvalidRequest, "the server is initialized already"};
    // Resource roots from the client; relative ones are taken from the workspace's root.
    const json options = params.value("initializationOptions", json::object());
    if (options.is_object() && options.contains("resources")) {
        const json& resources = options.at("resources");
        // A single string is accepted as a list of one.
        const json list = resources.is_array() ? resources : json::array({resources});
        fs::path base;
        if (params.contains("rootUri") && params.at("rootUri").is_string())
            base = PathOfUri(params.at("rootUri").get<std::string>());
        std::vector<fs::path> roots;
        for (const json& root : list) {
            const fs::path path = root.get<std::string>();
            roots.push_back(path.is_relative() && !base.empty() ? base / path : path);
        }
        // Assigned after the whole list has been read: an entry that is not a string throws above,
        // leaving the former roots in place and the server free to be initialized again.
        options_.resourceRoots = std::move(roots);
    }
    // Only an initialize that is answered with the capabilities initializes.
    initialized_ = true;
    return {
        {"capabilities",
         {
             {"textDocumentSync", {{"openClose", true}, {"change", kSyncFull}}},
             {"completionProvider", {{"triggerCharacters", json::array({">"})}}},
             {"hoverProvider", true},
             {"signatureHelpProvider", {{"triggerCharacters", json::array({">"})}}},
             {"definitionProvider", true},
             {"referencesProvider", true},
             {"documentSymbolProvider", true},
             {"codeActionProvider", true},
         }},
        {"serverInfo", {{"name", "lanternfly-lsp"}}},
    };
}

json LanguageServer::Shutdown(const json&) {
    // Just sets the flag that makes Dispatch refuse further requests. The process goes on until
    // "exit" arrives.
    shutdown_ = true;
    return nullptr;
}

// Nothing to do, as Initialize has already opened the server for requests.
void LanguageServer::Initialized(const json&) {}

void LanguageServer::Exit(const json&) {
    // RunServer looks at this after each message and then leaves its loop.
    exited_ = true;
}

// Stores the text and marks it as pending; linting happens later, in AnalysePending or when a
// request needs the document. Opening the same URI again replaces the text.
void LanguageServer::DidOpen(const json& params) {
    const json& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    OpenDocument& document = documents_[uri];
    document.text = item.at("text").get<std::string>();
    document.version = VersionOf(item, 0);
    document.analysed.reset();
    pending_.insert(uri);
}

// Brings the text up to date and drops the analysis made from the old one. The lint is left to
// AnalysePending, so several changes in a row cost one run.
void LanguageServer::DidChange(const json& params) {
    const json& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    auto it = documents_.find(uri);
    if (it == documents_.end()) return;  // a change to a document never opened
    OpenDocument& document = it->second;
    // Changes apply in order, each to the text the one before it left, which is why the line index
    // is built anew for each piece.
    for (const json& change : params.at("contentChanges")) {
        const std::string& text = change.at("text").get_ref<const std::string&>();
        if (change.contains("range")) {
            // The server asks for whole texts; a client that sends a piece anyway still gets it applied.
            const LineIndex lines(document.text);
            const std::size_t begin = lines.OffsetOf(PositionOfJson(change.at("range").at("start")));
            // An end before the start is moved up to it. The length would otherwise wrap to a huge
            // number; now the change becomes an insertion.
            const std::size_t end =
                std::max(begin, lines.OffsetOf(PositionOfJson(change.at("range").at("end"))));
            document.text.replace(begin, end - begin, text);
        } else {
            document.text = text;
        }
    }
    document.version = VersionOf(item, document.version);
    // Saved before the analysis goes, for the next StoryDocument. In a burst the second change
    // finds no analysis and so keeps the names saved by the first.
    if (document.analysed) document.lastNames = document.analysed->Names();
    document.analysed.reset();
    pending_.insert(uri);
}

void LanguageServer::DidClose(const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    documents_.erase(uri);
    // Must go along with the document: AnalysePending looks up each pending URI with `at`, which
    // would throw for a closed one.
    pending_.erase(uri);
    // Editors keep the last published findings until new ones come, so an empty list is sent to
    // clear them.
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
}

// Prefers the configured roots, then the defaults that go with the script's own file, then the
// bundled content. Lint and completion both ask here, so they look for files in the same places.
std::vector<fs::path> LanguageServer::RootsFor(const std::string& uri) const {
    if (!options_.resourceRoots.empty()) return options_.resourceRoots;
    const fs::path path = PathOfUri(uri);
    if (!path.empty()) return lint::DefaultResourceRoots(path);
    // A document that is no file (an editor's unsaved buffer) has no folder of its own.
    std::vector<fs::path> roots;
    for (const std::string& root : lf::FileUtils::bundledResourceRoots()) roots.emplace_back(root);
    return roots;
}

// Lints the current text, stores the result for later requests and publishes the findings. It runs
// from AnalysePending, or from Document when a request comes first.
void LanguageServer::Analyse(const std::string& uri, OpenDocument& document) {
    lint::LintInput input;
    input.fileName = uri;
    lint::UseResourceRoots(input, RootsFor(uri));
    document.analysed =
        std::make_unique<StoryDocument>(uri, document.text, std::move(input), document.lastNames);
    // Keeps the same text from being linted again and is what lets AnalysePending's loop end.
    pending_.erase(uri);
    const StoryDocument& story = *document.analysed;
    json diagnostics = json::array();
    for (const lint::Finding& finding : story.Lint().findings) {
        json diagnostic = {
            {"range", ToJson(story.Lines().RangeOf(
                          finding.range.line ? finding.range : lint::SourceRange{finding.line, 0, 0, 0}))},
            {"severity", finding.severity == lint::Severity::Error ? kSeverityError : kSeverityWarning},
            {"source", "lanternfly-lint"},
            {"message", finding.message},
        };
        // Travels to the editor and comes back with the diagnostic in a code action request, where
        // CodeActions reads it.
        if (!finding.suggestion.empty()) diagnostic["data"] = {{"suggestion", finding.suggestion}};
        diagnostics.push_back(std::move(diagnostic));
    }
    // The version tells the editor which state of the text the findings belong to.
    send_(
        {{"jsonrpc", "2.0"},
         {"method", "textDocument/publishDiagnostics"},
         {"params", {{"uri", uri}, {"version", document.version}, {"diagnostics", std::move(diagnostics)}}}});
}

void LanguageServer::AnalysePending() {
    // Takes the first entry anew each time, because Analyse erases it and would invalidate the
    // iterator of an ordinary loop.
    while (!pending_.empty()) {
        // A copy is needed: Analyse still uses the URI after erasing it from the set.
        const std::string uri = *pending_.begin();
        Analyse(uri, documents_.at(uri));
    }
}

// The way request handlers get at a document. The reference holds until that document is changed
// or closed, which cannot happen while a request is being handled.
const StoryDocument& LanguageServer::Document(const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    auto it = documents_.find(uri);
    if (it == documents_.end())
        throw RpcError{ErrorCode::InvalidParams, "document " + lf::Quote(uri) + " is not open"};
    // A change may still be waiting in `pending_`. Analysing now gives the answer for the current
    // text, and the findings go out before it.
    if (!it->second.analysed) Analyse(uri, it->second);
    return *it->second.analysed;
}

// Finds the script meant at a position, whether the cursor is on a call's argument or on the
// SCRIPT's own name. An empty result can mean no script or one named with the empty string, which
// References tells apart.
std::string LanguageServer::ScriptNameUnder(const StoryDocument& document, std::size_t offset) const {
    if (const WordAt* word = document.WordAtOffset(offset)) {
        // Word 0 of an event is its command, and it decides what the word at `index` stands for.
        const WordMeaning meaning = MeaningOf(word->event->words[0].text, word->index);
        if (meaning.argument && meaning.kind == ScriptArg::ScriptName)
            return word->event->words[word->index].text;
        return {};
    }
    if (const lint::OutlineScript* script = document.ScriptNameAt(offset)) return script->name;
    return {};
}

// Works out which word is being typed and offers what fits there: commands for the first word,
// otherwise values of the argument's kind. Filtering by the letters typed so far is left to the
// editor.
json LanguageServer::Completion(const json& params) {
    const StoryDocument& document = Document(params);
    const std::size_t cursor = document.Lines().OffsetOf(PositionOfJson(params.at("position")));
    TypingContext context;
    json items = json::array();
    if (!ReadTypingContext(document.Text(), cursor, context)) return items;
    auto add = [&](const std::string& label, int kind, const std::string& detail,
                   const std::string& help = {}) {
        // The edit replaces from the word's start to the cursor, so the editor need not guess
        // where a word begins in names with slashes, dots or Korean letters.
        json item = {{"label", label},
                     {"kind", kind},
                     {"detail", detail},
                     {"textEdit", TextEdit(document.Lines(), context.wordBegin, cursor, label)}};
        if (!help.empty()) item["documentation"] = Markdown(help);
        items.push_back(std::move(item));
    };
    if (context.index == 0) {
        for (const ScriptCommandInfo& info : ScriptCommandTable())
            add(std::string(info.word), kItemKeyword, Signature(info) + " — " + std::string(info.description),
                CommandHelp(info));
        return items;
    }
    const WordMeaning meaning = MeaningOf(context.commandWord, context.index);
    // An unknown command, or a word that is not one of its arguments, gets the empty list.
    if (!meaning.argument) return items;
    const std::string what =
        std::string(meaning.command->word) + " argument " + std::to_string(context.index);
    const StoryNames& names = *document.Names();
    switch (meaning.kind) {
        case ScriptArg::ScriptName:
            for (const auto& [name, line] : names.scripts)
                add(name, kItemModule, "SCRIPT at line " + std::to_string(line));
            break;
        case ScriptArg::VariableName:
            for (const std::string& name : names.variables) add(name, kItemVariable, "variable");
            break;
        case ScriptArg::NodeName:
            for (const std::string& name : names.nodes) add(name, kItemValue, "picture name");
            break;
        case ScriptArg::AnimationName:
            for (const std::string& name : names.animations) add(name, kItemValue, "animation");
            break;
        case ScriptArg::CallbackName:
            for (std::string_view name : kScriptSceneCallbacks)
                add(std::string(name), kItemFunction, "callback");
            for (const LocationCallback& location : kLocationCallbacks)
                add(std::string(location.name), kItemFunction, "location: " + std::string(location.text));
            break;
        case ScriptArg::PictureFile:
        case ScriptArg::SoundFile:
        case ScriptArg::FontFile:
            // Reads the folders on each request, so files added while the editor is open turn up
            // at once.
            for (const std::string& name : ResourceFiles(RootsFor(document.Uri()), meaning.kind))
                add(name, kItemFile, std::string(KindName(meaning.kind)));
            break;
        case ScriptArg::Flag:
        case ScriptArg::Text: {
            // A flag is one letter; the words a text argument tells apart are those its description quotes.
            const std::string help(meaning.command->argHelp[context.index - 1].description);
            const std::vector<std::string> words =
                meaning.kind == ScriptArg::Flag ? std::vector<std::string>{"y", "n"} : QuotedWords(help);
            // Text arguments whose description quotes nothing offer nothing.
            for (const std::string& word : words) add(word, kItemEnumMember, what + ": " + help);
            break;
        }
        default:
            break;
    }
    return items;
}

// Shows the command's signature with the argument being typed marked. On the command word itself,
// or for an unknown command, the answer is null and the editor shows nothing.
json LanguageServer::SignatureHelp(const json& params) {
    const StoryDocument& document = Document(params);
    const std::size_t cursor = document.Lines().OffsetOf(PositionOfJson(params.at("position")));
    TypingContext context;
    if (!ReadTypingContext(document.Text(), cursor, context) || context.index == 0) return nullptr;
    const ScriptCommandInfo* info = FindScriptCommand(context.commandWord);
    if (info == nullptr) return nullptr;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const std::string label = Signature(*info, &spans);
    // Parameter labels are offsets into the signature, in the protocol's UTF-16 units.
    const LineIndex units(label);
    json parameters = json::array();
    // The label is a single line, so a character position is an offset into it. In "이동 x" the x
    // stands at byte 7 but at unit 3, as each Korean letter takes three bytes and one unit.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // With trailing words there is one span more than there are arguments; that last one gets
        // the general text.
        const std::string help =
            i < info->argCount ? ArgumentLine(*info, i + 1) : "every word after is read as text";
        parameters.push_back(
            {{"label",
              {units.PositionOf(spans[i].first).character, units.PositionOf(spans[i].second).character}},
             {"documentation", Markdown(help)}});
    }
    json signature = {{"label", label},
                      {"documentation", Markdown(std::string(info->description))},
                      {"parameters", parameters}};
    // Turns the word's index, counted from 1, into a parameter's, counted from 0. Beyond the last
    // it stays there: word 5 of a command with three spans marks parameter 2.
    const json active = spans.empty() ? json(nullptr) : json(std::min(context.index, spans.size()) - 1);
    return {{"signatures", json::array({signature})}, {"activeSignature", 0}, {"activeParameter", active}};
}

// Explains the word under the cursor. Words of commands are tried first, then the names in SCRIPT
// elements; elsewhere the answer is null.
json LanguageServer::Hover(const json& params) {
    const StoryDocument& document = Document(params);
    const std::size_t offset = document.Lines().OffsetOf(PositionOfJson(params.at("position")));
    // Shared by both places a script's name can stand in, a call and the SCRIPT itself. A call to
    // a name that no SCRIPT has says so.
    auto scriptHover = [&](const std::string& name, const Range& range) -> json {
        const lint::OutlineScript* defined = document.Script(name);
        const std::size_t callers = document.Callers(name).size();
        const std::string text =
            "**SCRIPT** `" + name + "`\n\n" +
            (defined ? "Defined at line " + std::to_string(defined->nameRange.line) + "; "
                     : std::string("No SCRIPT has this name; ")) +
            std::to_string(callers) + (callers == 1 ? " place calls it." : " places call it.");
        return {{"contents", Markdown(text)}, {"range", ToJson(range)}};
    };
    if (const WordAt* word = document.WordAtOffset(offset)) {
        const Range range = document.Lines().RangeOf(word->begin, word->end);
        const WordMeaning meaning = MeaningOf(word->event->words[0].text, word->index);
        if (meaning.command == nullptr) return nullptr;
        const std::string command = "**" + std::string(meaning.command->word) + "**";
        // The order of these tests matters: ArgumentLine at the end needs an index that belongs to
        // an argument, so the command word and trailing words must be gone by then.
        if (word->index == 0)
            return {{"contents", Markdown(CommandHelp(*meaning.command))}, {"range", ToJson(range)}};
        if (!meaning.argument)
            return {{"contents", Markdown(command + ": a word of its text")}, {"range", ToJson(range)}};
        if (meaning.kind == ScriptArg::ScriptName)
            return scriptHover(word->event->words[word->index].text, range);
        return {{"contents", Markdown(command + " argument " + ArgumentLine(*meaning.command, word->index))},
                {"range", ToJson(range)}};
    }
    if (const lint::OutlineScript* script = document.ScriptNameAt(offset))
        return scriptHover(script->name, document.Lines().RangeOf(script->nameRange));
    return nullptr;
}

json LanguageServer::Definition(const json& params) {
    const StoryDocument& document = Document(params);
    const std::size_t offset = document.Lines().OffsetOf(PositionOfJson(params.at("position")));
    // From a call this leads to the SCRIPT, and from a SCRIPT's name to the one that counts under
    // it. A name without a SCRIPT gives null.
    const lint::OutlineScript* script = document.Script(ScriptNameUnder(document, offset));
    if (script == nullptr) return nullptr;
    return {{"uri", document.Uri()}, {"range", ToJson(document.Lines().RangeOf(script->nameRange))}};
}

json LanguageServer::References(const json& params) {
    const StoryDocument& document = Document(params);
    const std::size_t offset = document.Lines().OffsetOf(PositionOfJson(params.at("position")));
    const std::string name = ScriptNameUnder(document, offset);
    json locations = json::array();
    // An empty name alone doesn't settle it, since a SCRIPT may be named with the empty string;
    // the search ends just when no such name stands here.
    if (name.empty() && document.ScriptNameAt(offset) == nullptr) return locations;
    // The client may leave out the context or the flag; both then count as false.
    const bool declaration = params.value("context", json::object()).value("includeDeclaration", false);
    const lint::OutlineScript* script = document.Script(name);
    if (declaration && script != nullptr)
        locations.push_back(
            {{"uri", document.Uri()}, {"range", ToJson(document.Lines().RangeOf(script->nameRange))}});
    // Calls are listed even if no SCRIPT has the name, which helps to find the places of a
    // misspelt one.
    for (const WordAt* word : document.Callers(name))
        locations.push_back(
            {{"uri", document.Uri()}, {"range", ToJson(document.Lines().RangeOf(word->begin, word->end))}});
    return locations;
}

// Lists the scripts for the editor's outline, including those dropped for a repeated name, so that
// the author can still jump to them.
json LanguageServer::DocumentSymbols(const json& params) {
    const StoryDocument& document = Document(params);
    json symbols = json::array();
    for (const lint::OutlineScript& script : document.Lint().outline) {
        const std::size_t events = script.events.size();
        symbols.push_back({
            // An editor refuses a symbol without a name; the game's name for it is the empty one.
            {"name", script.name.empty() ? std::string("\"\"") : script.name},
            {"detail", script.kept ? std::to_string(events) + (events == 1 ? " event" : " events")
                                   : std::string("dropped: an earlier SCRIPT has this name")},
            {"kind", kSymbolFunction},
            {"range", ToJson(document.Lines().RangeOf(script.element))},
            {"selectionRange", ToJson(document.Lines().RangeOf(script.nameRange))},
        });
    }
    return symbols;
}

// Makes a quick fix from each diagnostic the editor sends along that carries a suggestion. Nothing
// is searched for again: the range and the new word both come from the diagnostic.
json LanguageServer::CodeActions(const json& params) {
    const StoryDocument& document = Document(params);
    json actions = json::array();
    const json context = params.value("context", json::object());
    for (const json& diagnostic : context.value("diagnostics", json::array())) {
        // Findings of other tools or without a suggestion are passed over. `contains` is false for
        // a value that is no object, so "data" of another shape is skipped as well.
        if (!diagnostic.contains("data") || !diagnostic.at("data").contains("suggestion")) continue;
        const std::string suggestion = diagnostic.at("data").at("suggestion").get<std::string>();
        json edit = {{"range", diagnostic.at("range")}, {"newText", suggestion}};
        actions.push_back({{"title", "Change to " + lf::Quote(suggestion)},
                           {"kind", "quickfix"},
                           {"diagnostics", json::array({diagnostic})},
                           {"edit", {{"changes", {{document.Uri(), json::array({edit})}}}}}});
    }
    return actions;
}

// Reads one message, handles it and then lints what is pending, all on one thread, so handlers
// need no locks. The result is the process's exit code: 1 if the input or output ends before
// "exit".
int RunServer(std::istream& in, std::ostream& out, ServerOptions options) {
    LanguageServer server(std::move(options), [&out](const json& message) {
        out << FrameMessage(Dump(message));
        // The client waits at the other end of the stream, so an answer must not linger in the
        // buffer.
        out.flush();
    });
    MessageReader reader(in);
    for (;;) {
        const MessageReader::Frame frame = reader.Next();
        if (frame.status == MessageReader::Status::End) break;
        server.Receive(frame);
        if (server.Exited()) return server.ExitCode();
        if (!out) return 1;  // nobody reads the answers any more
        // Changes wait while more input is already here: a burst of typing is linted once, at its end.
        if (in.rdbuf()->in_avail() <= 0) server.AnalysePending();
    }
    // The client went away without "exit".
    return 1;
}

fs::path PathOfUri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    // Gives an empty path for other schemes, such as an unsaved buffer's. RootsFor and Initialize
    // test for that.
    if (uri.substr(0, scheme.size()) != scheme) return {};
    std::string path;
    for (std::size_t i = scheme.size(); i < uri.size(); ++i) {
        // Gives a hex digit's value, so 'F' and 'f' are both 15. It is right for hex digits alone,
        // which the condition below makes sure of.
        const auto hex = [&](std::size_t at) {
            const char c = uri[at];
            return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        };
        // A percent sign without two hex digits after it is kept as an ordinary character. "%20"
        // gives 2 * 16 + 0 = 32, a space.
        if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            path.push_back(static_cast<char>(hex(i + 1) * 16 + hex(i + 2)));
            // Passes the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            path.push_back(uri[i]);
        }
    }
    return path;
}

// The reverse of PathOfUri. Each byte outside the unreserved characters and the slash is escaped
// by itself, so a Korean letter in UTF-8 becomes three escapes.
std::string UriOfPath(const fs::path& path) {
    std::string uri = "file://";
    // Bytes are taken as unsigned, because negative values would break both isalnum and the digit
    // lookup below.
    for (const unsigned char c : path.generic_string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            static const char* digits = "0123456789ABCDEF";
            // The upper four bits give the first digit and the lower four the second: a space,
            // 0x20, becomes "%20".
            uri += {'%', digits[c >> 4], digits[c & 15]};
        }
    }
    return uri;
}

}  // namespace lf::lsp
