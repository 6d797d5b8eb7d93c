/*
 * Drives the native audio path through loading, playing and the limit on streams, using real WAV
 * files in a scratch folder. Load hands back a file id at once while a worker reads the file;
 * after WaitForLoads, Play turns that file id into a stream id, which SetVolume and
 * IsStreamPlaying take. A test that must hold a load open puts a ReadGate's reader in place before
 * it calls Load. Playback moves on as a test steps the world, so clip lengths in frames decide
 * which streams have ended.
 */
#include "platform/audio/NativeAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using test::ClipOfFrames;

struct NativeAudioTest : testing::Test {
    // The members are built before this body runs, so the native object already has its folder
    // when the files are written into it. At 800 samples a frame, pick has 8000 samples (a sixth
    // of a second) and long has 480000 (ten seconds).
    NativeAudioTest() {
        assets.WriteWav("Audios/pick.wav", *ClipOfFrames("pick", 10));
        assets.WriteWav("Audios/long.wav", *ClipOfFrames("long", 600));
        mixer.SetRecording(true);
    }

    // Waits for the load before returning, so the caller can play the id straight away. A null
    // callback is accepted.
    int LoadNow(const std::string& path) {
        const int id = native.Load(path, nullptr);
        native.WaitForLoads();
        return id;
    }

    // The order matters: members are destroyed in reverse, so native goes before the world it
    // refers to, and the folder goes last, after anything that might still read from it.
    test::TempFolder assets;
    test::TestWorld t;
    AudioMixer& mixer = t.world.Service<AudioMixer>();
    NativeAudio native{t.world, assets.Path()};
};

// ---- Loading ----

TEST_F(NativeAudioTest, AFileLoadsOnAWorkerThreadThatCallsBack) {
    std::atomic<int> reportedId{0};
    std::thread::id callbackThread;
    const int id = native.Load("Audios/pick.wav", [&](int fileId) {
        // The thread id is a plain variable, so it is written before the atomic. The test thread
        // reads the atomic first, and seeing the id there makes the earlier write visible too.
        callbackThread = std::this_thread::get_id();
        reportedId = fileId;
    });
    EXPECT_NE(id, NativeAudio::kNoId);
    native.WaitForLoads();
    EXPECT_EQ(reportedId, id);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(native.IsLoaded(id));
}

TEST_F(NativeAudioTest, TheWorldsPluginReadsFromTheFolderItIsGiven) {
    NativeAudio& service = t.world.Service<NativeAudio>();
    EXPECT_EQ(service.StreamingAssets(), NativeAudio::DefaultStreamingAssets());
    // This is the world's own service, not the fixture's native member, so it has to be pointed at
    // the scratch folder before the load.
    service.SetStreamingAssets(assets.Path());
    const int id = service.Load("Audios/pick.wav", nullptr);
    service.WaitForLoads();
    EXPECT_TRUE(service.IsLoaded(id));
}

// One row of the table: the path to load and a piece of the error text it must log. The name
// becomes part of the test's name, so it has to be unique and free of spaces.
struct FailedLoad {
    std::string name;
    std::string path;
    std::string logged;
};

class NativeLoadFailure : public NativeAudioTest, public testing::WithParamInterface<FailedLoad> {};

