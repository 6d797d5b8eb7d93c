#include "platform/audio/openal/OpenAlOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

extern char** environ;

namespace octo {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// OpenAL Soft reads its configuration, and the drivers named in ALSOFT_DRIVERS, once per process, at the
// first call into the library; a setting made later is ignored without a word. A test cannot know whether an
// earlier test of its process has already called in, so each case plays its scenario in a fresh run of this
// test binary, filtered to the case itself and started with an environment made for it, and the first
// process judges what the fresh one left in the case's folder. That holds alike when CTest runs every case
// in a process of its own and when the whole binary runs in one.
constexpr const char* kProbeVariable = "OCTO_OPENAL_PROBE";

// The capture's rate is the clips' rate, so OpenAL plays their samples without resampling them.
constexpr int kRate = test::kTestRate;
// 80 samples a period: every half period is whole samples, so counting zero crossings reads it back exactly.
constexpr double kToneHz = 600;
constexpr float kToneSeconds = 0.3f;
constexpr double kToneAmplitude = 0.5 * 32767;
// Well below the tone after a centred pan (which leaves 0.6 of it on each side), far above silence.
constexpr int kHeardLevel = 2000;
// What a channel that should be silent may carry: far below the tone, far above exact silence.
constexpr int kSilentLevel = 200;
// A sound stopping for less than this is still one sound: a sine is near zero around every crossing.
constexpr int kBridgedGapSamples = kRate / 100;

// Stereo at the clips' rate, 16-bit, into a file of the case's folder; no dithering, so that silence is
// written as zeros.
std::string WaveWriterConfig(const std::filesystem::path& capture, std::string_view extra = "") {
    return "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " +
           std::to_string(kRate) + "\nhrtf = false\ndither = false\n" + std::string(extra) +
           "\n[wave]\nfile = " + capture.string() + "\n";
}

// What the fresh process left: its exit status, what it logged, and the folder with anything it wrote.
struct ProbeResult {
    std::unique_ptr<test::TempFolder> folder;
    int exitStatus = -1;
    std::vector<LogLine> log;

    std::filesystem::path File(std::string_view name) const { return folder->Path() / name; }
};

// In the fresh process, plays the scenario into the folder named by the environment and returns nothing.
// In the first, writes the configuration into a new folder, runs the current test again in a fresh process
// that sees only that configuration (plus any variables given), waits for it and returns what it left.
// Variables of OpenAL Soft and of GoogleTest are not passed on: a caller's ALSOFT_DRIVERS would override the
// configuration, and a caller's sharding or report file would make the fresh run skip the case or overwrite
// the report.
std::optional<ProbeResult> RunFresh(const std::function<std::string(const std::filesystem::path&)>& config,
                                    const std::vector<std::string>& variables,
                                    const std::function<void(const std::filesystem::path&)>& scenario) {
    if (const char* folder = std::getenv(kProbeVariable)) {
        LogCapture capture;
        scenario(folder);
        std::ofstream log(std::filesystem::path(folder) / "log.txt");
        for (const LogLine& line : capture.Lines()) {
            log << static_cast<int>(line.level) << ' ' << line.text << "\n";
        }
        return std::nullopt;
    }
    ProbeResult result;
    result.folder = std::make_unique<test::TempFolder>();
    const std::filesystem::path conf = result.File("alsoft.conf");
    std::ofstream(conf) << config(result.folder->Path());

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with("ALSOFT_") && !text.starts_with("GTEST_") &&
            !text.starts_with(kProbeVariable)) {
            environment.emplace_back(text);
        }
    }
    environment.push_back("ALSOFT_CONF=" + conf.string());
    environment.push_back(std::string(kProbeVariable) + "=" + result.folder->Path().string());
    environment.insert(environment.end(), variables.begin(), variables.end());

    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::vector<std::string> arguments = {
        program, std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name(),
        "--gtest_brief=1"};

    auto pointers = [](const std::vector<std::string>& strings) {
        std::vector<char*> made;
        for (const std::string& text : strings) {
            made.push_back(const_cast<char*>(text.c_str()));
        }
        made.push_back(nullptr);
        return made;
    };
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    std::ifstream log(result.File("log.txt"));
    for (std::string line; std::getline(log, line);) {
        const std::size_t space = line.find(' ');
        result.log.push_back(
            {static_cast<LogLevel>(std::stoi(line.substr(0, space))), line.substr(space + 1)});
    }
    return result;
}

