#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/World.h"
#include "platform/render/DrawList.h"

namespace octo {
namespace {

constexpr int kUnitSteps = 1 << 16;

}  // namespace

void ParticleEmitter::Awake() {
    GetWorld().Service<DrawList>().emitters.push_back(this);
}

void ParticleEmitter::OnDestroy() {
    DrawList::Remove(GetWorld().Service<DrawList>().emitters, this);
}

void ParticleEmitter::Emit(int count, Vector3 worldPosition) {
    if (!IsActiveAndEnabled() || maxParticles <= 0) {
        return;
    }
    const auto capacity = static_cast<std::size_t>(maxParticles);
    particles_.reserve(capacity);
    const Ticks now = GetWorld().Now();
    const Ticks lifetime = SecondsToTicks(lifetimeSeconds);
    for (int i = 0; i < count && particles_.size() < capacity; ++i) {
        particles_.push_back({worldPosition, RandomVelocity(), now, now + lifetime});
    }
}

void ParticleEmitter::Update() {
    const Ticks now = GetWorld().Now();
    const float deltaSeconds = GetWorld().DeltaTime();
    std::erase_if(particles_, [now](const Particle& particle) { return now >= particle.diesAt; });
    for (Particle& particle : particles_) {
        // A particle born during this frame waits for the next one, so a burst looks the same
        // whether it was emitted before or after this emitter's turn in the frame.
        if (particle.bornAt < now) {
            particle.velocity.y -= gravity * deltaSeconds;
            particle.position = particle.position + particle.velocity * deltaSeconds;
        }
    }
}

// Uniform over the sphere of directions, so a burst has no favoured side.
Vector3 ParticleEmitter::RandomVelocity() {
    const float z = RandomUnit() * 2 - 1;
    const float angle = RandomUnit() * 2 * std::numbers::pi_v<float>;
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const float magnitude = speed * (0.5f + 0.5f * RandomUnit());
    return Vector3{ring * std::cos(angle), ring * std::sin(angle), z} * magnitude;
}

float ParticleEmitter::RandomUnit() {
    return static_cast<float>(random_.Range(0, kUnitSteps + 1)) / kUnitSteps;
}

}  // namespace octo
