/*
 * Keeps the fixed table of promotions that LocalAdNetwork::DecideFill indexes by its fill count
 * modulo the table's size, so the fifth filled load gets the first entry again.
 */
#include "platform/ads/HousePromotion.h"

#include <array>

namespace octo {

std::span<const HousePromotion> HousePromotions() {
    // Static, because ads keep bare pointers to these entries from load to show; the table must
    // also never be empty, as DecideFill divides by its size.
    static const std::array<HousePromotion, 4> promotions = {{
        {"Clear two at once",
         "A row and a column together score a combo.",
         "Play now",
         {0x1E, 0x88, 0xE5, 255},
         {255, 255, 255, 255},
         {0xFD, 0xD8, 0x35, 255}},
        {"Beat your best",
         "Your high score is waiting for you.",
         "Try again",
         {0x8E, 0x24, 0xAA, 255},
         {255, 255, 255, 255},
         {0x29, 0xB6, 0xF6, 255}},
        {"Lights out",
         "Switch the board to its evening look.",
         "Open settings",
         {0x21, 0x21, 0x21, 255},
         {0xEE, 0xEE, 0xEE, 255},
         {0xEC, 0x40, 0x7A, 255}},
        {"Rate octoblock",
         "Five stars keep the blocks coming.",
         "Rate us",
         {0x43, 0xA0, 0x47, 255},
         {255, 255, 255, 255},
         {255, 218, 8, 255}},
    }};
    return promotions;
}

}  // namespace octo
