// What the torch shows in the dark room, as the `lanternfly` player draws it: where the beam rests, the
// room picture reads through the beam's veil, and what the beam misses stays black.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/platform/sdl/SdlImageCodec.h"

namespace {

namespace fs = std::filesystem;

// Started at "Finale_DarkRoom", the machine room fades in, the taps end its line and the torch comes on at
// frame 184. The beam then rests at (820, 380), 340 below the top, from 10.4 s to 12 s of its sweep:
// frames 809 to 905.
constexpr int kLaunchFrame = 184;
constexpr int kShotFrame = 853;
constexpr float kBeamX = 820, kBeamY = 340, kBeamRadius = 230;

struct Shot {
    std::string trace;
    std::vector<std::uint8_t> rgba;  // 1280 x 720
};

Shot PlayTheDarkRoom() {
    const fs::path dir = fs::temp_directory_path() / ("lanternfly-dark-room-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "taps.txt") << "123 tap 640 60\n183 tap 640 60\n";
    const std::string command =
        std::string(PLAYER_EXECUTABLE) + " --headless --frames " + std::to_string(kShotFrame + 1) +
        " --start-scene Finale_DarkRoom --resources '" + LANTERNFLY_RESOURCE_DIR + "' --writable '" +
        (dir / "save").string() + "' --input '" + (dir / "taps.txt").string() + "' --trace '" +
        (dir / "trace.jsonl").string() + "' --screenshot " + std::to_string(kShotFrame) + ":'" +
        (dir / "shot.png").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    Shot shot;
    std::ifstream trace(dir / "trace.jsonl", std::ios::binary);
    shot.trace.assign(std::istreambuf_iterator<char>(trace), std::istreambuf_iterator<char>());
    const std::optional<std::string> bytes = lf::ReadWholeFile((dir / "shot.png").string());
    std::optional<lf::Image> image = bytes ? lf::SdlImageCodec().decode(*bytes) : std::nullopt;
    if (image && image->width == 1280 && image->height == 720) shot.rgba = std::move(image->rgba);
    fs::remove_all(dir);
    return shot;
}

TEST(DarkRoomPicture, TheRoomReadsThroughTheBeamAndTheRestStaysBlack) {
    const Shot shot = PlayTheDarkRoom();
    ASSERT_NE(shot.trace.find("{\"frame\":" + std::to_string(kLaunchFrame) +
                              R"(,"type":"event","words":["함수호출","callDarkRoom"]})"),
              std::string::npos)
        << "the torch came on at another frame: the shot no longer shows the beam at rest";
    ASSERT_EQ(shot.rgba.size(), std::size_t(1280) * 720 * 4);

    // The beam's veil brightens each ring around its middle evenly, so what varies along a ring is the
    // room. Rings of 4 pixels out to 160 (where the veil still lets the room through), each scored by
    // the standard deviation of its pixels' brightness.
    constexpr int kRingWidth = 4, kRings = 40;
    std::vector<double> sum(kRings), sumSquares(kRings), count(kRings);
    int litOutside = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const std::uint8_t* p = &shot.rgba[(std::size_t(y) * 1280 + x) * 4];
            const double brightness = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            const double distance = std::hypot(x + 0.5 - kBeamX, y + 0.5 - kBeamY);
            if (distance > kBeamRadius + 4) {
                litOutside += brightness > 1;
            } else if (const int ring = int(distance) / kRingWidth; ring < kRings) {
                sum[ring] += brightness;
                sumSquares[ring] += brightness * brightness;
                ++count[ring];
            }
        }
    }
    EXPECT_EQ(litOutside, 0) << "pixels lit outside the beam";
    double spread = 0;
    for (int ring = 0; ring < kRings; ++ring) {
        const double mean = sum[ring] / count[ring];
        spread += std::sqrt(std::max(0.0, sumSquares[ring] / count[ring] - mean * mean));
    }
    spread /= kRings;
    // The nearly black room this replaced scored 2.4 here, a grey fog with nothing in it; the floodlit
    // machine room scores 13.
    EXPECT_GE(spread, 8.0) << "the room shows too little through the beam";
}

}  // namespace
