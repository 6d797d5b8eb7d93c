#pragma once

#include <cstdint>
#include <vector>

namespace octo::synth {

enum class Wave {
    Sine,
    // Odd harmonics falling fast: warmer than a sine, still soft.
    Triangle,
    // A sine with a quieter inharmonic partial that dies sooner, as a struck bar sounds.
    Bell,
    // White noise through a low-pass filter whose cutoff follows the tone's frequency.
    Noise,
};

// One shaped tone of a sound: it rises from silence over its attack, decays exponentially and is faded to
// exactly zero at its end, so neither edge clicks.
struct Tone {
    float startSeconds = 0;
    float seconds = 0.1f;
    // The pitch glides exponentially from one to the other, as a voice bends a note.
    float fromHz = 440;
    float toHz = 440;
    Wave wave = Wave::Sine;
    float level = 1;
    float attackSeconds = 0.004f;
    // How fast the tone fades after its attack, per second (a level of 1/e after 1/decayPerSecond).
    float decayPerSecond = 10;
};

struct Recipe {
    std::vector<Tone> tones;
};

constexpr int kSampleRate = 44100;
// Peak of every sound, a little below full scale; the clip table sets the playing volume.
constexpr float kPeak = 0.7f;

// Mono samples at kSampleRate, the tones mixed and the whole scaled to kPeak.
std::vector<std::int16_t> Render(const Recipe& recipe);

}  // namespace octo::synth
