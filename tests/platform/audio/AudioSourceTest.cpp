/*
 * Checks audio sources against the game clock: when a sound starts, where it is and when it ends.
 * The fixture turns on the mixer's recording, then the tests step the world by whole frames and
 * look at the source, the number of voices and the recorded starts. Many of them check one frame
 * before an end or a start and again on the frame itself, which pins the moment from both sides.
 * Times in ticks follow 60000 to the second, so a frame at 60 a second is 1000.
 */
#include "platform/audio/AudioSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestKit.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using test::ClipOfFrames;
using test::FramesToSeconds;

struct AudioSourceTest : testing::Test {
    // Starts are recorded only on request, and without this the list the tests read would stay
    // empty.
    AudioSourceTest() { mixer.SetRecording(true); }

    AudioSource& MakeSource(AudioClipRef clip, bool playOnAwake = false) {
        AudioSource* made = nullptr;
        // The fields are set inside Construct so that the clip and the flag are in place when the
        // source first wakes; otherwise a source meant to play on awake would have nothing to
        // play.
        t.world.Construct([&] {
            made = &t.world.CreateObject("speaker").AddComponent<AudioSource>();
            made->clip = std::move(clip);
            made->playOnAwake = playOnAwake;
        });
        return *made;
    }
    std::vector<Ticks> StartTimes() const {
        std::vector<Ticks> times;
        for (const SoundStart& start : mixer.Started()) {
            times.push_back(start.time);
        }
        return times;
    }

    test::TestWorld t;
    AudioMixer& mixer = t.world.Service<AudioMixer>();
};

// ---- Timing on the game clock ----

struct LengthCase {
    std::string name;
    // At 44100 samples a second a frame is 735 samples, so 736 need a second frame. At 48000 a
    // frame is 800, so 6000 last 7.5 frames and end on the 8th.
    std::int64_t samples;
    int rate;
    // The frame at whose end the sound is over.
    int endFrame;
};

class ClipLength : public AudioSourceTest, public testing::WithParamInterface<LengthCase> {};

// A clip ends exactly when its length has played, however its samples divide into frames.
TEST_P(ClipLength, EndsOnTheFrameItsLengthIsReached) {
    AudioSource& source = MakeSource(test::MakeClip("tone", GetParam().samples, GetParam().rate));
    source.Play();
    // For a clip of one frame this steps no frames at all, and the source must count as playing
    // straight after Play.
    t.Frames(GetParam().endFrame - 1);
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ClipLength,
                         testing::Values(LengthCase{"OneFrameExactly", 735, 44100, 1},
                                         LengthCase{"OneSampleOverAFrame", 736, 44100, 2},
                                         LengthCase{"OneSecond", 44100, 44100, 60},
                                         LengthCase{"TenFramesAt48k", 8000, 48000, 10},
                                         LengthCase{"SevenAndAHalfFrames", 6000, 48000, 8}),
                         test::CaseName());

TEST_F(AudioSourceTest, AOneShotEndsAfterItsLengthWhileTheClipPlaysOn) {
    AudioSource& source = MakeSource(ClipOfFrames("music", 100));
    source.Play();
    source.PlayOneShot(ClipOfFrames("blip", 5));
    source.PlayOneShot(ClipOfFrames("blip", 5));
    // One-shots are layered, even two of the same clip: the clip's voice and two more.
    EXPECT_EQ(mixer.VoiceCount(), 3u);
    t.Frames(5);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_TRUE(source.IsPlaying());
    // The position is that of the source's own clip, which the one-shots do not move.
    EXPECT_FLOAT_EQ(source.Time(), FramesToSeconds(5));
}

struct StartCase {
    std::string name;
    std::function<void(AudioSource&)> play;
    // In ticks from time 0: a delay of 0.2 seconds is 12000.
    Ticks expectedTime;
    // The first frame whose end is at or past the due time: 2500 ticks fall within the third
    // frame, which ends at 3000.
    int expectedFrame;
};

