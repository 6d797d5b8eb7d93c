// What a phone's player feels: a tap as a piece lands, a longer pulse as lines clear and a pattern at
// the game's end, all silenced with the sound by its toggle.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/Vibrations.h"
#include "flow/PlayKit.h"
#include "platform/core/Log.h"
#include "platform/system/Haptics.h"

namespace octo {
namespace {

using Pattern = std::vector<int>;

// A vibrator that keeps every pattern it is asked for, in order.
class RecordingVibrator final : public Vibrator {
public:
    explicit RecordingVibrator(std::vector<Pattern>& felt) : felt_(&felt) {}
    void Vibrate(std::span<const int> patternMs) override {
        felt_->emplace_back(patternMs.begin(), patternMs.end());
    }

private:
    std::vector<Pattern>* felt_;
};

template <std::size_t N>
Pattern Of(const std::array<int, N>& pattern) {
    return {pattern.begin(), pattern.end()};
}

struct DropCase {
    std::string name;
    std::string board;
    std::string tray;
    int slot;
    Vector2Int square;
    // With the sound on.
    std::vector<Pattern> felt;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

const DropCase kDrops[] = {
    {"ALanding",
     test::BoardOf({}),
     test::TrayOf(test::kRedCube, test::kBlueCube, "0"),
     0,
     {3, 3},
     {Of(Vibrations::kLand)}},
    // The clear comes as the cubes land, and is felt in place of the landing.
    {"AClear",
     test::BoardOf({"...11111"}),
     test::TrayOf(test::kRedCube, test::kPinkBar, "0"),
     1,
     {0, 0},
     {Of(Vibrations::kClear)}},
    {"TheLastDrop",
     test::kCheckerboard,
     test::kCubeAndDomino,
     0,
     {0, 0},
     {Of(Vibrations::kLand), Of(Vibrations::kLose)}},
};

class AVibratingDrop : public ::testing::TestWithParam<std::tuple<DropCase, bool>> {};

TEST_P(AVibratingDrop, IsFeltOnlyWithTheSoundOn) {
    const auto& [drop, soundOn] = GetParam();
    LogCapture quiet;
    auto w = test::Resume(drop.board, drop.tray);
    std::vector<Pattern> felt;
    w->session.world.Service<Haptics>().SetVibrator(std::make_unique<RecordingVibrator>(felt));
    if (!soundOn) {
        ASSERT_TRUE(w->touch.Tap("sound button"));
        w->Frames(2);
        ASSERT_FALSE(AudioManager::EnableSound());
    }
    w->Place(drop.slot, drop.square);
    w->Seconds(2);
    EXPECT_EQ(felt, soundOn ? drop.felt : std::vector<Pattern>{});
}

INSTANTIATE_TEST_SUITE_P(Table, AVibratingDrop,
                         ::testing::Combine(::testing::ValuesIn(kDrops), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<DropCase, bool>>& named) {
                             return std::get<0>(named.param).name +
                                    (std::get<1>(named.param) ? "WithSound" : "WithoutSound");
                         });

}  // namespace
}  // namespace octo
