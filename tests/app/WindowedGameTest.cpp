// The real program in a real (offscreen) window: what the player sees after the tutorial, read off a
// screenshot where the board's squares are.
#include <gtest/gtest.h>
#include <algorithm>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <nlohmann/json.hpp>

#include "platform/audio/AudioTestKit.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/system/AddressOpener.h"
#include "support/Command.h"
#include "support/GameWorld.h"

namespace octo::test {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 854;
// The tutorial's first drop, and the board as it then stands (its later drops clear it), once the praise
// and the points have risen away from over the squares, while the hand rests on the piece below the board.
constexpr const char* kTutorial = "wait 5\npick 1\ndrag 4 4\nrelease\nwait 5.1\ndump\n";

// The environment given comes last, so that it can override the test's own; standard error goes to the
// file named.
test::CommandRun RunGame(const std::filesystem::path& directory, const std::string& arguments,
                         const std::string& environment = "",
                         const std::filesystem::path& errors = "/dev/null") {
    const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                                environment + " '" + std::string(OCTO_GAME_BINARY) + "' --seed 4 --size " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --data-dir '" +
                                directory.string() + "' " + arguments + " 2>'" + errors.string() + "'";
    return test::RunCommand(command);
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out);
}

// The file's text; empty when there is no such file.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Image {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // The colour at a pixel counted from the bottom-left corner, as touches and cameras count.
    Color At(Vector2 pixel) const {
        const int x = static_cast<int>(pixel.x);
        const int y = height - 1 - static_cast<int>(pixel.y);
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

Image Load(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    image.pixels.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 4));
    return image;
}

// Whether two colours are alike in hue and brightness, however the light falls on a cube's face.
bool Alike(Color seen, Color expected) {
    const float brightness = (seen.r + seen.g + seen.b) / (expected.r + expected.g + expected.b);
    if (brightness < 0.7f || brightness > 1.3f) {
        return false;
    }
    const float dr = seen.r - expected.r * brightness;
    const float dg = seen.g - expected.g * brightness;
    const float db = seen.b - expected.b * brightness;
    return dr * dr + dg * dg + db * db < 0.02f;
}

// Where the centre of each board square is drawn in a window of the test's size.
class BoardPixels {
public:
    BoardPixels() {
        Screen& screen = world_.session.world.Service<Screen>();
        screen.width = kWidth;
        screen.height = kHeight;
        world_.StartGame();
    }

    // A cube's face lies over its square.
    Vector2 Centre(Vector2Int square) {
        const BoardController& board = world_.Board();
        const Vector3 middle = board.boardParent->Position() + board.GetCellPosition(square);
        const Vector3 pixel = Camera::Main(world_.session.world)->WorldToScreenPoint(middle);
        return {pixel.x, pixel.y};
    }

    const GameContent& Content() const { return world_.content; }

private:
    GameWorld world_;
};

class WindowedGameTest : public ::testing::Test {
protected:
    TempFolder folder_;
};

TEST_F(WindowedGameTest, TheTutorialBoardShowsEachCubeInItsColourAndTheEmptySquaresDark) {
    ASSERT_TRUE(WriteText(folder_.Path() / "tutorial.txt", kTutorial));
    const std::filesystem::path picture = folder_.Path() / "tutorial.png";
    const test::CommandRun run =
        RunGame(folder_.Path(), "--script '" + (folder_.Path() / "tutorial.txt").string() +
                                    "' --screenshot '" + picture.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json dump = nlohmann::json::parse(run.out);
    const std::string board = dump.at("board");
    ASSERT_EQ(board.size(), 64u);
    ASSERT_NE(board, std::string(64, '0')) << "the tutorial placed nothing";

    const Image image = Load(picture);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    BoardPixels squares;
    const std::vector<Color32>& palette = squares.Content().patterns.colors;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int colour = board[static_cast<std::size_t>(x + y * 8)] - '0';
            const Color seen = image.At(squares.Centre({x, y}));
            if (colour == 0) {
                EXPECT_LT(seen.r + seen.g + seen.b, 0.75f) << "square " << x << "," << y << " is empty";
            } else {
                EXPECT_TRUE(Alike(seen, palette[static_cast<std::size_t>(colour - 1)].ToColor()))
                    << "square " << x << "," << y << " should show colour " << colour << ", shows " << seen.r
                    << " " << seen.g << " " << seen.b;
            }
        }
    }
}