class DelayedStart : public AudioSourceTest, public testing::WithParamInterface<StartCase> {};

// Plays issued at time 0; a sound begins on the frame that reaches its due time, dated at that time, and
// has played from then on by the end of the frame.
TEST_P(DelayedStart, BeginsOnTheFrameThatReachesItsTime) {
    AudioSource& source = MakeSource(ClipOfFrames("tone", 30));
    GetParam().play(source);
    EXPECT_TRUE(source.IsPlaying()) << "waiting counts as playing";
    t.Frames(GetParam().expectedFrame - 1);
    EXPECT_TRUE(mixer.Started().empty());
    t.Frames(1);
    EXPECT_THAT(StartTimes(), testing::ElementsAre(GetParam().expectedTime));
    // The sound has already played the part of the frame after its due time: due at 2500 and seen
    // at 3000, it is 500 ticks in.
    EXPECT_FLOAT_EQ(source.Time(),
                    TicksToSeconds(GetParam().expectedFrame * kTicksPerFrame - GetParam().expectedTime));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DelayedStart,
    testing::Values(StartCase{"DelayedFiveTenths", [](AudioSource& s) { s.PlayDelayed(0.5f); }, 30000, 30},
                    StartCase{"DelayedTwoTenths", [](AudioSource& s) { s.PlayDelayed(0.2f); }, 12000, 12},
                    StartCase{"DelayedWithinAFrame", [](AudioSource& s) { s.PlayDelayed(0.01f); }, 600, 1},
                    StartCase{"ScheduledOnAFrame", [](AudioSource& s) { s.PlayScheduled(45000); }, 45000, 45},
                    StartCase{"ScheduledBetweenFrames", [](AudioSource& s) { s.PlayScheduled(2500); }, 2500,
                              3}),
    test::CaseName());

TEST_F(AudioSourceTest, APlayScheduledInThePastStartsAtOnce) {
    AudioSource& source = MakeSource(ClipOfFrames("tone", 30));
    t.Frames(10);
    source.PlayScheduled(2000);
    // The start is dated at the present, 10000 ticks, and not at the 2000 asked for, and it is
    // recorded without waiting for a frame.
    EXPECT_THAT(StartTimes(), testing::ElementsAre(10 * kTicksPerFrame));
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundUntilLoopIsSwitchedOff) {
    AudioSource& source = MakeSource(ClipOfFrames("loop", 10));
    source.loop = true;
    source.Play();
    t.Frames(25);
    EXPECT_TRUE(source.IsPlaying());
    // 25 frames of a 10-frame clip are two passes and 5 frames of the third.
    EXPECT_FLOAT_EQ(source.Time(), FramesToSeconds(5));
    source.loop = false;
    // Switching the loop off lets the current pass finish: 5 frames remain, so the clip still
    // plays after 4 and ends on the next.
    t.Frames(4);
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.Started().size(), 1u) << "a loop is one sound, not one per pass";
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndTheRestOfAWait) {
    AudioSource& playing = MakeSource(ClipOfFrames("a", 20));
    AudioSource& waiting = MakeSource(ClipOfFrames("b", 20));
    playing.Play();
    waiting.PlayDelayed(FramesToSeconds(5));
    // The waiting sound has used 3 of its 5 frames of delay when it is paused, so 2 are left.
    t.Frames(3);
    playing.Pause();
    waiting.Pause();
    EXPECT_FALSE(playing.IsPlaying());
    t.Frames(10);
    EXPECT_FLOAT_EQ(playing.Time(), FramesToSeconds(3));
    // The one start is the playing source's; the other's delay would have run out during these ten
    // frames if the pause did not hold it.
    EXPECT_EQ(mixer.Started().size(), 1u);
    playing.UnPause();
    waiting.UnPause();
    t.Frames(2);
    EXPECT_FLOAT_EQ(playing.Time(), FramesToSeconds(5));
    // The wait goes on at frame 13 with 2 frames left, which dates the second start at frame 15.
    EXPECT_THAT(StartTimes(), testing::ElementsAre(0, 15 * kTicksPerFrame));
}

