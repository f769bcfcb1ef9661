// SDL_mixer audio: what is heard is recorded through SDL's disk driver (running faster than real time)
// and measured; ids, channels and state are checked on the dummy driver and without any device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/RecordingAudioBackend.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TableRow.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;         // the backend opens 44.1 kHz stereo 16-bit
constexpr double kFullPeak = 16384;  // the fixtures are sine tones at half of full scale

// Where the sound starts: the device runs a little before the first play.
size_t soundStart(const std::vector<int16_t>& s) {
    return size_t(std::find_if(s.begin(), s.end(), [](int16_t v) { return std::abs(v) > 300; }) - s.begin());
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setResourceRoots({LF_PLATFORM_FIXTURES_DIR});
        driver_ = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays in real time, heard by no one
    }
    void TearDown() override {
        SDL_setenv("SDL_AUDIODRIVER", driver_.c_str(), 1);
        FileUtils::getInstance()->reset();
    }
    // A backend whose output goes to a file, written about 20 times faster than it would be heard.
    std::unique_ptr<SdlAudioBackend> recordingBackend() {
        recording_ = std::filesystem::temp_directory_path() /
                     ("lf-audio-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
        SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);
        return std::make_unique<SdlAudioBackend>();
    }
    // Waits until the sound has started and `seconds` more are recorded, then returns the left channel
    // from the device's first sample. How much silence comes before the first play depends on how busy
    // the machine is, so the wait is measured from the sound's start, not from the device's.
    std::vector<int16_t> recorded(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<int16_t> left;
        for (;;) {
            left = leftChannel();
            const size_t start = soundStart(left);
            if (start < left.size() && left.size() - start >= size_t(seconds * kRate)) break;
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return left;
    }
    std::vector<int16_t> leftChannel() const {
        std::ifstream in(recording_, std::ios::binary);
        std::vector<int16_t> left;
        int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
        return left;
    }
    void TearDownRecording() {
        std::error_code ignored;
        std::filesystem::remove(recording_, ignored);
    }

    std::string driver_;
    std::filesystem::path recording_;
};

// The loudest sample between two times after the sound's start.
double peak(const std::vector<int16_t>& s, size_t start, double from, double to) {
    int best = 0;
    for (size_t i = start + size_t(from * kRate); i < std::min(s.size(), start + size_t(to * kRate)); ++i)
        best = std::max(best, std::abs(int(s[i])));
    return best;
}

TEST_F(AudioTest, MusicLoopsOrEndsAtItsVolume) {
    struct Case {
        bool loop;
        float volume;
        double peakAfterEnd;  // the track lasts 0.25 s; what is heard from 0.5 s to 0.9 s
    };
    const Case cases[] = {Case{true, 0.5f, 0.5 * kFullPeak}, Case{false, 1.0f, 0}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.loop ? "looping" : "once", "volume", c.volume));
        auto audio = recordingBackend();
        ASSERT_TRUE(audio->hasDevice());
        audio->setMusicVolume(c.volume);
        audio->playMusic("music.ogg", c.loop);
        const std::vector<int16_t> sound = recorded(1.2);
        const size_t start = soundStart(sound);
        ASSERT_LT(start, sound.size()) << "no music heard";
        EXPECT_NEAR(peak(sound, start, 0.05, 0.2), c.volume * kFullPeak, 0.1 * kFullPeak);
        EXPECT_NEAR(peak(sound, start, 0.5, 0.9), c.peakAfterEnd, 0.1 * kFullPeak);
        EXPECT_EQ(audio->isMusicPlaying(), c.loop);
        audio.reset();
        TearDownRecording();
    }
}

TEST_F(AudioTest, EffectsPlayAtTheEffectsVolume) {
    auto audio = recordingBackend();
    audio->setEffectsVolume(0.25f);
    EXPECT_NE(audio->playEffect("beep.wav", false), 0u);
    const std::vector<int16_t> sound = recorded(0.6);
    const size_t start = soundStart(sound);
    ASSERT_LT(start, sound.size()) << "no effect heard";
    EXPECT_NEAR(peak(sound, start, 0.02, 0.15), 0.25 * kFullPeak, 0.05 * kFullPeak);
    EXPECT_LT(peak(sound, start, 0.3, 0.6), 50);  // the 0.2 s effect played once
    audio.reset();
    TearDownRecording();
}