// The scenario in a fresh process whose device writes what it plays to the folder's capture.wav.
std::optional<ProbeResult> RunCapturing(const std::function<void()>& scenario, std::string_view extra = "") {
    return RunFresh(
        [extra](const std::filesystem::path& folder) {
            return WaveWriterConfig(folder / "capture.wav", extra);
        },
        {}, [&scenario](const std::filesystem::path&) { scenario(); });
}

std::string Describe(const std::vector<LogLine>& log) {
    std::string text;
    for (const LogLine& line : log) {
        text += "\n  level " + std::to_string(static_cast<int>(line.level)) + ": " + line.text;
    }
    return text;
}

std::vector<std::int16_t> Sine(double hz, float seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        samples[i] = static_cast<std::int16_t>(std::lround(kToneAmplitude * std::sin(phase)));
    }
    return samples;
}

// The tone, on both channels of a stereo clip unless the right one is left silent.
AudioClipRef Tone(float seconds, int channels, bool rightSilent = false) {
    const std::vector<std::int16_t> sine = Sine(kToneHz, seconds);
    std::vector<std::int16_t> samples;
    for (std::int16_t value : sine) {
        for (int c = 0; c < channels; ++c) {
            samples.push_back(c == 1 && rightSilent ? std::int16_t{0} : value);
        }
    }
    return std::make_shared<const AudioClip>("tone", channels, kRate, std::move(samples));
}

// Steps the world no faster than the wall clock, which is the wave writer's clock: it mixes as much as the
// time since the device started asks for.
void PlayFor(test::TestWorld& t, float seconds) {
    const auto frame = std::chrono::microseconds(1'000'000 / 60);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < std::lround(seconds * 60); ++i) {
        t.Frames(1);
        next += frame;
        std::this_thread::sleep_until(next);
    }
}

AudioSource& MakeSource(test::TestWorld& t, AudioClipRef clip, bool loop = false) {
    AudioSource* made = nullptr;
    t.world.Construct([&] {
        made = &t.world.CreateObject("speaker").AddComponent<AudioSource>();
        made->clip = std::move(clip);
        made->playOnAwake = false;
        made->loop = loop;
    });
    return *made;
}

// One channel of the capture, in samples of the device rate.
struct Channel {
    std::vector<int> samples;

    // Stretches of sound, begin and end in samples; silences shorter than a bridged gap do not split one.
    std::vector<std::pair<std::size_t, std::size_t>> Sounds() const {
        std::vector<std::pair<std::size_t, std::size_t>> sounds;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(samples[i]) < kHeardLevel) {
                continue;
            }
            if (!sounds.empty() && i - sounds.back().second < kBridgedGapSamples) {
                sounds.back().second = i + 1;
            } else {
                sounds.emplace_back(i, i + 1);
            }
        }
        return sounds;
    }
    double Rms(std::size_t begin, std::size_t end) const {
        double sum = 0;
        for (std::size_t i = begin; i < end; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        return std::sqrt(sum / static_cast<double>(end - begin));
    }
    double Hz(std::size_t begin, std::size_t end) const {
        int crossings = 0;
        for (std::size_t i = begin + 1; i < end; ++i) {
            crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
        }
        return crossings / 2.0 / (static_cast<double>(end - begin) / kRate);
    }
    int Peak() const {
        int peak = 0;
        for (int sample : samples) {
            peak = std::max(peak, std::abs(sample));
        }
        return peak;
    }
};

struct Capture {
    Channel left;
    Channel right;
};

// The wave writer's file as two channels, after checking that it is the format the configuration asked for.
std::optional<Capture> ReadCapture(const std::filesystem::path& file) {
    const WavResult wav = LoadWavFile(file);
    EXPECT_TRUE(wav) << wav.error;
    if (!wav) {
        return std::nullopt;
    }
    EXPECT_EQ(wav.clip->Channels(), 2);
    EXPECT_EQ(wav.clip->SampleRate(), kRate);
    if (wav.clip->Channels() != 2) {
        return std::nullopt;
    }
    Capture capture;
    const auto samples = wav.clip->Samples();
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        capture.left.samples.push_back(samples[i]);
        capture.right.samples.push_back(samples[i + 1]);
    }
    return capture;
}

