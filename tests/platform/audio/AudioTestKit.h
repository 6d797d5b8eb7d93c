#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/NativeAudio.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Time.h"
#include "support/ScratchFolder.h"

namespace octo::test {

// Names each case of a table after its name field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return test.param.name;
    }
};

// 48 kHz gives exactly 800 samples per frame of the fixed clock, so lengths in frames are exact.
constexpr int kTestRate = 48000;
constexpr int kSamplesPerFrame = kTestRate / 60;

// A mono ramp, so that a file made from it is not silent and its samples can be told apart.
inline AudioClipRef MakeClip(std::string name, std::int64_t frames, int rate = kTestRate, int channels = 1) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 2000) * 16 - 16000);
    }
    return std::make_shared<const AudioClip>(std::move(name), channels, rate, std::move(samples));
}

// A clip that lasts exactly that many frames of the fixed clock.
inline AudioClipRef ClipOfFrames(std::string name, int frames) {
    return MakeClip(std::move(name), std::int64_t{frames} * kSamplesPerFrame);
}

inline float FramesToSeconds(int frames) {
    return TicksToSeconds(frames * kTicksPerFrame);
}

// A fresh folder of its own, removed with its contents at the end, with what the sound tests put in it.
class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("audio") {}

    // Writes the file at a path relative to the folder, making the folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path file = Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        return file;
    }
    std::filesystem::path WriteWav(const std::filesystem::path& relative, const AudioClip& clip) const {
        return Write(relative, EncodeWav(clip));
    }
    // A named pipe in place of a file, which no reader of the game's files may wait on.
    std::filesystem::path MakePipe(const std::filesystem::path& relative) const {
        const std::filesystem::path file = Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        ::mkfifo(file.c_str(), 0600);
        return file;
    }
};

// Holds the plug-in's reads until Open, so that a test decides when a load finishes without any sleep.
// It opens when it goes at the latest, so that no worker is left waiting.
class ReadGate {
public:
    ReadGate() : opened_(promise_.get_future().share()) {}
    ~ReadGate() { Open(); }
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    NativeAudio::FileReader Reader() const {
        return [opened = opened_](const std::filesystem::path& file) {
            opened.wait();
            return LoadWavFile(file);
        };
    }
    void Open() {
        if (!open_) {
            open_ = true;
            promise_.set_value();
        }
    }

private:
    std::promise<void> promise_;
    std::shared_future<void> opened_;
    bool open_ = false;
};

// An output device that writes down what the mixer tells it, one line a call.
class RecordingOutput : public AudioOutput {
public:
    explicit RecordingOutput(std::vector<std::string>& calls) : calls_(&calls) {}

    void StartVoice(VoiceId voice, const AudioClipRef& clip, double positionSeconds, bool loop,
                    StereoGain gain) override {
        Note("start " + std::to_string(voice) + " " + clip->Name() + " at " + Frames(positionSeconds) +
             (loop ? " loop" : "") + " gain " + Gain(gain));
    }
    void SetGain(VoiceId voice, StereoGain gain) override {
        Note("gain " + std::to_string(voice) + " " + Gain(gain));
    }
    void SetLoop(VoiceId voice, bool loop) override {
        Note("loop " + std::to_string(voice) + (loop ? " on" : " off"));
    }
    void Seek(VoiceId voice, double positionSeconds) override {
        Note("seek " + std::to_string(voice) + " " + Frames(positionSeconds));
    }
    void PauseVoice(VoiceId voice) override { Note("pause " + std::to_string(voice)); }
    void ResumeVoice(VoiceId voice) override { Note("resume " + std::to_string(voice)); }
    void StopVoice(VoiceId voice) override { Note("stop " + std::to_string(voice)); }

private:
    // Positions in frames of the fixed clock read more plainly than fractions of a second.
    static std::string Frames(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", seconds * 60.0);
        return text;
    }
    static std::string Gain(StereoGain gain) {
        auto text = [](float value) { return std::to_string(std::lround(value * 100.0f)) + "%"; };
        return text(gain.left) + "/" + text(gain.right);
    }
    void Note(std::string line) { calls_->push_back(std::move(line)); }

    std::vector<std::string>* calls_;
};

}  // namespace octo::test
