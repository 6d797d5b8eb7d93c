#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Vector.h"

namespace octo {

// One spark of a burst, in world space: once emitted it flies on its own, wherever the emitter goes.
struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    Ticks bornAt = 0;
    Ticks diesAt = 0;

    // How far through its life the particle is at that time, from 0 to 1, for fading it out.
    float LifeFraction(Ticks now) const {
        return diesAt > bornAt ? static_cast<float>(now - bornAt) / static_cast<float>(diesAt - bornAt) : 1;
    }
};

// Bursts of short-lived particles that scatter and fall. The particles live in a pool of
// maxParticles, so bursts and their flight allocate nothing once the pool has been filled once; a
// burst that finds the pool full makes only as many as fit. A switched-off emitter shows nothing, so
// it neither emits nor moves its particles.
class ParticleEmitter : public Component {
public:
    Color color{1, 1, 1, 1};
    float lifetimeSeconds = 0.6f;
    int maxParticles = 64;
    // World units a second: each particle leaves in its own direction at between half and all of it.
    float speed = 3;
    // World units a second squared, pulling towards -y.
    float gravity = 9.8f;
    // World units across, for the renderer.
    float size = 0.15f;

    void Emit(int count, Vector3 worldPosition);
    std::span<const Particle> Particles() const { return particles_; }
    int LiveCount() const { return static_cast<int>(particles_.size()); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Vector3 RandomVelocity();
    float RandomUnit();

    std::vector<Particle> particles_;
    // Its own generator: sparks must not shift the game's random draws.
    Random random_{0x5eed};
};

}  // namespace octo