// Opens the device into the world's mixer; the caller checks the log for a device that did not open.
void PlugIn(test::TestWorld& t) {
    t.world.Service<AudioMixer>().SetOutput(OpenAlOutput::Open());
}

// Destroying the output closes the device, which finishes the file's header.
void Unplug(test::TestWorld& t) {
    t.world.Service<AudioMixer>().SetOutput(nullptr);
}

// ---- One tone, played out and captured ----

enum class Path { Source, Native };

struct ToneCase {
    std::string name;
    Path path;
    int channels;
    // For the native path; a source plays at its volume, on both channels.
    StereoGain gain;
    bool mute;
    bool leftHeard;
    bool rightHeard;
    // A stereo clip with its right channel silent.
    bool rightSilentInClip = false;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const ToneCase& c, std::ostream* out) {
    *out << c.name;
}

struct OpenAlOutputTone : testing::TestWithParam<ToneCase> {};

void PlayTone(const ToneCase& c) {
    test::TestWorld t;
    PlugIn(t);
    // A while of silence first: in the game a sound starts on a device that is already playing.
    PlayFor(t, 0.1f);
    const AudioClipRef tone = Tone(kToneSeconds, c.channels, c.rightSilentInClip);
    if (c.path == Path::Source) {
        AudioSource& source = MakeSource(t, tone);
        source.mute = c.mute;
        source.Play();
    } else {
        t.world.Service<AudioMixer>().Start({.kind = VoiceKind::Native, .clip = tone, .gain = c.gain});
    }
    PlayFor(t, kToneSeconds + 0.2f);
    Unplug(t);
}

