// Every file of the manifest as the build assembled it: present, decodable at its listed size or length,
// quiet, and distinct from its siblings; the font and its licence beside them.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "tools/gen/Manifest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = LANTERNFLY_RESOURCE_DIR;

// Loudest sample a bundled sound may have, as a fraction of full scale.
constexpr double kQuietPeak = 0.5;

// A manifest that fails to load is recorded as a test failure and comes back as an empty list. The
// callers' loops then run zero times, and this recorded failure is what keeps such a test from
// passing. EXPECT is needed here because ASSERT cannot be used in a function that returns a value.
std::vector<lf::gen::ManifestEntry> Manifest() {
    std::string error;
    auto entries = lf::gen::LoadManifest(CONTENT_MANIFEST, error);
    EXPECT_TRUE(entries) << error;
    return entries ? *entries : std::vector<lf::gen::ManifestEntry>{};
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Converts whatever pixel format the file decodes to into four bytes per pixel in R, G, B, A
// order, which the comparisons below rely on. The decoded original is freed on return; the caller
// owns the converted surface, and a null result means that loading or converting failed.
Surface LoadRgba(const fs::path& path) {
    Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// Mean absolute difference of two same-sized RGBA pictures, per channel, 0..255.
double MeanDifference(const SDL_Surface& a, const SDL_Surface& b) {
    double sum = 0;
    for (int y = 0; y < a.h; ++y) {
        // Rows are found through the pitch because a row may be padded beyond w * 4 bytes. The
        // inner loop stops at w * 4, so padding never enters the sum.
        const auto* ra = static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch;
        const auto* rb = static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch;
        for (int i = 0; i < a.w * 4; ++i) sum += std::abs(ra[i] - rb[i]);
    }
    // The cast makes the whole product a double. Two 2x1 pictures that differ by 16 in a single
    // channel give 16 / (2 * 1 * 4) = 2.0. The size of a is used for both, so the pictures must
    // match in size and must not be empty.
    return sum / (static_cast<double>(a.w) * a.h * 4);
}

double Peak(const std::int16_t* samples, size_t count) {
    int peak = 0;
    // Samples are widened to int because -32768 has no positive counterpart in 16 bits.
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    // Dividing by 32768 maps the lowest sample to exactly 1.0, and a sample of 16384 to 0.5. No
    // samples at all give 0.
    return peak / 32768.0;
}

class ResourceFiles : public testing::Test {
protected:
    // Runs once for the whole suite, so the tests share the opened libraries. The driver must be
    // chosen before SDL_Init starts audio, and the 0 passed to setenv keeps a driver already set
    // in the environment.
    static void SetUpTestSuite() {
        // Decoding needs an opened mixer but no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), 0) << IMG_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        // Mix_Init returns a set of flags, so the Ogg bit is masked out before it is tested.
        ASSERT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << Mix_GetError();
        // The mixer converts the chunks it loads to the format opened here, which is why the music
        // test measures in the mixer's terms and not the file's.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    // Closes in reverse order: the device before the mixer's decoders, and SDL last because the
    // other libraries rest on it.
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(ResourceFiles, PicturesDecodeAtTheirListedSizeAndShowSomething) {
    for (const auto& entry : Manifest()) {
        if (entry.isSound()) continue;
        SCOPED_TRACE(entry.file);
        Surface picture = LoadRgba(kResources / entry.file);
        ASSERT_TRUE(picture) << IMG_GetError();
        EXPECT_EQ(picture->w, entry.width);
        EXPECT_EQ(picture->h, entry.height);
        // Not one flat colour: something is drawn.
        const auto* first = static_cast<const std::uint32_t*>(picture->pixels);
        // Both loops end at the first pixel that differs from the top left one. Whole 32-bit
        // pixels are compared, so a change in alpha alone counts.
        bool varied = false;
        for (int y = 0; y < picture->h && !varied; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch);
            for (int x = 0; x < picture->w && !varied; ++x) varied = row[x] != *first;
        }
        EXPECT_TRUE(varied);
    }
}

TEST_F(ResourceFiles, SiblingPicturesLookDifferent) {
    // Pictures of one kind, size and caption but another style are states or animation frames of one
    // thing (a button and its pressed look, the lantern's frames): the player must see them change.
    std::vector<lf::gen::ManifestEntry> entries = Manifest();
    int pairs = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a picture with itself.
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const auto &a = entries[i], &b = entries[j];
            if (a.isSound() || a.kind != b.kind || a.width != b.width || a.height != b.height ||
                a.lines != b.lines || a.style == b.style)
                continue;
            SCOPED_TRACE(a.file + " / " + b.file);
            Surface pa = LoadRgba(kResources / a.file), pb = LoadRgba(kResources / b.file);
            ASSERT_TRUE(pa && pb);
            // A change of 50 in every channel over 5% of the picture averages 2.5 and passes; over
            // 3% it averages 1.5 and fails.
            EXPECT_GT(MeanDifference(*pa, *pb), 2.0);
            ++pairs;
        }
    }
    // Without a minimum, a manifest in which no pair matched would pass without comparing
    // anything.
    EXPECT_GE(pairs, 10);  // the buttons and the lantern frames at least
}

TEST_F(ResourceFiles, EffectsAndVoicesAreQuietWavesOfTheirListedLength) {
    for (const auto& entry : Manifest()) {
        if (!entry.isSound() || entry.isMusic()) continue;
        SCOPED_TRACE(entry.file);
        SDL_AudioSpec wav;
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        ASSERT_TRUE(SDL_LoadWAV((kResources / entry.file).c_str(), &wav, &data, &bytes)) << SDL_GetError();
        // The byte count is halved and the buffer is read as 16-bit samples below, so the format
        // has to be settled first.
        ASSERT_EQ(wav.format, AUDIO_S16LSB);
        size_t samples = bytes / 2;
        // The count covers all channels together, hence both divisions. A mono sound of 0.25 s at
        // 44100 Hz has 11025 samples in 22050 bytes.
        EXPECT_NEAR(static_cast<double>(samples) / wav.channels / wav.freq, entry.seconds, 0.01);
        // The peak is taken while the buffer still exists; the checks on it can wait until after
        // the free.
        double peak = Peak(reinterpret_cast<const std::int16_t*>(data), samples);
        SDL_FreeWAV(data);
        EXPECT_LT(peak, kQuietPeak);
        EXPECT_GT(peak, 0.05);  // audible
    }
}

TEST_F(ResourceFiles, MusicDecodesFromOggVorbisAtItsListedLength) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Asks for what the mixer really opened, since a device may not grant the requested rate or
    // channel count.
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const auto& entry : Manifest()) {
        if (!entry.isMusic()) continue;
        SCOPED_TRACE(entry.file);
        ASSERT_EQ(fs::path(entry.file).extension(), ".ogg");
        // Loading the music as a chunk decodes the whole file into memory, so its length and peak
        // can be measured without playing it.
        std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk(
            Mix_LoadWAV((kResources / entry.file).c_str()), Mix_FreeChunk);
        ASSERT_TRUE(chunk) << Mix_GetError();
        size_t samples = chunk->alen / 2;
        // The tolerance grows with the length: a loop of 8 s may be off by 0.16 s.
        EXPECT_NEAR(static_cast<double>(samples) / channels / frequency, entry.seconds, entry.seconds * 0.02);
        double peak = Peak(reinterpret_cast<const std::int16_t*>(chunk->abuf), samples);
        EXPECT_LT(peak, kQuietPeak);
        EXPECT_GT(peak, 0.05);
    }
}

TEST_F(ResourceFiles, KoreanFontAndItsLicenceAreBundled) {
    TTF_Font* font = TTF_OpenFont((kResources / "nanum.ttf").c_str(), 20);
    ASSERT_TRUE(font) << TTF_GetError();
    for (Uint32 glyph : {0xAC80u /* 검 */, 0xD3B8u /* 편 */, 0xC9C0u /* 지 */})
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, glyph));
    TTF_CloseFont(font);
    // file_size throws when the file is missing, which also fails the test.
    EXPECT_GT(fs::file_size(kResources / "nanum-copyright.txt"), 100u);
}

}  // namespace
