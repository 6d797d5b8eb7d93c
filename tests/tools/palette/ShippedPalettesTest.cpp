#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ColourVision.h"
#include "PaletteReport.h"
#include "rules/Patterns.h"

namespace octo::palette {
namespace {

const Patterns& Shipped() {
    static const Patterns patterns = Patterns::Load(OCTO_ASSETS_DIR "/patterns.json");
    return patterns;
}

struct SimulationCase {
    const char* name;
    Deficiency deficiency;

    friend void PrintTo(const SimulationCase& row, std::ostream* out) { *out << row.name; }
};

class ColourBlindPalette : public ::testing::TestWithParam<SimulationCase> {};

// The promise of the palette: no two cube colours of it run together for a viewer with the deficiency.
TEST_P(ColourBlindPalette, KeepsEveryTwoCubeColoursAtLeast20ApartUnderTheSimulation) {
    const ClosestPair closest = Closest(Shipped().colorBlindColors, GetParam().deficiency);
    EXPECT_GE(closest.difference, kLeastColourBlindDifference)
        << "colours " << closest.first << " and " << closest.second;
}

INSTANTIATE_TEST_SUITE_P(Machado2009, ColourBlindPalette,
                         ::testing::Values(SimulationCase{"Protanopia", Deficiency::Protanopia},
                                           SimulationCase{"Deuteranopia", Deficiency::Deuteranopia},
                                           SimulationCase{"Tritanopia", Deficiency::Tritanopia}),
                         [](const ::testing::TestParamInfo<SimulationCase>& row) {
                             return std::string(row.param.name);
                         });

// What the palette is for: the standard red and green, far apart to most eyes, nearly meet for a
// deuteranope, and every simulation leaves greys as they are.
TEST(Simulation, BringsTheStandardRedAndGreenTogetherForADeuteranopeAndLeavesGreysAlone) {
    const Color32 red = Shipped().colors[0];
    const Color32 green = Shipped().colors[3];
    auto apart = [](Color32 a, Color32 b, std::optional<Deficiency> deficiency) {
        const LinearRgb x = ToLinear(a);
        const LinearRgb y = ToLinear(b);
        return deficiency ? Ciede2000(ToLab(Simulate(*deficiency, x)), ToLab(Simulate(*deficiency, y)))
                          : Ciede2000(ToLab(x), ToLab(y));
    };
    EXPECT_GT(apart(red, green, std::nullopt), 40);
    EXPECT_LT(apart(red, green, Deficiency::Deuteranopia), 10);
    const Color32 grey = Shipped().colors[7];
    for (const Deficiency deficiency :
         {Deficiency::Protanopia, Deficiency::Deuteranopia, Deficiency::Tritanopia}) {
        const LinearRgb seen = Simulate(deficiency, ToLinear(grey));
        EXPECT_LT(Ciede2000(ToLab(seen), ToLab(ToLinear(grey))), 0.01) << NameOf(deficiency);
    }
}

// The tool's table: one line a palette, its closest pair named under each simulation.
TEST(PaletteReportTable, NamesBothPalettesAndEachSimulationsClosestPair) {
    const std::string report = Report(Shipped());
    for (const char* expected : {"standard", "colour-blind", "full colour vision", "protanopia",
                                 "deuteranopia", "tritanopia", "Red/Green"}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << " in\n" << report;
    }
}

}  // namespace
}  // namespace octo::palette
