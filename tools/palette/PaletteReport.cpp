/*
 * Finds the two cube colours of a palette that look most alike and prints the result for both
 * palettes as a text table. Closest compares every pair as Seen renders it, and Report calls it
 * once for full colour vision and once for each deficiency. Headings and cells are padded to one
 * width so that the columns line up.
 */
#include "PaletteReport.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <string_view>
#include <utility>

namespace octo::palette {
namespace {

// Indexed by a colour's place in the palette, so the order here must follow the palette's.
constexpr std::array<const char*, kCubeColorCount> kNames = {"Red",    "Yellow",    "Blue", "Green",
                                                             "Purple", "LightBlue", "Pink"};
constexpr std::array<Deficiency, 3> kDeficiencies = {Deficiency::Protanopia, Deficiency::Deuteranopia,
                                                     Deficiency::Tritanopia};

// The simulation sits between the two conversions because its matrices apply to linear light.
Lab Seen(Color32 color, std::optional<Deficiency> deficiency) {
    const LinearRgb light = ToLinear(color);
    return ToLab(deficiency ? Simulate(*deficiency, light) : light);
}

// Every column of the table but the first takes this many characters.
constexpr std::size_t kColumn = 27;

std::string Heading(std::string_view name) {
    // A name longer than kColumn would wrap the unsigned subtraction and ask for a huge string.
    return std::string(name) + std::string(kColumn - name.size(), ' ');
}

std::string Cell(const ClosestPair& pair) {
    std::array<char, 64> text{};
    // Six characters of number, a space and a 20-wide name field make up kColumn. The longest
    // pair, such as Yellow/LightBlue, takes 16.
    std::snprintf(text.data(), text.size(), "%6.1f %-*s", pair.difference, static_cast<int>(kColumn - 7),
                  (std::string(kNames[pair.first]) + "/" + kNames[pair.second]).c_str());
    return text.data();
}

}  // namespace

ClosestPair Closest(std::span<const Color32> palette, std::optional<Deficiency> deficiency) {
    assert(palette.size() >= kCubeColorCount);
    // Starting from a real pair needs no sentinel value. Only a strictly smaller difference
    // replaces it, so the earliest pair wins a tie.
    ClosestPair closest{0, 1, Ciede2000(Seen(palette[0], deficiency), Seen(palette[1], deficiency))};
    for (std::size_t i = 0; i < kCubeColorCount; ++i) {
        for (std::size_t j = i + 1; j < kCubeColorCount; ++j) {
            const double difference = Ciede2000(Seen(palette[i], deficiency), Seen(palette[j], deficiency));
            if (difference < closest.difference) {
                closest = {i, j, difference};
            }
        }
    }
    return closest;
}

std::string Report(const Patterns& patterns) {
    std::string report = "smallest CIEDE2000 difference between two cube colours (and the pair)\n";
    report += "palette       " + Heading("full colour vision");
    for (const Deficiency deficiency : kDeficiencies) {
        report += Heading(NameOf(deficiency));
    }
    report += "\n";
    // Both names are 12 characters wide and two spaces follow, matching the 14 of the heading's
    // first column.
    for (const auto& [name, colors] : {std::pair{"standard    ", &patterns.colors},
                                       std::pair{"colour-blind", &patterns.colorBlindColors}}) {
        report += std::string(name) + "  " + Cell(Closest(*colors, std::nullopt));
        for (const Deficiency deficiency : kDeficiencies) {
            report += Cell(Closest(*colors, deficiency));
        }
        report += "\n";
    }
    return report;
}

}  // namespace octo::palette