// The completion still arrives, without an id; the reason reaches the log from the frame thread, and the
// id that the load returned plays nothing.
TEST_P(NativeLoadFailure, CallsBackWithoutAnIdAndLogsWhy) {
    // Seven bytes, fewer than the twelve that open a RIFF file.
    assets.Write("Audios/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    assets.WriteWav("outside.wav", *ClipOfFrames("outside", 10));
    LogCapture log;
    std::atomic<int> reported{0};
    const int id = native.Load(GetParam().path, [&](int fileId) { reported = fileId; });
    native.WaitForLoads();
    EXPECT_EQ(reported, NativeAudio::kNoId);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_FALSE(native.IsLoaded(id));
    EXPECT_EQ(native.Play(id, 1, -1), NativeAudio::kNoId);
}

// The first two rows fail on the file itself, the other three on the path.
INSTANTIATE_TEST_SUITE_P(Table, NativeLoadFailure,
                         testing::Values(FailedLoad{"Missing", "Audios/none.wav",
                                                    "none.wav: cannot be opened"},
                                         FailedLoad{"Damaged", "Audios/broken.wav", "too short"},
                                         FailedLoad{"OutOfTheFolder", "Audios/../../outside.wav",
                                                    "not a path inside the streaming assets"},
                                         FailedLoad{"Absolute", "/etc/hostname", "not a path inside"},
                                         FailedLoad{"Empty", "", "not a path inside"}),
                         test::CaseName());

TEST_F(NativeAudioTest, UntilTheFileIsReadItsIdPlaysNothing) {
    // As a local, the gate is destroyed before the fixture's members. If an assertion leaves
    // early, it still opens before native is torn down.
    test::ReadGate gate;
    native.SetFileReader(gate.Reader());
    const int id = native.Load("Audios/pick.wav", nullptr);
    EXPECT_EQ(native.Play(id, 1, -1), NativeAudio::kNoId);
    t.Frames(1);
    EXPECT_FALSE(native.IsLoaded(id));
    // Has to come before WaitForLoads, which would otherwise wait on a worker that is itself
    // waiting for the gate.
    gate.Open();
    native.WaitForLoads();
    EXPECT_NE(native.Play(id, 1, -1), NativeAudio::kNoId);
}

TEST_F(NativeAudioTest, UnloadingWhileLoadingReleasesTheFile) {
    test::ReadGate gate;
    native.SetFileReader(gate.Reader());
    const int id = native.Load("Audios/pick.wav", nullptr);
    // The id can be unloaded from the moment Load returns, even though nothing has been read yet.
    EXPECT_TRUE(native.Unload(id));
    gate.Open();
    native.WaitForLoads();
    EXPECT_FALSE(native.IsLoaded(id));
    // The read finishes after the unload, and its clip must not be kept then.
    EXPECT_EQ(native.LoadedFileCount(), 0);
    EXPECT_FALSE(native.Unload(id));
}

// A load still being read when the world ends must be waited for, not left running into freed memory.
TEST(NativeAudioLifetime, AWorldEndingDuringALoadWaitsForIt) {
    // The folder and the counter sit outside the inner scope because the worker uses both while
    // the world is being destroyed.
    test::TempFolder assets;
    assets.WriteWav("Audios/pick.wav", *ClipOfFrames("pick", 10));
    std::atomic<int> calls{0};
    {
        test::TestWorld t;
        NativeAudio& native = t.world.Service<NativeAudio>();
        native.SetStreamingAssets(assets.Path());
        native.Load("Audios/pick.wav", [&calls](int) { ++calls; });
    }
    // Nothing called WaitForLoads, so the callback must have run before the world's destructor
    // returned.
    EXPECT_EQ(calls, 1);
}

// ---- Playing ----

TEST_F(NativeAudioTest, APlaySoundsOnTheNativePathWithItsChannelVolumes) {
    const int id = LoadNow("Audios/pick.wav");
    // A second volume of -1 means the same as the first, so 0.5 and -1 give 0.5 on both sides.
    const int both = native.Play(id, 0.5f, -1);
    const int panned = native.Play(id, 0.2f, 0.9f);
    EXPECT_NE(both, panned);
    ASSERT_EQ(mixer.Started().size(), 2u);
    EXPECT_EQ(mixer.Started()[0].clip, "pick");
    EXPECT_EQ(mixer.Started()[0].path, AudioPath::Native);
    EXPECT_EQ(mixer.Started()[0].channels, (StereoGain{0.5f, 0.5f}));
    EXPECT_EQ(mixer.Started()[1].channels, (StereoGain{0.2f, 0.9f}));
    EXPECT_TRUE(native.IsStreamPlaying(both));
    // Exactly the length of pick, so both streams have run out.
    t.Frames(10);
    EXPECT_FALSE(native.IsStreamPlaying(both));
    EXPECT_EQ(native.PlayingStreamCount(), 0);
}

TEST_F(NativeAudioTest, SetVolumeChangesOnlyTheStreamItNames) {
    std::vector<std::string> calls;
    mixer.SetOutput(std::make_unique<test::RecordingOutput>(calls));
    const int id = LoadNow("Audios/long.wav");
    const int stream = native.Play(id, 1, -1);
    native.SetVolume(stream, 0.5f, -1);
    // A file id given where a stream id belongs. Had it reached the voice, a further gain line of
    // 0%/0% would show in the exact list below.
    native.SetVolume(id, 0, -1);
    t.Frames(1);
    EXPECT_THAT(calls, testing::ElementsAre("start 1 long at 0.0 gain 100%/100%", "gain 1 50%/50%"));
}

// An id that names nothing loaded or playing, or names the other kind, is nothing to do: the game sees no
// error and nothing sounds or stops.
TEST_F(NativeAudioTest, UnknownIdsAreNoOps) {
    LogCapture log;
    const int id = LoadNow("Audios/long.wav");
    const int stream = native.Play(id, 1, -1);
    EXPECT_EQ(native.Play(id + 1000, 1, -1), NativeAudio::kNoId);
    EXPECT_EQ(native.Play(stream, 1, -1), NativeAudio::kNoId);
    EXPECT_EQ(native.Play(NativeAudio::kNoId, 1, -1), NativeAudio::kNoId);
    native.SetVolume(id + 1000, 0, 0);
    EXPECT_FALSE(native.Unload(id + 1000));
    EXPECT_FALSE(native.Unload(stream));
    EXPECT_FALSE(native.Unload(NativeAudio::kNoId));
    EXPECT_TRUE(native.IsStreamPlaying(stream));
    EXPECT_EQ(mixer.Started().size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NativeAudioTest, UnloadEndsTheFilesStreamsAndLaterPlays) {
    // Despite its name, pick holds the id of long.wav, and other holds that of pick.wav. No frame
    // is stepped here, so neither stream can end by running out.
    const int pick = LoadNow("Audios/long.wav");
    const int other = LoadNow("Audios/pick.wav");
    const int stream = native.Play(pick, 1, -1);
    const int kept = native.Play(other, 1, -1);
    EXPECT_TRUE(native.Unload(pick));
    EXPECT_FALSE(native.IsStreamPlaying(stream));
    EXPECT_TRUE(native.IsStreamPlaying(kept));
    EXPECT_EQ(native.Play(pick, 1, -1), NativeAudio::kNoId);
    EXPECT_FALSE(native.Unload(pick));
}

// ---- The pool of streams ----

TEST_F(NativeAudioTest, ASeventeenthPlayTakesThePlaceOfTheOldestStream) {
    const int id = LoadNow("Audios/long.wav");
    std::vector<int> streams;
    for (int i = 0; i < NativeAudio::kDefaultStreams; ++i) {
        streams.push_back(native.Play(id, 1, -1));
        // Spaces the starts one frame apart. The sixteen frames are far below the clip's 600, so
        // the first stream is still playing when it is displaced.
        t.Frames(1);
    }
    EXPECT_EQ(native.PlayingStreamCount(), 16);
    const int newest = native.Play(id, 1, -1);
    EXPECT_EQ(native.PlayingStreamCount(), 16);
    EXPECT_FALSE(native.IsStreamPlaying(streams[0]));
    EXPECT_TRUE(native.IsStreamPlaying(streams[1]));
    EXPECT_TRUE(native.IsStreamPlaying(newest));
    // The displaced stream must give up its mixer voice as well as its place in the pool.
    EXPECT_EQ(mixer.VoiceCount(), 16u);
}

TEST_F(NativeAudioTest, StreamsThatEndedFreeTheirPlaces) {
    const int id = LoadNow("Audios/pick.wav");
    for (int i = 0; i < NativeAudio::kDefaultStreams; ++i) {
        native.Play(id, 1, -1);
    }
    // Ends all the short streams together, leaving the whole pool free. If their places stayed
    // taken, the long plays below would push one another out.
    t.Frames(10);
    const int longId = LoadNow("Audios/long.wav");
    std::vector<int> streams;
    for (int i = 0; i < NativeAudio::kDefaultStreams; ++i) {
        streams.push_back(native.Play(longId, 1, -1));
    }
    EXPECT_EQ(native.PlayingStreamCount(), 16);
    EXPECT_TRUE(std::ranges::all_of(streams, [&](int s) { return native.IsStreamPlaying(s); }));
}

TEST_F(NativeAudioTest, MakePoolEndsTheStreamsAndSetsTheLimit) {
    const int id = LoadNow("Audios/long.wav");
    const int before = native.Play(id, 1, -1);
    // The stream ends but the file stays loaded, as the plays that follow use the same id.
    native.MakePool(2);
    EXPECT_FALSE(native.IsStreamPlaying(before));
    // Three plays in a pool of two, with no frame between them: age goes by the order of the
    // calls, so the third displaces the first.
    const int first = native.Play(id, 1, -1);
    native.Play(id, 1, -1);
    native.Play(id, 1, -1);
    EXPECT_EQ(native.PlayingStreamCount(), 2);
    EXPECT_FALSE(native.IsStreamPlaying(first));
}

}  // namespace
}  // namespace octo
