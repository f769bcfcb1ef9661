// The manifest of the bundled sample content: one row per picture or sound, with its size and what to
// draw or synthesize. The generator, the build and the resource tests all read the same table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lf::gen {

struct ManifestEntry {
    std::string file;  // resource file name, as scripts and screens ask for it
    int width = 0;     // pictures: pixel size; 0 for sounds
    int height = 0;
    double seconds = 0;              // sounds: length; 0 for pictures
    std::string kind;                // what sort of thing: room, button, box, effect, music, ...
    std::string style;               // the variant of that kind
    std::vector<std::string> lines;  // caption lines (empty for none)
    std::string description;         // what the file shows, for people
    int line = 0;                    // line in the manifest, for messages

    bool isSound() const { return seconds > 0; }
    bool isMusic() const { return kind == "music"; }
};

// Parses the manifest text. On a malformed row returns nullopt and sets `error` to "LINE: message".
std::optional<std::vector<ManifestEntry>> ParseManifest(const std::string& text, std::string& error);

// Reads and parses the file at `path`; `error` names the file on failure.
std::optional<std::vector<ManifestEntry>> LoadManifest(const std::string& path, std::string& error);

}  // namespace lf::gen