// Seen through the window's renderer: the colour-blind palette's cubes of every colour, along the bottom
// row, each show the palette's colour around a mark that differs from every other colour's.
TEST_F(WindowedGameTest, TheColourBlindPaletteShowsEachColourAroundAMarkOfItsOwn) {
    nlohmann::json stored;
    stored["ints"] = {{"1st-", 1}, {"score-", 10}, {"palette-", 1}};
    stored["floats"] = {{"save-rate-", 6}};
    stored["strings"] = {{"save-board1-", "1234567" + std::string(57, '0')},
                         {"save-block1-", "1,0,0,1,1,1|1,0,0,1,1,1|1,0,0,1,1,1|"}};
    ASSERT_TRUE(WriteText(folder_.Path() / "prefs.json", stored.dump()));
    ASSERT_TRUE(WriteText(folder_.Path() / "look.txt", "wait 6\n"));
    const std::filesystem::path picture = folder_.Path() / "palette.png";
    const test::CommandRun run =
        RunGame(folder_.Path(), "--script '" + (folder_.Path() / "look.txt").string() + "' --screenshot '" +
                                    picture.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;

    const Image image = Load(picture);
    ASSERT_EQ(image.width, kWidth);
    BoardPixels squares;
    const std::vector<Color32>& palette = squares.Content().patterns.colorBlindColors;
    const float pixelsPerUnit = squares.Centre({1, 0}).x - squares.Centre({0, 0}).x;
    std::vector<std::string> marks;
    for (int x = 0; x < 7; ++x) {
        SCOPED_TRACE(x);
        const Color colour = palette[static_cast<std::size_t>(x)].ToColor();
        const Vector2 centre = squares.Centre({x, 0});
        // Near a corner of its face the cube shows its colour; across the middle, where its mark is.
        EXPECT_TRUE(Alike(image.At(centre + Vector2{0.38f, 0.38f} * pixelsPerUnit), colour));
        std::string mark;
        for (int row = -3; row <= 3; ++row) {
            for (int column = -3; column <= 3; ++column) {
                const Vector2 at = centre + Vector2{static_cast<float>(column), static_cast<float>(row)} *
                                                (0.1f * pixelsPerUnit);
                mark += Alike(image.At(at), colour) ? '.' : '#';
            }
        }
        EXPECT_NE(mark.find('#'), std::string::npos) << "no mark";
        EXPECT_NE(mark.find('.'), std::string::npos) << "no colour around the mark";
        for (const std::string& other : marks) {
            EXPECT_NE(mark, other);
        }
        marks.push_back(mark);
    }
}

struct ClockCase {
    std::string name;
    std::string arguments;
    // Else the fixed start plus the game's own clock, the same in every run.
    bool systemClock;
};

class TheAnalyticsClock : public ::testing::TestWithParam<ClockCase> {
protected:
    TempFolder folder_;
};

// The system's seconds since the epoch at a local "YYYY-MM-DDTHH:MM:SS", fractions left out; -1 when the
// text is no such time.
std::time_t LocalSeconds(const std::string& text) {
    std::tm local{};
    local.tm_isdst = -1;
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%dT%H:%M:%S");
    return in ? std::mktime(&local) : -1;
}

// In the window the analytics lines carry the player's own date and time; headless, runs stay repeatable.
TEST_P(TheAnalyticsClock, StampsTheEventsWithTheSystemsTimeInTheWindowOnly) {
    ASSERT_TRUE(WriteText(folder_.Path() / "wait.txt", "wait 5\n"));
    std::vector<std::string> firstStamps;
    for (const std::string& run : {std::string("first"), std::string("second")}) {
        SCOPED_TRACE(run);
        const std::filesystem::path data = folder_.Path() / run;
        std::filesystem::create_directory(data);
        const std::time_t before = std::time(nullptr);
        const test::CommandRun game = RunGame(
            data, GetParam().arguments + " --script '" + (folder_.Path() / "wait.txt").string() + "'");
        const std::time_t after = std::time(nullptr);
        ASSERT_EQ(game.status, 0) << game.out;
        std::istringstream lines(ReadText(data / "analytics.jsonl"));
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << "no analytics";
        const std::string stamp = nlohmann::json::parse(line).at("time");
        if (GetParam().systemClock) {
            EXPECT_GE(LocalSeconds(stamp), before) << stamp;
            EXPECT_LE(LocalSeconds(stamp), after) << stamp;
        } else {
            EXPECT_TRUE(stamp.starts_with("2024-06-01T09:00:0")) << stamp;
        }
        firstStamps.push_back(stamp);
    }
    EXPECT_EQ(firstStamps[0] == firstStamps[1], !GetParam().systemClock) << firstStamps[0];
}

INSTANTIATE_TEST_SUITE_P(Table, TheAnalyticsClock,
                         ::testing::Values(ClockCase{"InTheWindow", "", true},
                                           ClockCase{"Headless", "--headless", false}),
                         CaseName());

struct LogCase {
    std::string name;
    std::string arguments;
    // The game's trace: a line for every load, save and turn.
    bool trace;
    // That the game plays silently; headless opens no sound to warn of.
    bool soundWarning;
};

class TheLog : public ::testing::TestWithParam<LogCase> {
protected:
    TempFolder folder_;
};

// A player at the window hears of what went wrong (a damaged store) and of what the game goes on without
// (the sound), not of every turn; the trace is for scripts and tests, and for whoever asks for it.
TEST_P(TheLog, PrintsTheTraceOnlyWhereAskedAndWarningsAndErrorsAlways) {
    ASSERT_TRUE(WriteText(folder_.Path() / "prefs.json", "{"));
    ASSERT_TRUE(WriteText(folder_.Path() / "wait.txt", "wait 5\n"));
    const std::filesystem::path errors = folder_.Path() / "errors.txt";
    const test::CommandRun run = RunGame(
        folder_.Path(), GetParam().arguments + " --script '" + (folder_.Path() / "wait.txt").string() + "'",
        "ALSOFT_DRIVERS=octo-no-such-driver", errors);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string printed = ReadText(errors);
    EXPECT_EQ(printed.find("SaveBoard - ") != std::string::npos, GetParam().trace) << printed;
    EXPECT_EQ(printed.find("Load Done!") != std::string::npos, GetParam().trace) << printed;
    EXPECT_EQ(printed.find("warning: OpenAL finds no sound device") != std::string::npos,
              GetParam().soundWarning)
        << printed;
    EXPECT_NE(printed.find("error: Preferences: "), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Table, TheLog,
                         ::testing::Values(LogCase{"TheWindow", "", false, true},
                                           LogCase{"TheWindowAskedForAll", "--log all", true, true},
                                           LogCase{"Headless", "--headless", true, false},
                                           LogCase{"HeadlessAskedForWarnings", "--headless --log warnings",
                                                   false, false}),
                         CaseName());

struct NoDisplayCase {
    std::string name;
    // What `env` changes before the program starts.
    std::string environment;
};

class WithoutADisplay : public ::testing::TestWithParam<NoDisplayCase> {
protected:
    TempFolder folder_;
};

// Without a window no one could play: the program must not go on drawing offscreen. The time-out only
// ends a run that wrongly went on.
TEST_P(WithoutADisplay, TheProgramSaysHowToPlayHeadlessAndExitsWithFour) {
    const test::CommandRun run = test::RunCommand(
        "env " + GetParam().environment +
        " ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 timeout -k 5 30 '" + std::string(OCTO_GAME_BINARY) +
        "' --data-dir '" + folder_.Path().string() + "' 2>&1");
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one clear line: " << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithoutADisplay,
    ::testing::Values(NoDisplayCase{"AnUnknownDriver", "SDL_VIDEODRIVER=nothing-here"},
                      NoDisplayCase{"NothingSet", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
                      NoDisplayCase{"DisplaysEmpty", "-u SDL_VIDEODRIVER DISPLAY= WAYLAND_DISPLAY="}),
    CaseName());

// A GL driver that refuses the game's shaders, as Mesa does when told to read them from a folder where
// each one was replaced by text that does not compile: the program ends with one line that says so, and 1.
TEST_F(WindowedGameTest, ADriverThatRefusesTheShadersEndsTheProgramWithTheReasonAndOne) {
    ASSERT_TRUE(WriteText(folder_.Path() / "wait.txt", "wait 1\n"));
    const std::string script = " --script '" + (folder_.Path() / "wait.txt").string() + "'";
    const std::filesystem::path dumped = folder_.Path() / "dumped";
    const std::filesystem::path replaced = folder_.Path() / "replaced";
    std::filesystem::create_directories(dumped);
    std::filesystem::create_directories(replaced);
    ASSERT_EQ(RunGame(folder_.Path(), script, "MESA_SHADER_DUMP_PATH='" + dumped.string() + "'").status, 0);
    int shaders = 0;
    for (const auto& shader : std::filesystem::directory_iterator(dumped)) {
        ASSERT_TRUE(WriteText(replaced / shader.path().filename(), "broken(\n"));
        ++shaders;
    }
    ASSERT_GT(shaders, 0) << "the driver is not Mesa, which alone dumps its shaders";

    const std::filesystem::path errors = folder_.Path() / "errors.txt";
    const test::CommandRun run =
        RunGame(folder_.Path(), script, "MESA_SHADER_READ_PATH='" + replaced.string() + "'", errors);
    EXPECT_EQ(run.status, 1) << ReadText(errors);
    const std::string said = ReadText(errors);
    EXPECT_TRUE(said.starts_with("octoblock: the GL driver refused a shader: ")) << said;
    // One line, whatever the driver's log ends with.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

struct OpenerCase {
    std::string name;
    std::string arguments;
    bool opens;
};

class ThePrivacyControl : public ::testing::TestWithParam<OpenerCase> {
protected:
    TempFolder folder_;
};

// The system's opener, found on the path, is a stand-in that writes the arguments it was given to a file,
// one a line. It holds the program's output open until it ends, so the run's output ends after it.
TEST_P(ThePrivacyControl, OpensThePageThroughTheSystemOpenerOnlyInTheWindow) {
    const std::filesystem::path opened = folder_.Path() / "opened";
    const std::filesystem::path opener = folder_.Path() / "bin" / AddressOpener::kSystemOpener;
    std::filesystem::create_directories(opener.parent_path());
    ASSERT_TRUE(WriteText(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + opened.string() + "'\n"));
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::filesystem::path script = folder_.Path() / "privacy.txt";
    ASSERT_TRUE(WriteText(script, "wait 5\ntap policy button\nwait 1\n"));

    const test::CommandRun run =
        RunGame(folder_.Path(), GetParam().arguments + " --script '" + script.string() + "'",
                "PATH='" + opener.parent_path().string() + "':\"$PATH\"");
    ASSERT_EQ(run.status, 0) << run.out;
    // The page installed with the game, by the file: address of where it lies, so that it opens
    // offline; the opener gets nothing else.
    const std::filesystem::path page = std::filesystem::canonical(OCTO_ASSETS_DIR "/privacy.html");
    ASSERT_TRUE(std::filesystem::is_regular_file(page));
    EXPECT_EQ(ReadText(opened), GetParam().opens ? "file://" + page.string() + "\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, ThePrivacyControl,
                         ::testing::Values(OpenerCase{"InTheWindow", "", true},
                                           OpenerCase{"Headless", "--headless", false}),
                         CaseName());

}  // namespace
}  // namespace octo::test
