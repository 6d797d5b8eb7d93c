/*
 * Steps a ParticleEmitter through a small test world and checks how many particles live, where
 * they are and when they end. Settings are written to the emitter's public fields before Emit,
 * then frames are run at 60 to the second and the pool is read back. The last tests cover bursts
 * made by another component during the frame and the fraction of life a particle has spent.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/ParticleEmitter.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

float Distance(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The world is declared before the emitter because the emitter lives in it and is held by
// reference. Each test gets a new pair.
struct Particles : ::testing::Test {
    test::TestWorld t;
    ParticleEmitter& emitter = t.world.CreateObject("emitter").AddComponent<ParticleEmitter>();
};

TEST_F(Particles, ABurstStartsWhereItIsAskedForAndLivesItsLifetime) {
    emitter.lifetimeSeconds = 0.5f;
    emitter.Emit(6, {1, 2, -3});
    ASSERT_EQ(emitter.LiveCount(), 6);
    for (const Particle& particle : emitter.Particles()) {
        EXPECT_EQ(particle.position, (Vector3{1, 2, -3}));
    }
    // Half a second is 30 frames.
    t.Frames(29);
    EXPECT_EQ(emitter.LiveCount(), 6);
    t.Frames(1);
    EXPECT_EQ(emitter.LiveCount(), 0);
}

// The first burst runs from frame 0 to 30, the second from 10 to 40. At frame 30 only the second
// is left, and at 40 none.
TEST_F(Particles, BurstsOverlapAndEachEndsOnItsOwnTime) {
    emitter.lifetimeSeconds = 0.5f;
    emitter.Emit(6, {});
    t.Frames(10);
    emitter.Emit(6, {});
    EXPECT_EQ(emitter.LiveCount(), 12);
    t.Frames(20);
    EXPECT_EQ(emitter.LiveCount(), 6);
    t.Frames(10);
    EXPECT_EQ(emitter.LiveCount(), 0);
}

// The first burst takes 6 of the 8 places, so only 2 of the second 6 fit.
TEST_F(Particles, AFullPoolTakesOnlyWhatFitsAndNeverGrowsAgain) {
    emitter.maxParticles = 8;
    emitter.lifetimeSeconds = 0.1f;
    emitter.Emit(6, {});
    emitter.Emit(6, {});
    EXPECT_EQ(emitter.LiveCount(), 8);
    // Taken once the pool is full. Each round below waits out the 0.1 second lifetime and refills
    // all 8 places, and the storage must not move.
    const Particle* pool = emitter.Particles().data();
    for (int burst = 0; burst < 20; ++burst) {
        t.Seconds(0.1f);
        emitter.Emit(8, {});
        ASSERT_EQ(emitter.Particles().data(), pool);
    }
}

TEST_F(Particles, ParticlesFallUnderGravity) {
    // With no starting speed, gravity alone moves the particle, and a positive value pulls it
    // down.
    emitter.speed = 0;
    emitter.gravity = 10;
    emitter.lifetimeSeconds = 2;
    emitter.Emit(1, {0, 5, 0});
    t.Seconds(1);
    const Particle& particle = emitter.Particles()[0];
    // Stepped frame by frame the fall is a little more than the exact half g t squared.
    EXPECT_NEAR(particle.position.y, 0, 0.1f);
    // The exact fall is 5, ending at 0. Adding to the velocity before moving, 60 steps fall 10 /
    // 3600 * (60 * 61 / 2), about 5.08, which ends near -0.08.
    EXPECT_LT(particle.position.y, 0);
    EXPECT_FLOAT_EQ(particle.position.x, 0);
    EXPECT_NEAR(particle.velocity.y, -10, 1e-3f);
}

// After one second the distance equals the starting speed, so the bounds of 1 and 2 mean that
// particles start at between half and full speed. The lifetime of 2 keeps them all alive until
// they are measured.
TEST_F(Particles, WithoutGravityParticlesScatterInAllDirectionsAtUpToTheirSpeed) {
    emitter.speed = 2;
    emitter.gravity = 0;
    emitter.lifetimeSeconds = 2;
    emitter.maxParticles = 200;
    emitter.Emit(200, {});
    t.Seconds(1);
    Vector3 sum{};
    for (const Particle& particle : emitter.Particles()) {
        const float travelled = Distance(particle.position, {});
        EXPECT_GE(travelled, 1 - 1e-3f);
        EXPECT_LE(travelled, 2 + 1e-3f);
        sum = sum + particle.position;
    }
    // No favoured side: the cloud's centre stays near where it burst.
    EXPECT_LT(Distance(sum * (1.0f / 200), {}), 0.3f);
}

TEST_F(Particles, ASwitchedOffEmitterMakesNothingAndHoldsItsParticles) {
    emitter.lifetimeSeconds = 0.5f;
    emitter.Emit(3, {});
    emitter.Object().SetActive(false);
    emitter.Emit(3, {});
    EXPECT_EQ(emitter.LiveCount(), 3);
    // A copy, since a reference into the pool would compare the particle with itself.
    const Vector3 before = emitter.Particles()[0].position;
    t.Frames(5);
    EXPECT_EQ(emitter.Particles()[0].position, before);
}

// Emits on its frame turn, which comes before or after the emitter's own, as it was made.
class Burster : public Component {
public:
    // Must be set before the first frame, as Update uses it without a check.
    ParticleEmitter* emitter = nullptr;
    bool fired = false;
    void Update() override {
        if (!fired) {
            fired = true;
            emitter->Emit(4, {});
        }
    }
};

// Objects take their turns in the order they are created, so one burst comes before its emitter's
// turn and the other after. The exact comparison also needs both emitters to give matching
// particles the same starting velocity.
TEST(ParticleBursts, FlyTheSameWhetherEmittedBeforeOrAfterTheEmittersTurnInTheFrame) {
    test::TestWorld t;
    Burster& early = t.world.CreateObject("early").AddComponent<Burster>();
    ParticleEmitter& first = t.world.CreateObject("first").AddComponent<ParticleEmitter>();
    ParticleEmitter& second = t.world.CreateObject("second").AddComponent<ParticleEmitter>();
    Burster& late = t.world.CreateObject("late").AddComponent<Burster>();
    early.emitter = &first;
    late.emitter = &second;
    t.Frames(10);
    ASSERT_EQ(first.LiveCount(), 4);
    ASSERT_EQ(second.LiveCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first.Particles()[i].position, second.Particles()[i].position);
    }
}

// Half a second into a lifetime of one gives 0.5. The reference stays usable across the frames
// because the particle is still alive and nothing else is emitted.
TEST_F(Particles, TheLifeFractionRunsFromZeroToOne) {
    emitter.lifetimeSeconds = 1;
    emitter.Emit(1, {});
    const Particle& particle = emitter.Particles()[0];
    EXPECT_FLOAT_EQ(particle.LifeFraction(t.world.Now()), 0);
    t.Seconds(0.5f);
    EXPECT_FLOAT_EQ(particle.LifeFraction(t.world.Now()), 0.5f);
}

}  // namespace
}  // namespace octo
