// lanternfly-gen: draws and synthesizes the bundled sample content from the manifest. Pictures are
// written as PNG or JPEG into the output folder; effects and voices as WAV; music as WAV into the music
// folder, for the build to encode as Ogg Vorbis. Exit code 0: all written, 1: a row failed, 2: bad usage.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/gen/Canvas.h"
#include "tools/gen/Manifest.h"
#include "tools/gen/Pictures.h"
#include "tools/gen/Sounds.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lanternfly-gen --manifest FILE --out DIR [--music-out DIR] [--font FILE] [--only NAME]\n"
    "Draws every picture and synthesizes every sound the manifest lists into DIR. Music rows (.ogg) are\n"
    "written as NAME.wav into the music folder (default DIR) for encoding.\n"
    "  --font FILE   the TTF for captions (default: NanumGothic of fonts-nanum)\n"
    "  --only NAME   only the row of that file\n"
    "Exit code: 0 all written, 1 a row failed, 2 bad usage.\n";

// Returns the exit code, so that main can report and leave in one statement.
int Usage(const std::string& message) {
    std::cerr << "lanternfly-gen: " << message << "\n" << kUsage;
    return 2;
}

// Owns the surface made by the canvas and frees it whether or not the encoding worked.
bool SavePicture(const lf::gen::Canvas& canvas, const fs::path& path) {
    SDL_Surface* surface = canvas.ToSurface();
    if (!surface) return false;
    int result;
    // JPEG has no transparency, so the picture is first converted to plain RGB. Any extension
    // other than ".jpg" is written as PNG.
    if (path.extension() == ".jpg") {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        // A failed conversion counts as a failed save. SDL_FreeSurface accepts the null pointer
        // that it leaves.
        result = rgb ? IMG_SaveJPG(rgb, path.string().c_str(), 90) : -1;
        SDL_FreeSurface(rgb);
    } else {
        result = IMG_SavePNG(surface, path.string().c_str());
    }
    SDL_FreeSurface(surface);
    return result == 0;
}

}  // namespace

// Reads the options, loads the manifest, starts the libraries and then handles one row at a time.
// A failed row is reported and counted, and the others still run.
int main(int argc, char** argv) {
    std::string manifestPath, outDir, musicDir, only;
    std::string fontPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // The name is checked before its value, so a mistyped option at the end is called unknown
        // rather than said to lack a value.
        if (arg != "--manifest" && arg != "--out" && arg != "--music-out" && arg != "--font" &&
            arg != "--only")
            return Usage("unknown argument " + arg);
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        // Steps over the value, whatever it looks like. An option given twice keeps the last one.
        std::string value = argv[++i];
        if (arg == "--manifest") manifestPath = value;
        if (arg == "--out") outDir = value;
        if (arg == "--music-out") musicDir = value;
        if (arg == "--font") fontPath = value;
        if (arg == "--only") only = value;
    }
    if (manifestPath.empty() || outDir.empty()) return Usage("--manifest and --out are required");
    if (musicDir.empty()) musicDir = outDir;

    std::string error;
    auto entries = lf::gen::LoadManifest(manifestPath, error);
    if (!entries) {
        std::cerr << error << "\n";
        return 1;
    }
    std::error_code ec;
    // Errors are not examined here; a folder that is missing after this shows up as a failed write
    // of its rows.
    fs::create_directories(outDir, ec);
    fs::create_directories(musicDir, ec);
    // IMG_Init returns the formats it has ready, so both bits must be present, not just a value
    // other than zero.
    if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) !=
                               (IMG_INIT_PNG | IMG_INIT_JPG)) {
        std::cerr << "lanternfly-gen: cannot start SDL_ttf or SDL_image: " << SDL_GetError() << "\n";
        return 1;
    }
    int failures = 0, written = 0;
    {
        // The block ends the life of `fonts` before TTF_Quit below, because fonts have to be
        // closed while SDL_ttf is still running.
        lf::gen::Fonts fonts(fontPath);
        // Tries one size up front, so a wrong font path gives a single message instead of one for
        // each captioned picture.
        if (!fonts.at(20)) {
            std::cerr << "lanternfly-gen: cannot open font " << fontPath << ": " << TTF_GetError() << "\n";
            return 1;
        }
        for (const lf::gen::ManifestEntry& entry : *entries) {
            if (!only.empty() && entry.file != only) continue;
            // Counts rows that were picked, including those that fail later. Zero at the end means
            // an empty manifest or an --only name that matches nothing.
            ++written;
            // Prints the manifest's file and line in the form editors can jump to. It does not
            // leave the row by itself, so callers with nothing to write must `continue`.
            auto fail = [&](const std::string& message) {
                std::cerr << manifestPath << ":" << entry.line << ": error: " << entry.file << ": " << message
                          << "\n";
                ++failures;
            };
            if (entry.isSound()) {
                auto samples = lf::gen::SynthesizeSound(entry, error);
                if (!samples) {
                    fail(error);
                    continue;
                }
                // Music listed as "title.ogg" is written as "title.wav", while other sounds keep
                // their listed name.
                fs::path target = entry.isMusic()
                                      ? fs::path(musicDir) / fs::path(entry.file).replace_extension(".wav")
                                      : fs::path(outDir) / entry.file;
                if (!lf::gen::WriteWav(target.string(), *samples)) fail("cannot write " + target.string());
            } else {
                auto canvas = lf::gen::DrawPicture(entry, fonts, error);
                if (!canvas) {
                    fail(error);
                    continue;
                }
                fs::path target = fs::path(outDir) / entry.file;
                if (!SavePicture(*canvas, target))
                    fail("cannot write " + target.string() + ": " + SDL_GetError());
            }
        }
    }
    IMG_Quit();
    TTF_Quit();
    // A mistyped --only name would otherwise end as success with nothing done.
    if (written == 0) {
        std::cerr << "lanternfly-gen: no row of " << manifestPath << " is " << (only.empty() ? "there" : only)
                  << "\n";
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
