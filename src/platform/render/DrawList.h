#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/WorldService.h"

namespace octo {

class Light;
class ParticleEmitter;
class Renderer;
class Text3D;
class World;

// Everything in the world that the renderer draws, as each piece woke: kept by the world so that a
// frame finds its drawables without walking the hierarchy, and none outlives the run that made it.
class DrawList : public WorldService {
public:
    explicit DrawList(World& /*world*/) {}

    std::vector<Renderer*> renderers;
    std::vector<Text3D*> texts;
    std::vector<ParticleEmitter*> emitters;
    std::vector<Light*> lights;

    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }
};

}  // namespace octo
