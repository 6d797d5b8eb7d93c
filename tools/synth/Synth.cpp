#include "Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace octo::synth {
namespace {

// The last stretch of every tone fades to zero whatever its decay has reached.
constexpr double kReleaseSeconds = 0.008;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The rise over the attack and the fade over the release; the decay in between is stepped sample by
// sample by the caller, since an exponential a sample costs more than the rest of the tone.
double Edges(const Tone& tone, double t) {
    const double attack =
        t < tone.attackSeconds ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / tone.attackSeconds) : 1.0;
    const double releaseStart = tone.seconds - kReleaseSeconds;
    const double release = t > releaseStart
                               ? 0.5 + 0.5 * std::cos(std::numbers::pi * (t - releaseStart) / kReleaseSeconds)
                               : 1.0;
    return attack * release;
}

// A fixed seed, so that every build writes the same files.
class NoiseSource {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(std::uint64_t{1} << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Phase runs continuously through the glide; each call gives the next sample of the wave.
class Oscillator {
public:
    explicit Oscillator(Wave wave) : wave_(wave) {}

    double Next(double hz) {
        const double step = kTwoPi * hz / kSampleRate;
        phase_ += step;
        partialPhase_ += step * 2.76;
        switch (wave_) {
            case Wave::Sine:
                return std::sin(phase_);
            case Wave::Triangle:
                return std::sin(phase_) - std::sin(3 * phase_) / 9 + std::sin(5 * phase_) / 25;
            case Wave::Bell:
                partialLevel_ *= 0.9996;
                return std::sin(phase_) + 0.35 * partialLevel_ * std::sin(partialPhase_);
            case Wave::Noise: {
                const double smoothing = 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
                filtered_ += smoothing * (noise_.Next() - filtered_);
                return filtered_ * 2.0;
            }
        }
        return 0;
    }

private:
    Wave wave_;
    double phase_ = 0;
    double partialPhase_ = 0;
    double partialLevel_ = 1;
    double filtered_ = 0;
    NoiseSource noise_;
};

void AddTone(const Tone& tone, std::vector<double>& mix) {
    assert(tone.seconds > tone.attackSeconds + kReleaseSeconds &&
           "a tone has room for its attack and release");
    const auto first = static_cast<std::size_t>(std::lround(tone.startSeconds * kSampleRate));
    const auto count = static_cast<std::size_t>(std::lround(tone.seconds * kSampleRate));
    mix.resize(std::max(mix.size(), first + count + 1), 0.0);
    Oscillator oscillator(tone.wave);
    // The pitch glides and the level decays by the same factor every sample.
    const double glide =
        std::pow(static_cast<double>(tone.toHz) / tone.fromHz, 1.0 / (tone.seconds * kSampleRate));
    const double fade = std::exp(-tone.decayPerSecond / kSampleRate);
    double hz = tone.fromHz;
    double decay = 1.0;
    for (std::size_t i = 0; i <= count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (t > tone.attackSeconds) {
            decay = decay < 1.0 ? decay * fade : std::exp(-tone.decayPerSecond * (t - tone.attackSeconds));
        }
        mix[first + i] += tone.level * Edges(tone, std::min(t, static_cast<double>(tone.seconds))) * decay *
                          oscillator.Next(hz);
        hz *= glide;
    }
}

}  // namespace

std::vector<std::int16_t> Render(const Recipe& recipe) {
    std::vector<double> mix;
    for (const Tone& tone : recipe.tones) {
        AddTone(tone, mix);
    }
    double peak = 0;
    for (double sample : mix) {
        peak = std::max(peak, std::abs(sample));
    }
    const double gain = peak > 0 ? kPeak / peak : 0.0;
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [gain](double sample) {
        return static_cast<std::int16_t>(std::lround(std::clamp(sample * gain, -1.0, 1.0) * 32767.0));
    });
    return samples;
}

}  // namespace octo::synth
