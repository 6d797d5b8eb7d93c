/*
 * Drives the audio manager in a headless world and checks which sounds begin, on which path and
 * whether muted, as the mixer records them. A test builds a table of engine and native entries,
 * runs a frame so that set-up makes the sources and issues the native loads, waits for the loading
 * worker, then calls the manager's static functions by table index. Those functions reach the
 * manager through one static pointer shared by the whole process, so a test's world has to clear
 * it before the next test. Later sections cover the stored sound setting across a restart and
 * which manager holds that pointer.
 */
#include "audio/AudioManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/ClipTable.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/audio/NativeAudio.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using test::ClipOfFrames;
using testing::ElementsAre;
using testing::IsEmpty;

const std::filesystem::path kShippedTable = OCTO_ASSETS_DIR "/clips.json";

// Runs a call at its first frame, to see what the scene looks like once every Start has run.
class FirstFrameProbe : public Component {
public:
    std::function<void()> onFirstUpdate;
    void Update() override {
        if (onFirstUpdate) {
            // The callback is moved out of the member before it is called, so it runs in one frame
            // only and the locals it captured by reference are not touched by later frames.
            std::exchange(onFirstUpdate, nullptr)();
        }
    }
};

// An entry for the source path. The clip's name is what a recorded start is recognised by, and its
// length counts in frames of 1/60 s, so 120 frames last two seconds.
myClip EngineEntry(const std::string& name, int frames = 10) {
    myClip entry;
    entry.Clip = ClipOfFrames(name, frames);
    return entry;
}

// One sound, as a world sees it begin.
struct Heard {
    // A source that starts while muted is still recorded, with `muted` set, whereas a native sound
    // under the same setting leaves no record at all. Tests of the sound setting rely on that
    // difference.
    std::string clip;
    AudioPath path;
    bool muted;
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints, for example,
// "tap source muted" instead of raw bytes.
void PrintTo(const Heard& heard, std::ostream* out) {
    *out << heard.clip << (heard.path == AudioPath::Native ? " native" : " source")
         << (heard.muted ? " muted" : "");
}

class AudioManagerTest : public testing::Test {
protected:
    // Both calls come before any frame runs: a sound that plays on wake begins during set-up and
    // would otherwise go unrecorded, and the native loads issued there need the folder to look in.
    AudioManagerTest() {
        mixer.SetRecording(true);
        native.SetStreamingAssets(assets.Path());
    }

    // A native entry whose file the plug-in will find.
    myClip NativeEntry(const std::string& name, int frames = 10) {
        // The file is written under Audios/ while the entry holds only the bare file name. `Clip`
        // stays null, so the entry has nothing to play through its source.
        assets.WriteWav("Audios/" + name + ".wav", *ClipOfFrames(name, frames));
        myClip entry;
        entry.isANA = true;
        entry.Name = name + ".wav";
        return entry;
    }
    // Runs no frame, so the manager is registered but not yet set up. Tests that look at set-up
    // itself, or at sounds that play on wake, start from here. The world owns the component, so
    // the reference holds until its object is destroyed.
    AudioManager& Create(std::vector<myClip> clips) {
        AudioManager& made = world.CreateObject("Audio").AddComponent<AudioManager>();
        made.Clips = std::move(clips);
        return made;
    }
    // Set up, with every native file delivered, and nothing heard yet.
    AudioManager& Started(std::vector<myClip> clips) {
        // The order matters: the frame issues the loads, the wait lets the worker finish them, and
        // only then are the records cleared, which also drops whatever played on wake. Without the
        // wait, a native one-shot could come before its file is loaded.
        AudioManager& made = Create(std::move(clips));
        backend.RunFrames(1);
        native.WaitForLoads();
        mixer.ClearStarted();
        return made;
    }
    // Keeps the order in which the sounds began but drops time and volume; tests that need those
    // read the mixer's records directly.
    std::vector<Heard> HeardSounds() const {
        std::vector<Heard> heard;
        for (const SoundStart& start : mixer.Started()) {
            heard.push_back({start.clip, start.path, start.muted});
        }
        return heard;
    }