TEST_P(OpenAlOutputTone, IsHeardOnTheChannelsItIsPannedTo) {
    const ToneCase& c = GetParam();
    const std::optional<ProbeResult> probe = RunCapturing([&c] { PlayTone(c); });
    if (!probe) {
        return;
    }
    ASSERT_EQ(probe->exitStatus, 0);
    EXPECT_THAT(probe->log, IsEmpty()) << Describe(probe->log);
    const std::optional<Capture> capture = ReadCapture(probe->File("capture.wav"));
    ASSERT_TRUE(capture);

    for (const auto& [channel, heard, side] : {std::tuple(&capture->left, c.leftHeard, "left"),
                                               std::tuple(&capture->right, c.rightHeard, "right")}) {
        SCOPED_TRACE(side);
        const auto sounds = channel->Sounds();
        if (!heard) {
            EXPECT_LT(channel->Peak(), kSilentLevel);
            continue;
        }
        ASSERT_THAT(sounds, SizeIs(1));
        const auto [begin, end] = sounds.front();
        // The game's clock ends the voice, possibly a mixer period or two before OpenAL has played it all.
        EXPECT_GT(end - begin, static_cast<std::size_t>(kToneSeconds * kRate / 2));
        EXPECT_NEAR(channel->Hz(begin, end), kToneHz, kToneHz * 0.02);
        EXPECT_GT(channel->Rms(begin, end), kHeardLevel);
    }
    if (c.leftHeard && c.rightHeard) {
        const double balance = capture->left.Rms(0, capture->left.samples.size()) /
                               capture->right.Rms(0, capture->right.samples.size());
        EXPECT_NEAR(balance, 1.0, 0.1) << "equal channels sound in the middle";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenAlOutputTone,
    testing::Values(ToneCase{"FromASourceInTheMiddle", Path::Source, 1, {}, false, true, true},
                    ToneCase{"FromAMutedSourceNowhere", Path::Source, 1, {}, true, false, false},
                    ToneCase{"PannedHardLeft", Path::Native, 1, {1, 0}, false, true, false},
                    ToneCase{"PannedMostlyRight", Path::Native, 1, {0.05f, 0.9f}, false, false, true},
                    ToneCase{"StereoWithItsChannelsKept", Path::Source, 2, {}, false, true, false, true}),
    test::CaseName());

// ---- Changes while playing ----

TEST(OpenAlOutputTest, MutingMidPlaySilencesTheRestOfALoop) {
    constexpr float kHeardSeconds = 0.3f;
    constexpr float kMutedSeconds = 0.5f;
    const std::optional<ProbeResult> probe = RunCapturing([] {
        test::TestWorld t;
        PlugIn(t);
        AudioSource& source = MakeSource(t, Tone(kToneSeconds, 1), true);
        source.Play();
        PlayFor(t, kHeardSeconds);
        source.mute = true;
        PlayFor(t, kMutedSeconds);
        Unplug(t);
    });
    if (!probe) {
        return;
    }
    ASSERT_EQ(probe->exitStatus, 0);
    EXPECT_THAT(probe->log, IsEmpty()) << Describe(probe->log);
    const std::optional<Capture> capture = ReadCapture(probe->File("capture.wav"));
    ASSERT_TRUE(capture);
    const auto sounds = capture->left.Sounds();
    ASSERT_THAT(sounds, SizeIs(1));
    EXPECT_GT(sounds.front().second - sounds.front().first,
              static_cast<std::size_t>(kHeardSeconds * kRate / 2));
    // The loop would have gone on to the end of the file; a mixer period or two of it may follow the mute.
    EXPECT_GT(capture->left.samples.size() - sounds.front().second,
              static_cast<std::size_t>(kMutedSeconds * kRate / 2));
}

TEST(OpenAlOutputTest, OutOfSourcesASoundIsSkippedAndAFreedSourceIsReused) {
    const std::optional<ProbeResult> probe = RunCapturing(
        [] {
            test::TestWorld t;
            PlugIn(t);
            const AudioClipRef tone = Tone(kToneSeconds, 1);
            AudioSource& first = MakeSource(t, tone, true);
            AudioSource& second = MakeSource(t, tone, true);
            AudioSource& third = MakeSource(t, tone, true);
            // The second finds the only source taken: its volume change and its stop then reach a voice
            // the device never had. The third gets the source the first gave back, and the second,
            // skipped once more, is not reported again.
            first.Play();
            PlayFor(t, 0.2f);
            second.Play();
            second.volume = 0.5f;
            PlayFor(t, 0.1f);
            first.Stop();
            second.Stop();
            PlayFor(t, 0.2f);
            third.Play();
            PlayFor(t, 0.2f);
            second.Play();
            PlayFor(t, 0.1f);
            Unplug(t);
        },
        "sources = 1");
    if (!probe) {
        return;
    }
    ASSERT_EQ(probe->exitStatus, 0);
    ASSERT_THAT(probe->log, SizeIs(1)) << Describe(probe->log);
    EXPECT_EQ(probe->log.front().level, LogLevel::Warning);
    EXPECT_THAT(probe->log.front().text, testing::HasSubstr("no more sources"));
    const std::optional<Capture> capture = ReadCapture(probe->File("capture.wav"));
    ASSERT_TRUE(capture);
    // The first sound, cut by its stop, and the third on the source the first gave back.
    const auto sounds = capture->left.Sounds();
    ASSERT_THAT(sounds, SizeIs(2));
    EXPECT_GT(sounds[1].first - sounds[0].second, static_cast<std::size_t>(kRate / 20));
}

TEST(OpenAlOutputTest, APausedVoiceMovedOnResumesWhereItWasMoved) {
    constexpr double kSecondHz = 2 * kToneHz;
    const std::optional<ProbeResult> probe = RunCapturing([] {
        test::TestWorld t;
        PlugIn(t);
        // Two halves told apart by pitch, so that the capture shows which one played.
        std::vector<std::int16_t> samples = Sine(kToneHz, kToneSeconds);
        const std::vector<std::int16_t> second = Sine(kSecondHz, kToneSeconds);
        samples.insert(samples.end(), second.begin(), second.end());
        AudioSource& source =
            MakeSource(t, std::make_shared<const AudioClip>("halves", 1, kRate, std::move(samples)));
        source.Play();
        PlayFor(t, kToneSeconds / 2);
        source.Pause();
        source.SetTime(kToneSeconds * 1.2f);
        PlayFor(t, 0.25f);
        source.UnPause();
        PlayFor(t, kToneSeconds);
        Unplug(t);
    });
    if (!probe) {
        return;
    }
    ASSERT_EQ(probe->exitStatus, 0);
    EXPECT_THAT(probe->log, IsEmpty()) << Describe(probe->log);
    const std::optional<Capture> capture = ReadCapture(probe->File("capture.wav"));
    ASSERT_TRUE(capture);
    const auto sounds = capture->left.Sounds();
    ASSERT_THAT(sounds, SizeIs(2));
    EXPECT_NEAR(capture->left.Hz(sounds[0].first, sounds[0].second), kToneHz, kToneHz * 0.02);
    EXPECT_NEAR(capture->left.Hz(sounds[1].first, sounds[1].second), kSecondHz, kSecondHz * 0.02);
    EXPECT_GT(sounds[1].first - sounds[0].second, static_cast<std::size_t>(kRate / 10)) << "the pause";
}

// ---- The clip cache ----

// OpenAL names its buffers by small numbers counted from 1, reusing the freed ones: asking after each of
// the first thousand finds every buffer the output holds.
int LiveBuffers() {
    int live = 0;
    for (ALuint name = 1; name <= 1000; ++name) {
        live += alIsBuffer(name) == AL_TRUE ? 1 : 0;
    }
    return live;
}

// A loop plays on while more clips than the output keeps come and go one after another, each a moment of
// silence: the oldest idle clips give way, never the one the loop plays, which sounds on to its stop.
TEST(OpenAlOutputTest, PastTheClipsItKeepsTheOutputLetsTheOldestIdleOnesGoButNotTheOnePlaying) {
    constexpr int kClips = 40;
    constexpr int kKept = 32;
    constexpr float kSecondsAClip = 1 / 30.0f;
    constexpr float kAfterSeconds = 0.5f;
    const std::optional<ProbeResult> probe = RunFresh(
        [](const std::filesystem::path& folder) { return WaveWriterConfig(folder / "capture.wav"); }, {},
        [](const std::filesystem::path& folder) {
            test::TestWorld t;
            PlugIn(t);
            AudioSource& loop = MakeSource(t, Tone(kToneSeconds, 1), true);
            loop.Play();
            PlayFor(t, 0.1f);
            for (int i = 0; i < kClips; ++i) {
                VoiceRequest silence;
                silence.kind = VoiceKind::Native;
                silence.clip = std::make_shared<const AudioClip>("silence " + std::to_string(i), 1, kRate,
                                                                 std::vector<std::int16_t>(kRate / 100));
                t.world.Service<AudioMixer>().Start(std::move(silence));
                PlayFor(t, kSecondsAClip);
            }
            std::ofstream(folder / "buffers.txt") << LiveBuffers();
            PlayFor(t, kAfterSeconds);
            loop.Stop();
            PlayFor(t, 0.2f);
            Unplug(t);
        });
    if (!probe) {
        return;
    }
    ASSERT_EQ(probe->exitStatus, 0);
    EXPECT_THAT(probe->log, IsEmpty()) << Describe(probe->log);
    int buffers = -1;
    std::ifstream(probe->File("buffers.txt")) >> buffers;
    EXPECT_GT(buffers, 0);
    EXPECT_LE(buffers, kKept) << "the output holds the buffers of clips no longer played";
    const std::optional<Capture> capture = ReadCapture(probe->File("capture.wav"));
    ASSERT_TRUE(capture);
    const auto sounds = capture->left.Sounds();
    ASSERT_THAT(sounds, SizeIs(1));
    EXPECT_GT(sounds.front().second - sounds.front().first,
              static_cast<std::size_t>((kClips * kSecondsAClip + kAfterSeconds / 2) * kRate));
}

// ---- Without a device ----

TEST(OpenAlOutputTest, WithoutADeviceTheGamePlaysSilently) {
    const std::optional<ProbeResult> probe =
        RunFresh([](const std::filesystem::path&) { return std::string("[general]\n"); },
                 {"ALSOFT_DRIVERS=octo-no-such-driver"},
                 [](const std::filesystem::path& folder) {
                     if (OpenAlOutput::Open() != nullptr) {
                         std::ofstream(folder / "opened");
                     }
                 });
    if (!probe) {
        return;
    }
    ASSERT_EQ(probe->exitStatus, 0);
    EXPECT_FALSE(std::filesystem::exists(probe->File("opened")));
    ASSERT_THAT(probe->log, SizeIs(1)) << Describe(probe->log);
    EXPECT_EQ(probe->log.front().level, LogLevel::Warning);
    EXPECT_THAT(probe->log.front().text, testing::HasSubstr("plays silently"));
}

}  // namespace
}  // namespace octo
