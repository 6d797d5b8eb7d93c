/*
 * Turns 8-bit sRGB colours into CIELAB and measures how different two of them look. ToLinear
 * undoes the transfer curve and ToLab goes through XYZ to Lab. The two steps are separate so that
 * a caller can alter the linear light in between, and Ciede2000 then compares two Lab results.
 */
#include "ColourDifference.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace octo::palette {
namespace {

constexpr double kPi = std::numbers::pi;

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // Dark channels take the straight piece: 10 is 0.0392 of full scale and gives about 0.00304.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIELAB's cube root, with its straight piece near black.
double LabCurve(double t) {
    constexpr double kDelta = 6.0 / 29.0;
    // The pieces meet at t = 0.008856, where both give 6/29. At t = 0 the result is 4/29, which
    // makes L exactly the 0 of black, up to rounding.
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

double Degrees(double radians) {
    return radians * 180 / kPi;
}

double Radians(double degrees) {
    return degrees * kPi / 180;
}

// The hue angle in degrees from 0 to 360; a grey has hue 0.
double Hue(double a, double b) {
    if (a == 0 && b == 0) {
        return 0;
    }
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

double Pow7(double x) {
    const double x2 = x * x;
    return x2 * x2 * x2 * x;
}

}  // namespace

LinearRgb ToLinear(Color32 color) {
    return {Linear(color.r), Linear(color.g), Linear(color.b)};
}

Lab ToLab(LinearRgb rgb) {
    const double r = std::clamp(rgb.r, 0.0, 1.0);
    const double g = std::clamp(rgb.g, 0.0, 1.0);
    const double b = std::clamp(rgb.b, 0.0, 1.0);
    // sRGB's primaries to XYZ, and the D65 white they are balanced to.
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = LabCurve(x / 0.95047);
    const double fy = LabCurve(y / 1.0);
    const double fz = LabCurve(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Ciede2000(Lab x, Lab y) {
    const double c1 = std::hypot(x.a, x.b);
    const double c2 = std::hypot(y.a, y.b);
    const double cMean7 = Pow7((c1 + c2) / 2);
    // g is 0.5 for two greys and nears 0 as chroma grows, so a is stretched mainly close to the
    // neutral axis. Both colours share it, which keeps the difference symmetric.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + Pow7(25))));
    const double a1 = (1 + g) * x.a;
    const double a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b);
    const double cp2 = std::hypot(a2, y.b);
    const double h1 = Hue(a1, x.b);
    const double h2 = Hue(a2, y.b);

    const double dL = y.L - x.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        // Takes the short way round the hue circle: from 350 to 10 degrees is -340, which becomes
        // 20.
        dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

    const double lMean = (x.L + y.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        // Hues 350 and 10 average to 0, not 180, by this wrap. With a grey in the pair the plain
        // sum stays, since the grey's hue of 0 leaves the other colour's hue.
        hMean = std::abs(h1 - h2) <= 180 ? hMean / 2 : (hMean < 360 ? hMean + 360 : hMean - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = Pow7(cpMean);
    const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + Pow7(25)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sC = 1 + 0.045 * cpMean;
    const double sH = 1 + 0.015 * cpMean * t;
    // dTheta peaks at 30 degrees for a mean hue of 275 and fades quickly on both sides, so this
    // cross term matters only for blues with enough chroma to raise rC.
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    const double l = dL / sL;
    const double c = dC / sC;
    const double h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace octo::palette
