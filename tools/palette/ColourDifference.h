#pragma once

#include "platform/core/Color.h"

namespace octo::palette {

// A colour in CIELAB under the D65 white point.
struct Lab {
    double L = 0;
    double a = 0;
    double b = 0;
};

// A colour's red, green and blue as light adds them up, from 0 to 1.
struct LinearRgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// The sRGB transfer curve, each way.
LinearRgb ToLinear(Color32 color);
// Channels outside 0 to 1 are clamped: a display shows no more than its primaries.
Lab ToLab(LinearRgb rgb);

// How far apart two colours look, by CIEDE2000 (Sharma, Wu and Dalal 2005) with kL = kC = kH = 1:
// about 1 is the least difference an eye notices, 20 and more tell colours apart at a glance.
double Ciede2000(Lab x, Lab y);

}  // namespace octo::palette
