/*
 * Checks the calls an output device receives as voices start, change, pause and end. A recording
 * device writes each call as a line, with the voice's number, its place in frames and its left and
 * right gains in percent. The tests drive the mixer mostly through audio sources and compare the
 * lines in order, so an extra call fails as surely as a missing one.
 */
#include "platform/audio/AudioMixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestKit.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using test::ClipOfFrames;
using testing::ElementsAre;
using testing::IsEmpty;

// What an output device hears from the mixer, as a desktop back end would plug one in.
struct AudioMixerDevice : testing::Test {
    AudioMixerDevice() { mixer.SetOutput(std::make_unique<test::RecordingOutput>(calls)); }

    AudioSource& MakeSource() { return t.world.CreateObject("speaker").AddComponent<AudioSource>(); }

    // Declared before the world so that it is destroyed after it: the mixer in the world owns the
    // device that writes here.
    std::vector<std::string> calls;
    test::TestWorld t;
    AudioMixer& mixer = t.world.Service<AudioMixer>();
};

TEST_F(AudioMixerDevice, AVoiceStartsChangesAndEndsOnTheDevice) {
    AudioSource& source = MakeSource();
    source.clip = ClipOfFrames("tune", 10);
    source.volume = 0.5f;
    source.Play();
    t.Frames(2);
    // A plain field, so the change reaches the device when a frame runs. The clip plays on while
    // muted: 2 + 3 + 1 + 4 frames use up its 10, and the stop comes on the last.
    source.mute = true;
    t.Frames(3);
    source.mute = false;
    source.loop = true;
    t.Frames(1);
    source.loop = false;
    t.Frames(4);
    EXPECT_THAT(calls, ElementsAre("start 1 tune at 0.0 gain 50%/50%", "gain 1 0%/0%", "gain 1 50%/50%",
                                   "loop 1 on", "loop 1 off", "stop 1"));
}

TEST_F(AudioMixerDevice, AWaitingVoiceReachesTheDeviceOnlyWhenItBegins) {
    AudioSource& source = MakeSource();
    source.clip = ClipOfFrames("late", 10);
    source.PlayDelayed(test::FramesToSeconds(3));
    t.Frames(2);
    EXPECT_THAT(calls, IsEmpty());
    t.Frames(1);
    EXPECT_THAT(calls, ElementsAre("start 1 late at 0.0 gain 100%/100%"));
    // Stopping is sent at once, with no frame in between.
    source.Stop();
    EXPECT_THAT(calls, ElementsAre("start 1 late at 0.0 gain 100%/100%", "stop 1"));
}

TEST_F(AudioMixerDevice, PauseSeekAndResumeAreSent) {
    AudioSource& source = MakeSource();
    source.clip = ClipOfFrames("tune", 60);
    source.Play();
    t.Frames(1);
    source.Pause();
    source.SetTime(test::FramesToSeconds(30));
    source.UnPause();
    EXPECT_THAT(calls,
                ElementsAre("start 1 tune at 0.0 gain 100%/100%", "pause 1", "seek 1 30.0", "resume 1"));
}

// The sounds hold on the device while the world is paused, and a voice paused on its own stays so.
TEST_F(AudioMixerDevice, APausedWorldHoldsThePlayingVoicesAndGoesOnWithThem) {
    AudioSource& playing = MakeSource();
    playing.clip = ClipOfFrames("tune", 60);
    playing.Play();
    AudioSource& held = MakeSource();
    held.clip = ClipOfFrames("hum", 60);
    held.Play();
    t.Frames(1);
    held.Pause();
    // Drops the two starts and the held voice's own pause, leaving what the world's pause causes.
    // Voice 2 must not appear after this.
    calls.clear();
    t.world.SetPaused(true);
    t.Frames(3);
    t.world.SetPaused(false);
    t.Frames(1);
    EXPECT_THAT(calls, ElementsAre("pause 1", "resume 1"));
    // One frame before the pause and one after it; the three paused frames do not count.
    EXPECT_NEAR(mixer.Position(1), test::FramesToSeconds(2), 1e-6);
}

TEST_F(AudioMixerDevice, ADeviceAttachedLaterTakesUpWhatIsPlaying) {
    mixer.SetOutput(nullptr);
    AudioSource& source = MakeSource();
    source.clip = ClipOfFrames("tune", 60);
    source.loop = true;
    source.Play();
    t.Frames(12);
    source.Pause();
    // The new device gets the voice as it stands: started 12 frames in, looping, then paused.
    mixer.SetOutput(std::make_unique<test::RecordingOutput>(calls));
    EXPECT_THAT(calls, ElementsAre("start 1 tune at 12.0 loop gain 100%/100%", "pause 1"));
}

TEST_F(AudioMixerDevice, ANativeVoiceKeepsItsOwnChannelGains) {
    // A gain of 2 is recorded as 100%, while the quieter channel keeps its 25%.
    const VoiceId voice = mixer.Start(
        {VoiceKind::Native, ClipOfFrames("stream", 5), nullptr, 1, {0.25f, 2.0f}, t.world.Now(), 0});
    mixer.SetGain(voice, {0.0f, 0.5f});
    t.Frames(5);
    EXPECT_THAT(calls, ElementsAre("start 1 stream at 0.0 gain 25%/100%", "gain 1 0%/50%", "stop 1"));
}

}  // namespace
}  // namespace octo