TEST_F(AudioTest, AnEffectIdStopsOnlyItsOwnSound) {
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.hasDevice());
    const unsigned first = audio.playEffect("beep.wav", true);
    ASSERT_NE(first, 0u);
    const int channel = audio.channelOf(first);
    ASSERT_GE(channel, 0);
    EXPECT_NE(Mix_Playing(channel), 0);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_EQ(Mix_Playing(channel), 0);

    // A new sound on the freed channel is not stopped through the old id.
    const unsigned second = audio.playEffect("beep.wav", true);
    EXPECT_NE(second, first);
    EXPECT_EQ(audio.channelOf(second), channel);
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(second));

    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    audio.setMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);

    // The mixer stamps a pause with SDL_GetTicks() and takes 0 as "not paused": within the first
    // millisecond after SDL started a pause would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(0);
    audio.pauseAllEffects();
    EXPECT_NE(Mix_Paused(channel), 0);
    audio.resumeAllEffects();
    EXPECT_EQ(Mix_Paused(channel), 0);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
}

TEST_F(AudioTest, MissingFilesLogOneLineAndPlayNothing) {
    SdlAudioBackend audio;
    LogCapture log;
    audio.playMusic("absent.ogg", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.playEffect("absent.wav", false), 0u);
    audio.preloadEffect("absent2.wav");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.count("absent.ogg"), 1);
    EXPECT_EQ(log.count("absent.wav"), 1);
    EXPECT_EQ(log.count("absent2.wav"), 1);
}

// What a window says of a sound that cannot play, a headless run says too: the mixer (with a device and
// without) and the recording backend read sounds alike and judge a file by its first bytes.
TEST_F(AudioTest, ABrokenSoundIsReportedAlikeInAWindowAndHeadless) {
    const ScratchDir dir("lf-audio-broken");
    std::ofstream(dir / "empty.wav");
    std::ofstream(dir / "noise.wav") << std::string(2000, '\x5a');
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.ogg");
    std::ofstream(dir / "big.ogg") << "OggS";
    fs::resize_file(dir / "big.ogg", (128 << 20) + 1);  // sparse: no disk space taken
    FileUtils::getInstance()->setResourceRoots({dir.string(), LF_PLATFORM_FIXTURES_DIR});
    const struct {
        const char* file;
        const char* line;  // null: it plays
    } cases[] = {
        {"absent.wav", "Audio: cannot find absent.wav"},
        {"empty.wav", "Audio: cannot play empty.wav: the file is empty"},
        {"noise.wav", "Audio: cannot play noise.wav: not a sound file"},
        {"pipe.wav", "Audio: cannot read pipe.wav: not a regular file"},
        {"folder.ogg", "Audio: cannot read folder.ogg: not a regular file"},
        {"big.ogg", "Audio: cannot read big.ogg: larger than 128 MB"},
        {"beep.wav", nullptr},
    };
    SdlAudioBackend window;
    ASSERT_TRUE(window.hasDevice());
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioBackend silent;
    RecordingAudioBackend headless;
    const std::pair<const char*, AudioBackend*> backends[] = {
        {"window", &window}, {"no device", &silent}, {"headless", &headless}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (const auto& [name, backend] : backends) {
            SCOPED_TRACE(RowLabel(i, cases[i].file, name));
            LogCapture log;
            backend->playEffect(cases[i].file, false);
            backend->playMusic(cases[i].file, false);
            const std::vector<std::string> once =
                cases[i].line ? std::vector<std::string>{cases[i].line} : std::vector<std::string>{};
            std::vector<std::string> twice = once;
            twice.insert(twice.end(), once.begin(), once.end());
            EXPECT_EQ(log.lines(), twice);
        }
    }
}

// No sound card (as on CI): one line, then the same ids, volumes and state as with one.
TEST_F(AudioTest, WithoutADeviceStateIsKept) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    SdlAudioBackend audio;
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(log.lines().size(), 1u);

    audio.playMusic("music.ogg", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.setMusicVolume(0.3f);
    audio.setEffectsVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);

    const unsigned a = audio.playEffect("beep.wav", true), b = audio.playEffect("beep.wav", false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    EXPECT_EQ(audio.playEffect("absent.wav", false), 0u);
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(log.lines().size(), 2u);  // the device line and absent.wav
}

}  // namespace
}  // namespace lf::test
