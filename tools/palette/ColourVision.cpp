/*
 * Simulates each colour vision deficiency by multiplying linear light with a fixed matrix chosen
 * by kind, and supplies the names used in reports.
 */
#include "ColourVision.h"

#include <array>

namespace octo::palette {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color Vision
// Deficiency", IEEE TVCG 15(6), 2009: the matrices of severity 1.0.
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

const Matrix& MatrixOf(Deficiency deficiency) {
    switch (deficiency) {
        case Deficiency::Protanopia:
            return kProtanopia;
        case Deficiency::Deuteranopia:
            return kDeuteranopia;
        case Deficiency::Tritanopia:
            return kTritanopia;
    }
    // Reached only with a value outside the enumeration. Leaving out a default case lets compilers
    // warn when a new kind has no matrix.
    return kProtanopia;
}

}  // namespace

std::string_view NameOf(Deficiency deficiency) {
    switch (deficiency) {
        case Deficiency::Protanopia:
            return "protanopia";
        case Deficiency::Deuteranopia:
            return "deuteranopia";
        case Deficiency::Tritanopia:
            return "tritanopia";
    }
    return "";
}

// Each matrix row sums to 1 within rounding, so equal channels stay equal and greys are kept.
// Other colours can leave the range 0 to 1: full green under protanopia gives red 1.052583 and
// blue -0.048116. They are returned as they are, and ToLab clamps them.
LinearRgb Simulate(Deficiency deficiency, LinearRgb rgb) {
    const Matrix& m = MatrixOf(deficiency);
    return {m[0][0] * rgb.r + m[0][1] * rgb.g + m[0][2] * rgb.b,
            m[1][0] * rgb.r + m[1][1] * rgb.g + m[1][2] * rgb.b,
            m[2][0] * rgb.r + m[2][1] * rgb.g + m[2][2] * rgb.b};
}

}  // namespace octo::palette
