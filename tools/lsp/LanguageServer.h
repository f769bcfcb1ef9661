// lanternfly-lsp's server: JSON-RPC 2.0 messages in, answers and notifications out, for the story files
// an editor opens. Requests and notifications are each a row of a handler table; diagnostics come from
// the script linter and the words' meanings from the interpreter's command table, so the editor shows
// exactly what the game and the linter know.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lsp/MessageReader.h"
#include "tools/lsp/StoryDocument.h"

namespace lf::lsp {

struct ServerOptions {
    // Where pictures, sounds and fonts are looked up; empty: the story's own folder, then the bundled
    // sample content, as for the linter. The client's initialization option "resources" replaces it.
    std::vector<std::filesystem::path> resourceRoots;
};

// JSON-RPC's error codes and the protocol's own.
enum class ErrorCode : int {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
};

class LanguageServer {
public:
    using Send = std::function<void(const nlohmann::json&)>;

    LanguageServer(ServerOptions options, Send send);

    // One frame from the reader: a message is handled, a bad frame answered with an error.
    void Receive(const MessageReader::Frame& frame);
    void Receive(std::string_view body);
    // Publishes the diagnostics of every document changed since it was last analysed. Changes are
    // analysed when the input has nothing more waiting, so a burst of typing is linted once.
    void AnalysePending();

    bool Exited() const { return exited_; }
    // 0 after "shutdown" then "exit"; 1 for an "exit" without "shutdown", or input that closed before.
    int ExitCode() const { return shutdown_ ? 0 : 1; }

private:
    struct OpenDocument {
        std::string text;
        int version = 0;
        std::unique_ptr<StoryDocument> analysed;  // of `text`, or null while a change waits
        std::shared_ptr<const StoryNames> lastNames;
    };
    using Request = nlohmann::json (LanguageServer::*)(const nlohmann::json& params);
    using Notification = void (LanguageServer::*)(const nlohmann::json& params);

    void Dispatch(const nlohmann::json& message);
    void SendError(const nlohmann::json& id, ErrorCode code, const std::string& message);

    nlohmann::json Initialize(const nlohmann::json& params);
    nlohmann::json Shutdown(const nlohmann::json& params);
    nlohmann::json Completion(const nlohmann::json& params);
    nlohmann::json Hover(const nlohmann::json& params);
    nlohmann::json SignatureHelp(const nlohmann::json& params);
    nlohmann::json Definition(const nlohmann::json& params);
    nlohmann::json References(const nlohmann::json& params);
    nlohmann::json DocumentSymbols(const nlohmann::json& params);
    nlohmann::json CodeActions(const nlohmann::json& params);
    void Initialized(const nlohmann::json& params);
    void Exit(const nlohmann::json& params);
    void DidOpen(const nlohmann::json& params);
    void DidChange(const nlohmann::json& params);
    void DidClose(const nlohmann::json& params);

    // The analysed document a request names (analysed now if a change waits); throws InvalidParams.
    const StoryDocument& Document(const nlohmann::json& params);
    void Analyse(const std::string& uri, OpenDocument& document);
    std::vector<std::filesystem::path> RootsFor(const std::string& uri) const;
    // The script name under the cursor: a word read as one, or a SCRIPT's NAME.
    std::string ScriptNameUnder(const StoryDocument& document, std::size_t offset) const;

    static const std::map<std::string_view, Request>& Requests();
    static const std::map<std::string_view, Notification>& Notifications();

    ServerOptions options_;
    Send send_;
    bool initialized_ = false;
    bool shutdown_ = false;
    bool exited_ = false;
    std::map<std::string, OpenDocument> documents_;
    std::set<std::string> pending_;  // documents changed since their last analysis
};

// Serves one client on `in` and `out` until "exit" or the end of the input; returns the exit code.
int RunServer(std::istream& in, std::ostream& out, ServerOptions options);

// The path of a "file:" URI (percent escapes decoded); empty for another scheme.
std::filesystem::path PathOfUri(std::string_view uri);
std::string UriOfPath(const std::filesystem::path& path);

}  // namespace lf::lsp
