#pragma once

#include "platform/core/WorldService.h"

namespace octo {

class World;

// The display the world is drawn on. The back end sets it when the window or page takes its size; the
// headless default is a portrait phone. Neither side is ever 0: cameras divide by them.
class Screen : public WorldService {
public:
    explicit Screen(World& /*world*/) {}

    int width = 1080;
    int height = 1920;
    // Pixels per inch, for sizes that should feel the same under the finger on every phone.
    float dpi = 420;
};

}  // namespace octo