// ---- Play, position and stop ----

TEST_F(AudioSourceTest, PlayStartsFromThePositionSetBeforeItAndOnlyOnce) {
    AudioSource& source = MakeSource(ClipOfFrames("tune", 60));
    source.SetTime(FramesToSeconds(40));
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), FramesToSeconds(40));
    // Starting at 40 of 60 leaves 20 frames, so the clip still plays after 19 and is over after
    // one more.
    t.Frames(19);
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // The position set earlier served one Play only; the next begins at 0.
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClipWithoutLayeringIt) {
    AudioSource& source = MakeSource(ClipOfFrames("tune", 60));
    source.Play();
    t.Frames(10);
    source.Play();
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, SetTimeMovesAPlayingClip) {
    AudioSource& source = MakeSource(ClipOfFrames("tune", 60));
    source.Play();
    t.Frames(10);
    source.SetTime(FramesToSeconds(50));
    // The move to 50 leaves 10 of the 60 frames. Without it, 50 would still be to come and the
    // clip would not end here.
    t.Frames(9);
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    AudioSource& source = MakeSource(ClipOfFrames("tune", 60));
    source.Play();
    source.PlayOneShot(ClipOfFrames("blip", 30));
    t.Frames(5);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Checked with no frame after Stop: both voices are gone at once.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    AudioSource& source = MakeSource(ClipOfFrames("intro", 60), true);
    EXPECT_TRUE(source.IsPlaying());
    source.Object().SetActive(false);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    source.Play();
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "a disabled source plays nothing";
    // Enabling the source again plays the clip again, as waking did.
    source.Object().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    // One start from waking and one from enabling again; the Play made while disabled left no
    // record.
    EXPECT_EQ(mixer.Started().size(), 2u);
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeOrAClipNothingPlays) {
    AudioSource& quiet = MakeSource(ClipOfFrames("intro", 60), false);
    AudioSource& empty = MakeSource(nullptr, true);
    // With no clip, both calls return without making a voice or a record.
    empty.Play();
    empty.PlayOneShot(nullptr);
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_TRUE(mixer.Started().empty());
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsSounds) {
    AudioSource& source = MakeSource(ClipOfFrames("tune", 60));
    source.Play();
    t.world.Destroy(source.Object());
    // The voice count is read after a frame has run, so the test does not depend on the sounds
    // ending inside Destroy itself.
    t.Frames(1);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

// ---- Volume and mute ----

TEST_F(AudioSourceTest, TheRecordTellsMutedFromHeardAndScalesOneShots) {
    AudioSource& source = MakeSource(ClipOfFrames("tune", 60));
    source.volume = 0.5f;
    source.PlayOneShot(ClipOfFrames("heard", 5), 0.5f);
    source.mute = true;
    source.PlayOneShot(ClipOfFrames("muted", 5));
    ASSERT_EQ(mixer.Started().size(), 2u);
    EXPECT_EQ(mixer.Started()[0].clip, "heard");
    EXPECT_FALSE(mixer.Started()[0].muted);
    // The source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(mixer.Started()[0].volume, 0.25f);
    EXPECT_EQ(mixer.Started()[0].path, AudioPath::Source);
    EXPECT_EQ(mixer.Started()[1].clip, "muted");
    EXPECT_TRUE(mixer.Started()[1].muted);
    // Muting sets the flag and leaves the recorded volume as it was: 0.5 with the default scale of
    // 1, not 0.
    EXPECT_FLOAT_EQ(mixer.Started()[1].volume, 0.5f);
}

TEST_F(AudioSourceTest, NothingIsRecordedUnlessAsked) {
    // Undoes what the fixture's constructor switched on.
    mixer.SetRecording(false);
    MakeSource(ClipOfFrames("tune", 60)).Play();
    EXPECT_TRUE(mixer.Started().empty());
}

}  // namespace
}  // namespace octo
