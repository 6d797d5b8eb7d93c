// Prints how far apart the cube colours of both shipped palettes stand, with full colour vision and as
// viewers with each dichromacy see them: octoblock_palette <patterns.json>. Exits with 1 when the
// colour-blind palette has two colours closer than it promises under any simulation.

#include <cstdio>

#include "PaletteReport.h"
#include "platform/core/Content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: octoblock_palette <patterns.json>\n");
        return 2;
    }
    try {
        const octo::Patterns patterns = octo::Patterns::Load(argv[1]);
        std::fputs(octo::palette::Report(patterns).c_str(), stdout);
        for (const octo::palette::Deficiency deficiency :
             {octo::palette::Deficiency::Protanopia, octo::palette::Deficiency::Deuteranopia,
              octo::palette::Deficiency::Tritanopia}) {
            if (octo::palette::Closest(patterns.colorBlindColors, deficiency).difference <
                octo::palette::kLeastColourBlindDifference) {
                std::fprintf(stderr,
                             "octoblock_palette: the colour-blind palette falls below %.0f under %s\n",
                             octo::palette::kLeastColourBlindDifference,
                             std::string(octo::palette::NameOf(deficiency)).c_str());
                return 1;
            }
        }
        return 0;
    } catch (const octo::ContentError& error) {
        std::fprintf(stderr, "octoblock_palette: %s\n", error.what());
        return 1;
    }
}
