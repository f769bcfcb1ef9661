// Reading the content manifest: tab-separated rows, '#' comment lines, every field checked so a typo in
// the table fails the build with the line that holds it.
#include "tools/gen/Manifest.h"

#include "engine/core/FileRead.h"

#include <charconv>
#include <set>
#include <sstream>

namespace lf::gen {

namespace {

// Turns the table text into checked entries, or into one error for the first bad row. LoadManifest
// reads the file and passes its text to ParseManifest, which splits rows into fields, checks names
// and then reads the size by file extension: seconds for sounds, pixels for pictures. Split keeps
// empty fields, also at the end, so the field count reveals a missing tab. Rows come back in table
// order.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        std::string::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Takes only a whole positive number: "720" passes, while "", "0", "-5", "720x2" and values too
// large for an int fail. The value may have been changed even when the result is false.
bool ParseInt(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0;
}

// The length test comes first because the subtraction would wrap around for a text shorter than
// the suffix. Case matters, so ".PNG" is not a picture.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsSoundFile(const std::string& file) {
    return EndsWith(file, ".wav") || EndsWith(file, ".ogg");
}

bool IsPictureFile(const std::string& file) {
    return EndsWith(file, ".png") || EndsWith(file, ".jpg");
}

}  // namespace

// A text with only comments and blank lines is valid and gives an empty list, which differs from
// nullopt.
std::optional<std::vector<ManifestEntry>> ParseManifest(const std::string& text, std::string& error) {
    std::vector<ManifestEntry> entries;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string row;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        error = std::to_string(lineNumber) + ": " + message;
        return std::nullopt;
    };
    while (std::getline(in, row)) {
        // Counted before rows are skipped, so the number matches what an editor shows.
        ++lineNumber;
        // Removes the carriage return of Windows line ends, which would otherwise stick to the
        // description and make blank lines look like rows with one field.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> fields = Split(row, '\t');
        if (fields.size() != 6)
            return fail("expected 6 tab-separated fields, found " + std::to_string(fields.size()));
        ManifestEntry entry;
        entry.file = fields[0];
        entry.kind = fields[2];
        entry.style = fields[3];
        entry.description = fields[5];
        entry.line = lineNumber;
        // Names are plain, without folders, and serve as the key for the duplicate check below.
        if (entry.file.empty() || entry.file.find('/') != std::string::npos)
            return fail("bad file name '" + entry.file + "'");
        if (!seen.insert(entry.file).second) return fail(entry.file + " is listed twice");
        if (entry.kind.empty() || entry.style.empty())
            return fail(entry.file + ": kind and style are required");
        // "-" stands for no caption, while "A|B" gives two lines.
        if (fields[4] != "-") entry.lines = Split(fields[4], '|');
        const std::string& size = fields[1];
        if (IsSoundFile(entry.file)) {
            char* end = nullptr;
            entry.seconds = std::strtod(size.c_str(), &end);
            // After the number exactly "s" must remain: "0.25s" passes, "0.25" and "0.25sec" do
            // not. The range is written as a negated test so that "nans", which strtod reads as a
            // number, fails as well. Being above 0 is also what isSound() relies on.
            if (size.empty() || end == size.c_str() || std::string(end) != "s" ||
                !(entry.seconds > 0 && entry.seconds < 600))
                return fail(entry.file + ": a sound's size is its length in seconds, like 0.25s");
            // Compares two yes/no answers, so it refuses both music in a .wav and any other kind
            // in an .ogg.
            if (EndsWith(entry.file, ".ogg") != (entry.kind == "music"))
                return fail(entry.file + ": music is .ogg and only music is .ogg");
        } else if (IsPictureFile(entry.file)) {
            // Splits at the first x: "1280x720" gives 1280 and 720. A second x stays in the height
            // and makes ParseInt refuse it.
            std::string::size_type x = size.find('x');
            if (x == std::string::npos || !ParseInt(size.substr(0, x), entry.width) ||
                !ParseInt(size.substr(x + 1), entry.height) || entry.width > 8192 || entry.height > 8192)
                return fail(entry.file + ": a picture's size is WIDTHxHEIGHT, like 1280x720");
        } else {
            return fail(entry.file + ": only .png, .jpg, .wav and .ogg files are generated");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<ManifestEntry>> LoadManifest(const std::string& path, std::string& error) {
    std::optional<std::string> text = ReadWholeFile(path, {.streams = true});
    if (!text) {
        error = path + ": cannot read";
        return std::nullopt;
    }
    std::optional<std::vector<ManifestEntry>> entries = ParseManifest(*text, error);
    // ParseManifest's error already starts with the row number, so a bad row 12 reads "path:12:
    // message".
    if (!entries) error = path + ":" + error;
    return entries;
}

}  // namespace lf::gen