    // Members are destroyed in reverse order, so the world goes before the folder its native files
    // are read from. The references below bind to services of `t`, which must therefore be
    // declared ahead of them.
    test::TempFolder assets;
    test::TestWorld t;
    World& world = t.world;
    HeadlessBackend& backend = t.backend;
    AudioMixer& mixer = world.Service<AudioMixer>();
    NativeAudio& native = world.Service<NativeAudio>();
};

// ---- The shipped table: every sound number on its path ----

class ShippedTableTest : public AudioManagerTest {
protected:
    // The build synthesises the real files; any clip of the right names serves here.
    std::vector<myClip> ShippedTable() {
        // A file is written for each name the shipped table mentions, before the table is loaded
        // against that folder. Each clip is named after its file's stem, which is how a test tells
        // one sound from another.
        for (const std::string& file : SoundFilesOf(ReadClipTable(kShippedTable))) {
            assets.WriteWav("Audios/" + file, *ClipOfFrames(std::filesystem::path(file).stem().string(), 10));
        }
        return LoadClipTable(kShippedTable, assets.Path() / "Audios");
    }
};

class ShippedSounds : public ShippedTableTest, public testing::WithParamInterface<int> {};

TEST_P(ShippedSounds, EachSoundNumberPlaysItsOwnSoundOnItsPath) {
    const AudioManager& manager = Started(ShippedTable());
    // The index is not checked here, so each number in the suite must lie within the shipped
    // table.
    const myClip& entry = manager.Clips[static_cast<std::size_t>(GetParam())];
    AudioManager::PlayOneShot(GetParam());
    // A native entry is known by its file name and an engine entry by its clip. With the files
    // written above both come to the stem, so "x.wav" is heard as "x".
    const std::string expected =
        entry.isANA ? std::filesystem::path(entry.Name).stem().string() : entry.Clip->Name();
    EXPECT_THAT(HeardSounds(),
                ElementsAre(Heard{expected, entry.isANA ? AudioPath::Native : AudioPath::Source, false}));
}

INSTANTIATE_TEST_SUITE_P(GamePlays, ShippedSounds, testing::Values(0, 2, 3, 4, 5, 6, 7, 8, 10));

TEST_F(ShippedTableTest, TheButtonClickIsSoundTen) {
    Started(ShippedTable());
    AudioManager::PlayOneShot(10);
    const std::vector<Heard> byNumber = HeardSounds();
    // Clearing between the two plays leaves only the click in the second list, so the lists are
    // equal only if the click makes the same sound, on the same path, as number ten.
    mixer.ClearStarted();
    AudioManager::manager->ButtonClick();
    EXPECT_EQ(HeardSounds(), byNumber);
}

// ---- Set-up, loading and quitting ----

TEST_F(AudioManagerTest, EveryEntryHasItsSourceAndNativeLoadsAreIssuedBeforeTheFirstFrame) {
    AudioManager& manager = Create({EngineEntry("tap"), NativeEntry("pick"), NativeEntry("drop")});
    std::vector<int> idsAtFirstFrame;
    // The callback runs in the first Update, after set-up but within the same frame, so it sees
    // the ids as the game's own first frame would. Reading them after RunFrames could not tell a
    // load issued in Start from one issued later in that frame.
    world.CreateObject("probe").AddComponent<FirstFrameProbe>().onFirstUpdate = [&] {
        for (const myClip& entry : manager.Clips) {
            idsAtFirstFrame.push_back(entry.ANAID);
        }
    };
    backend.RunFrames(1);
    ASSERT_EQ(idsAtFirstFrame.size(), 3u);
    // An id of -1 marks an entry with no native file.
    EXPECT_EQ(idsAtFirstFrame[0], -1);
    EXPECT_NE(idsAtFirstFrame[1], -1);
    EXPECT_NE(idsAtFirstFrame[2], -1);
    ASSERT_EQ(manager.sources.size(), 3u);
    EXPECT_EQ(manager.sources[0]->clip, manager.Clips[0].Clip);
    EXPECT_EQ(manager.sources[0]->Object().Parent(), &manager.Object());
    EXPECT_EQ(manager.sources[0]->Object().Name(), "tap");
    // An id is handed out as soon as the load is issued, but the file arrives from the worker, so
    // IsLoaded is asked only after the wait.
    native.WaitForLoads();
    EXPECT_TRUE(native.IsLoaded(manager.Clips[1].ANAID));
    EXPECT_TRUE(native.IsLoaded(manager.Clips[2].ANAID));
}

TEST_F(AudioManagerTest, AnEntryWithPlayOnWakeSoundsAtSetUp) {
    myClip chime = EngineEntry("chime");
    chime.PlayOnWake = true;
    chime.Volume = 0.5f;
    // Create is used rather than Started, which would clear the very sound this test listens for.
    AudioManager& manager = Create({EngineEntry("tap"), chime});
    backend.RunFrames(1);
    EXPECT_THAT(HeardSounds(), ElementsAre(Heard{"chime", AudioPath::Source, false}));
    EXPECT_FLOAT_EQ(mixer.Started()[0].volume, 0.5f);
    EXPECT_TRUE(manager.sources[1]->IsPlaying());
}

TEST_F(AudioManagerTest, QuitUnloadsExactlyTheNativeFilesTheTableLoaded) {
    myClip nameless;
    nameless.isANA = true;
    AudioManager& manager = Started({NativeEntry("pick"), EngineEntry("tap"), nameless, NativeEntry("drop")});
    // A second load of the same file gets an id of its own. It must outlive the quit, which shows
    // that the manager unloads by the ids it holds and not by path or by emptying the plug-in.
    const int unrelated = native.Load("Audios/pick.wav", nullptr);
    native.WaitForLoads();
    EXPECT_EQ(manager.Clips[2].ANAID, -1) << "a native entry without a Name is never loaded";
    const int pick = manager.Clips[0].ANAID;
    world.Quit();
    EXPECT_FALSE(native.IsLoaded(pick));
    EXPECT_FALSE(native.IsLoaded(manager.Clips[3].ANAID));
    EXPECT_TRUE(native.IsLoaded(unrelated));
    EXPECT_EQ(manager.Clips[0].ANAID, pick) << "the ids are kept";
}

// The manager's completion touches only what it shares with the worker, so a load that lands after the
// manager is gone reaches no freed memory.
TEST_F(AudioManagerTest, ALoadThatCompletesAfterTheManagerIsGoneIsHarmless) {
    assets.WriteWav("Audios/slow.wav", *ClipOfFrames("slow", 10));
    test::ReadGate gate;
    // The gated reader has to be in place before the frame that issues the load, so that the load
    // is still pending when the manager is destroyed.
    native.SetFileReader(gate.Reader());
    myClip slow;
    slow.isANA = true;
    slow.Name = "slow.wav";
    AudioManager& manager = Create({slow});
    backend.RunFrames(1);
    world.Destroy(manager.Object());
    // Destruction is carried out by the frame that follows the request, and the gate stays shut
    // until then.
    backend.RunFrames(1);
    EXPECT_EQ(AudioManager::manager, nullptr);
    gate.Open();
    // The wait also ensures the worker has finished with `gate`, a local that goes away when the
    // test ends.
    native.WaitForLoads();
    EXPECT_EQ(native.LoadedFileCount(), 1);
}

// ---- Every entry keeps its index, even one with no sound ----

TEST_F(AudioManagerTest, AnEntryWithNeitherClipNorNativeKeepsTheLaterNumbers) {
    AudioManager& manager = Started({EngineEntry("first"), myClip{}, EngineEntry("third")});
    EXPECT_EQ(manager.sources.size(), manager.Clips.size());
    // The empty entry still gets a source, only without a clip, so sources and clips share the
    // same indices. Sound 2 therefore stays "third", and playing sound 1 adds nothing.
    EXPECT_EQ(manager.sources[1]->clip, nullptr);
    AudioManager::PlayOneShot(2);
    AudioManager::PlayOneShot(1);
    EXPECT_THAT(HeardSounds(), ElementsAre(Heard{"third", AudioPath::Source, false}));
}

// ---- Playing ----

TEST_F(AudioManagerTest, ANativeOneShotGoesToThePluginAtTheEntrysVolume) {
    myClip pick = NativeEntry("pick");
    pick.Volume = 0.6f;
    Started({pick});
    AudioManager::PlayOneShot(0);
    ASSERT_THAT(HeardSounds(), ElementsAre(Heard{"pick", AudioPath::Native, false}));
    // The entry's volume reaches both stereo channels unchanged, so 0.6 gives a gain of 0.6 left
    // and right.
    EXPECT_EQ(mixer.Started()[0].channels, (StereoGain{0.6f, 0.6f}));
}

TEST_F(AudioManagerTest, PlayActsOnTheSourceOnlyAndANativeEntryWithoutAClipIsSilent) {
    myClip both = NativeEntry("pick");
    both.Clip = ClipOfFrames("pick-clip", 10);
    Started({NativeEntry("drop"), both});
    // Entry 0 has a loaded native file but no clip, so Play finds nothing to start. Entry 1 has
    // both and is heard through its clip, not through the plug-in.
    AudioManager::Play(0);
    AudioManager::Play(1);
    EXPECT_THAT(HeardSounds(), ElementsAre(Heard{"pick-clip", AudioPath::Source, false}));
}

TEST_F(AudioManagerTest, PlayOnABgmEntryRestartsItFromTheBeginning) {
    myClip music = EngineEntry("music", 120);
    music.BGM = true;
    AudioManager& manager = Started({music});
    AudioManager::Play(0);
    backend.RunFrames(30);
    AudioManager::Play(0);
    // Half a second had been played. A time of zero shows the restart, and a single voice shows
    // that the second Play replaced the first instead of sounding over it.
    EXPECT_FLOAT_EQ(manager.sources[0]->Time(), 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST_F(AudioManagerTest, PlayOneShotFromStartsPartWayIntoTheClip) {
    AudioManager& manager = Started({EngineEntry("music", 120)});
    AudioManager::PlayOneShotFrom(0, 1.5f);
    EXPECT_FLOAT_EQ(manager.sources[0]->Time(), 1.5f);
    // The clip lasts 120 frames, or 2 s, so starting at 1.5 s leaves 30 frames: it still plays
    // after 29 and has ended after one more.
    backend.RunFrames(29);
    EXPECT_TRUE(manager.sources[0]->IsPlaying());
    backend.RunFrames(1);
    EXPECT_FALSE(manager.sources[0]->IsPlaying());
}

TEST_F(AudioManagerTest, DelayedAndScheduledPlaysBeginOnTheirFrames) {
    Started({EngineEntry("late"), EngineEntry("scheduled")});
    const Ticks now = world.Now();
    AudioManager::PlayDelayed(0, 0.2f);
    AudioManager::PlayScheduled(1, 1.0f);
    backend.RunFrames(60);
    ASSERT_EQ(mixer.Started().size(), 2u);
    // A delay counts from the call, so 0.2 s is 12 frames after `now`. A scheduled time is a point
    // on the world's clock, so 1.0 means the first full second, although a frame had already
    // passed in set-up.
    EXPECT_EQ(mixer.Started()[0].time, now + 12 * kTicksPerFrame);
    EXPECT_EQ(mixer.Started()[1].time, kTicksPerSecond);
}

TEST_F(AudioManagerTest, StopPauseAndUnPauseReachTheEntrysSource) {
    AudioManager& manager = Started({EngineEntry("a", 60), EngineEntry("b", 60)});
    AudioManager::Play(0);
    AudioManager::Play(1);
    AudioManager::Pause(0);
    AudioManager::Stop(1);
    EXPECT_FALSE(manager.sources[0]->IsPlaying());
    // The paused sound keeps its voice, ready to go on, while the stopped one has given its voice
    // up.
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    AudioManager::UnPause(0);
    EXPECT_TRUE(manager.sources[0]->IsPlaying());
}

using IndexedCall = std::function<void(int)>;

// One static function of the manager, wrapped so that the suite can call each of them with nothing
// but an index.
struct OutOfRangeCase {
    std::string name;
    IndexedCall call;
};

class OutOfRange : public AudioManagerTest, public testing::WithParamInterface<OutOfRangeCase> {};

// A playing sound must be left alone and nothing new may start, for an index on either side of the table.
TEST_P(OutOfRange, AnIndexOutsideTheTableDoesNothing) {
    // Ten seconds of music cannot run out during the test, so if it stops, one of the calls
    // stopped it. Its own start on wake was cleared by Started, so the list of heard sounds must
    // stay empty.
    myClip music = EngineEntry("music", 600);
    music.PlayOnWake = true;
    AudioManager& manager = Started({music, NativeEntry("pick")});
    // The table has two entries: -1 lies just below it, 2 is the first index past its end, and
    // 1000 is far outside.
    for (int index : {-1, 2, 1000}) {
        GetParam().call(index);
    }
    backend.RunFrames(1);
    EXPECT_THAT(HeardSounds(), IsEmpty());
    EXPECT_TRUE(manager.sources[0]->IsPlaying());
}

// Delays and start times are zero so that a play wrongly accepted would be due at once and show up
// within the one frame the test runs.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, OutOfRange,
    testing::Values(OutOfRangeCase{"PlayOneShot", [](int i) { AudioManager::PlayOneShot(i); }},
                    OutOfRangeCase{"Play", [](int i) { AudioManager::Play(i); }},
                    OutOfRangeCase{"PlayDelayed", [](int i) { AudioManager::PlayDelayed(i, 0); }},
                    OutOfRangeCase{"PlayScheduled", [](int i) { AudioManager::PlayScheduled(i, 0); }},
                    OutOfRangeCase{"PlayOneShotFrom", [](int i) { AudioManager::PlayOneShotFrom(i, 0); }},
                    OutOfRangeCase{"Stop", [](int i) { AudioManager::Stop(i); }},
                    OutOfRangeCase{"Pause", [](int i) { AudioManager::Pause(i); }},
                    OutOfRangeCase{"UnPause", [](int i) { AudioManager::UnPause(i); }}),
    test::CaseName());

TEST_F(AudioManagerTest, NothingPlaysBeforeSetUp) {
    // No frame has run, so although the manager is already registered it has neither sources nor
    // native ids to play with.
    Create({EngineEntry("a"), NativeEntry("pick")});
    AudioManager::PlayOneShot(0);
    AudioManager::PlayOneShot(1);
    EXPECT_THAT(HeardSounds(), IsEmpty());
}

// ---- The sound setting ----

TEST_F(AudioManagerTest, WithNothingStoredSoundIsOnAndEachSwitchIsStored) {
    Started({EngineEntry("a")});
    EXPECT_TRUE(AudioManager::EnableSound());
    // Asking for the setting must not write it. The stored number means "off": 1 is silent and 0
    // is sounding. The default of -1 in the reads below tells a missing key from a stored 0.
    EXPECT_FALSE(world.Prefs().HasKey("sound-"));
    AudioManager::EnableSound(false);
    EXPECT_EQ(world.Prefs().GetInt("sound-", -1), 1);
    EXPECT_FALSE(AudioManager::EnableSound());
    AudioManager::EnableSound(true);
    EXPECT_EQ(world.Prefs().GetInt("sound-", -1), 0);
    EXPECT_TRUE(AudioManager::EnableSound());
}

TEST_F(AudioManagerTest, SoundOffMutesSourcesAndStartsNoNativeSound) {
    myClip loop = EngineEntry("loop", 600);
    loop.PlayOnWake = true;
    AudioManager& manager = Started({EngineEntry("tap"), NativeEntry("pick"), loop});
    AudioManager::EnableSound(false);
    EXPECT_TRUE(manager.mute);
    EXPECT_TRUE(std::ranges::all_of(manager.sources, [](const AudioSource* s) { return s->mute; }));
    AudioManager::PlayOneShot(0);
    AudioManager::PlayOneShot(1);
    // A muted source still starts, silently, while the native one-shot is not sent to the plug-in
    // at all, so only "tap" is recorded.
    EXPECT_THAT(HeardSounds(), ElementsAre(Heard{"tap", AudioPath::Source, true}));

    mixer.ClearStarted();
    AudioManager::EnableSound(true);
    AudioManager::PlayOneShot(0);
    AudioManager::PlayOneShot(1);
    EXPECT_THAT(HeardSounds(),
                ElementsAre(Heard{"tap", AudioPath::Source, false}, Heard{"pick", AudioPath::Native, false}));
    // The loop's source already existed when the setting changed, so turning sound back on has to
    // reach existing sources as well as later plays.
    EXPECT_FALSE(manager.sources[2]->mute);
}

struct StoredSetting {
    std::string name;
    int stored;
    bool muted;
};

class StoredSoundSetting : public AudioManagerTest, public testing::WithParamInterface<StoredSetting> {};

TEST_P(StoredSoundSetting, IsAppliedToBothPathsAtSetUp) {
    // Stored before the manager exists, because the setting is read during set-up and must already
    // apply to the chime that plays on wake.
    world.Prefs().SetInt("sound-", GetParam().stored);
    myClip chime = EngineEntry("chime");
    chime.PlayOnWake = true;
    AudioManager& manager = Create({chime, NativeEntry("pick")});
    backend.RunFrames(1);
    native.WaitForLoads();
    backend.RunFrames(1);
    AudioManager::PlayOneShot(1);
    EXPECT_EQ(manager.mute, GetParam().muted);
    std::vector<Heard> expected = {{"chime", AudioPath::Source, GetParam().muted}};
    // With sound off the chime is still expected, marked as muted, but the native sound is
    // expected to be missing altogether.
    if (!GetParam().muted) {
        expected.push_back({"pick", AudioPath::Native, false});
    }
    EXPECT_EQ(HeardSounds(), expected);
}

// Zero alone means sound on; any other stored number, negative ones included, mutes.
INSTANTIATE_TEST_SUITE_P(Table, StoredSoundSetting,
                         testing::Values(StoredSetting{"Zero", 0, false}, StoredSetting{"One", 1, true},
                                         StoredSetting{"Seven", 7, true},
                                         StoredSetting{"MinusOne", -1, true}),
                         test::CaseName());

// Written through to the storage at the end of the frame, the setting silences the next run.
TEST(AudioManagerPersistence, SoundOffSurvivesARestart) {
    std::string saved;
    {
        auto storage = std::make_unique<MemoryPrefsStorage>();
        // The store inside the world owns the storage, so this reference is good only within the
        // block. The text is copied to `saved` before the world is destroyed.
        MemoryPrefsStorage& memory = *storage;
        World world(std::make_unique<PrefsStore>(std::move(storage)));
        AudioManager& manager = world.CreateObject("Audio").AddComponent<AudioManager>();
        manager.Clips = {EngineEntry("tap")};
        world.Step();
        AudioManager::EnableSound(false);
        world.Step();
        // The frame's end hands the text to a writer that works in the background, so it must
        // finish before the storage is read.
        ASSERT_TRUE(world.Service<StorageWriter>().Wait());
        ASSERT_TRUE(memory.Text().has_value());
        saved = *memory.Text();
    }
    // The second run shares only the saved text with the first, whose world has already been
    // destroyed along with its manager.
    World world(std::make_unique<PrefsStore>(std::make_unique<MemoryPrefsStorage>(saved)));
    AudioManager& manager = world.CreateObject("Audio").AddComponent<AudioManager>();
    manager.Clips = {EngineEntry("tap")};
    world.Step();
    EXPECT_TRUE(manager.mute);
    EXPECT_TRUE(manager.sources[0]->mute);
}

// ---- Registration ----

TEST_F(AudioManagerTest, TheLastManagerCreatedWinsAndIsClearedOnlyByItself) {
    AudioManager& first = Create({EngineEntry("a")});
    // Registration happens on creation, without a frame, and the newer manager takes over the
    // pointer. Destroying the first must leave it alone, so a manager clears the pointer only
    // while it points to itself.
    AudioManager& second = Create({EngineEntry("b")});
    EXPECT_EQ(AudioManager::manager, &second);
    world.Destroy(first.Object());
    backend.RunFrames(1);
    EXPECT_EQ(AudioManager::manager, &second);
    world.Destroy(second.Object());
    backend.RunFrames(1);
    EXPECT_EQ(AudioManager::manager, nullptr);
}

TEST(AudioManagerStatics, WithoutAManagerEveryFormDoesNothing) {
    // The pointer is static, so this also requires that earlier tests in the same process left no
    // manager behind.
    ASSERT_EQ(AudioManager::manager, nullptr);
    AudioManager::PlayOneShot(0);
    AudioManager::Play(0);
    AudioManager::PlayDelayed(0, 1);
    AudioManager::PlayScheduled(0, 1);
    AudioManager::PlayOneShotFrom(0, 1);
    AudioManager::Stop(0);
    AudioManager::Pause(0);
    AudioManager::UnPause(0);
    AudioManager::EnableSound(false);
    // With no manager, switching sound off has no effect, and the question is answered with the
    // default, on.
    EXPECT_TRUE(AudioManager::EnableSound());
}

}  // namespace
}  // namespace octo
