#include "Recipes.h"

#include <array>
#include <utility>

namespace octo::synth {
namespace {

// Notes of the scale the game's sounds share, so that sounds heard together agree.
constexpr float kC4 = 261.63f;
constexpr float kE4 = 329.63f;
constexpr float kG4 = 392.00f;
constexpr float kG5 = 783.99f;
constexpr float kA5 = 880.00f;
constexpr float kC6 = 1046.50f;
constexpr float kCs6 = 1108.73f;
constexpr float kE6 = 1318.51f;
constexpr float kG6 = 1567.98f;
constexpr float kC7 = 2093.00f;

Tone Note(float start, float seconds, float hz, Wave wave, float level, float decay) {
    return {start, seconds, hz, hz, wave, level, 0.004f, decay};
}

Tone Glide(float start, float seconds, float fromHz, float toHz, Wave wave, float level, float decay) {
    return {start, seconds, fromHz, toHz, wave, level, 0.003f, decay};
}

const std::array<std::pair<std::string_view, Recipe>, 10>& Recipes() {
    static const std::array<std::pair<std::string_view, Recipe>, 10> recipes = {{
        // Lines clear: a bright rising arpeggio of bells.
        {"clear.wav",
         {{Note(0.00f, 0.40f, kC6, Wave::Bell, 0.5f, 8), Note(0.07f, 0.40f, kE6, Wave::Bell, 0.5f, 8),
           Note(0.14f, 0.40f, kG6, Wave::Bell, 0.5f, 8), Note(0.21f, 0.45f, kC7, Wave::Bell, 0.45f, 7)}}},
        // The board opens: two soft chimes a fourth apart.
        {"open.wav",
         {{Note(0.00f, 0.60f, kG5, Wave::Bell, 0.5f, 5), Note(0.12f, 0.65f, kC6, Wave::Bell, 0.5f, 5)}}},
        // The score counts up: a short rising sweep.
        {"count.wav",
         {{Glide(0.00f, 0.30f, 440, 880, Wave::Triangle, 0.6f, 4),
           Glide(0.00f, 0.30f, 880, 1760, Wave::Sine, 0.12f, 6)}}},
        // The game is lost: three falling notes, the last one held.
        {"lose.wav",
         {{Note(0.00f, 0.24f, kG4, Wave::Triangle, 0.6f, 4), Note(0.20f, 0.24f, kE4, Wave::Triangle, 0.6f, 4),
           Glide(0.40f, 0.60f, kC4, 246.94f, Wave::Triangle, 0.65f, 3)}}},
        // The board turns grey: a dull thump with a crumbling rustle.
        {"crumble.wav",
         {{Glide(0.00f, 0.18f, 1800, 300, Wave::Noise, 0.45f, 14),
           Glide(0.00f, 0.16f, 160, 70, Wave::Sine, 0.8f, 18)}}},
        // A cube lands: a short wooden tock.
        {"place.wav",
         {{Glide(0.00f, 0.08f, 700, 420, Wave::Sine, 0.8f, 35),
           Glide(0.00f, 0.06f, 1400, 840, Wave::Triangle, 0.15f, 45)}}},
        // A piece is picked up: a quick upward blip.
        {"pick.wav", {{Glide(0.00f, 0.07f, 520, 860, Wave::Sine, 0.8f, 25)}}},
        // A piece goes back: the blip turned downward, a little longer.
        {"return.wav", {{Glide(0.00f, 0.14f, 760, 380, Wave::Sine, 0.8f, 18)}}},
        // New pieces arrive: three quick plucks going up.
        {"deal.wav",
         {{Note(0.00f, 0.12f, kA5, Wave::Triangle, 0.6f, 22),
           Note(0.06f, 0.12f, kCs6, Wave::Triangle, 0.6f, 22),
           Note(0.12f, 0.14f, kE6, Wave::Triangle, 0.6f, 20)}}},
        // A button: a tiny tick.
        {"click.wav", {{Tone{0.00f, 0.035f, 1800, 1500, Wave::Triangle, 0.7f, 0.0015f, 60}}}},
    }};
    return recipes;
}

}  // namespace

const Recipe* FindRecipe(std::string_view fileName) {
    for (const auto& [name, recipe] : Recipes()) {
        if (name == fileName) {
            return &recipe;
        }
    }
    return nullptr;
}

}  // namespace octo::synth
