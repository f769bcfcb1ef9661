// libFuzzer targets, one per reader of outside bytes. Each executable is this file built with
// LANTERNFLY_FUZZ_READER naming its reader; the bytes reach the reader the way the game gives them
// (a resource file, a file in the writable directory, the player's input file, the language server's
// standard input).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "data/CDataManager.h"
#include "data/CItemInfoManager.h"
#include "data/CSceneInfoManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/XmlScan.h"
#include "player/InputTimeline.h"
#include "script/CScriptLayer.h"
#include "tests/support/ScriptReference.h"
#include "tools/lsp/LanguageServer.h"

namespace {

namespace fs = std::filesystem;

// A resource root and a writable directory of this process's own.
const fs::path& Dir() {
    static const fs::path dir = [] {
        // In memory where the system offers it: every input is written to a file and read back.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // libFuzzer ends without running atexit handlers: tools/run-fuzz.sh removes what is left.
        fs::path path = base / ("lanternfly-fuzz-" + std::string(LANTERNFLY_FUZZ_READER) + "-" +
                                std::to_string(getpid()));
        fs::create_directories(path / "res");
        fs::create_directories(path / "save");
        lf::FileUtils::getInstance()->setResourceRoots({(path / "res").string()});
        lf::FileUtils::getInstance()->setWritablePath((path / "save").string() + "/");
        return path;
    }();
    return dir;
}

void Put(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

void PutResource(const std::string& name, std::string_view bytes) {
    Put(Dir() / "res" / name, bytes);
}

// Save files are stored as the writable directory, a backslash and the name.
void PutStored(const std::string& name, std::string_view bytes) {
    Put(Dir() / "save" / ("\\" + name), bytes);
}

// The loader's table must be what reading the whole document gives.
void Script(std::string_view bytes) {
    PutResource("ko.xml", bytes);
    CScriptLayer layer;
    layer.LoadScriptFile("ko.xml");
    std::string text(bytes);
    for (std::size_t cr; (cr = text.find('\r')) != std::string::npos;) {
        text.replace(cr, cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1, "\n");
    }
    if (!lf::XmlDepthWithin(text)) {
        if (!g_mapScript.empty() || !LastScriptLoadError()) std::abort();
        return;
    }
    const ScriptReference expected = ReadScriptsWhole(text);
    if (g_mapScript != expected.table || g_mapScriptEventLines != expected.lines ||
        LastScriptLoadError().has_value() == expected.parses) {
        std::abort();  // the streamed reading differs from the whole document's
    }
}

void ItemInfo(std::string_view bytes) {
    PutResource("ItemInfo.xml", bytes);
    CItemInfoManager::getInstance()->loadXMLFile("ItemInfo.xml");
    CItemInfoManager::freeInstance();
}

void SceneInfo(std::string_view bytes) {
    PutResource("SceneInfo.xml", bytes);
    CSceneInfoManager::getInstance()->loadXMLFile("SceneInfo.xml");
    CSceneInfoManager::freeInstance();
}

// A reader of one save file of the data manager.
std::function<void(std::string_view)> Stored(const char* name, std::function<void(CDataManager&)> read) {
    return [name, read](std::string_view bytes) {
        PutStored(name, bytes);
        read(*CDataManager::getInstance());
        CDataManager::freeInstance();
    };
}

void InputTimeline(std::string_view bytes) {
    std::string error;
    lf::play::ParseInputTimeline(std::string(bytes), error);
}

// The language server's input stream: every answer it writes must be a frame of one JSON-RPC object.
void LspMessages(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::ostringstream out;
    lf::lsp::ServerOptions options;
    options.resourceRoots = {Dir() / "res"};
    lf::lsp::RunServer(in, out, options);
    std::istringstream written(out.str());
    lf::lsp::MessageReader reader(written);
    for (lf::lsp::MessageReader::Frame frame = reader.Next();
         frame.status != lf::lsp::MessageReader::Status::End; frame = reader.Next()) {
        const nlohmann::json answer = nlohmann::json::parse(frame.body, nullptr, false);
        if (frame.status != lf::lsp::MessageReader::Status::Message || !answer.is_object() ||
            answer.value("jsonrpc", "") != "2.0")
            std::abort();  // the server wrote something a client cannot read
    }
}

const std::map<std::string, std::function<void(std::string_view)>>& Readers() {
    static const std::map<std::string, std::function<void(std::string_view)>> readers = {
        {"script", Script},
        {"item_info", ItemInfo},
        {"scene_info", SceneInfo},
        {"scene_data", Stored("SceneData.df", [](CDataManager& d) { d.loadScene(); })},
        {"value_data", Stored("ValueData_0.dat", [](CDataManager& d) { d.loadValriable(0); })},
        {"item_data", Stored("ItemData_0.dat", [](CDataManager& d) { d.loadInventory(0); })},
        {"config", Stored("Config.dat", [](CDataManager& d) { d.loadConfiguration(); })},
        {"day_data", Stored("DayData.dat", [](CDataManager& d) { d.loadLastDate(); })},
        {"day_flag", Stored("DayFlag.dat", [](CDataManager& d) { d.loadLastFlag(); })},
        {"comment_flag", Stored("CommnetFlag.dat", [](CDataManager& d) { d.loadCommnetFlag(); })},
        {"input_timeline", InputTimeline},
        {"lsp_messages", LspMessages},
    };
    return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::function<void(std::string_view)>& read = [] {
        // The readers log what they refuse; millions of executions would write gigabytes of it.
        lf::SetLogOutputLevel(std::nullopt);
        Dir();
        return Readers().at(LANTERNFLY_FUZZ_READER);
    }();
    read(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
