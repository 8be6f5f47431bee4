#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Simple particles: emitted from the object's position into a cone around its forward, moving in
/// world space under gravity, drawn as camera-facing soft dots whose colour and size change over
/// their life. It has its own seeded random numbers, so effects never shift the game's random
/// sequence.
class ParticleSystem final : public Renderer {
public:
    ParticleSystem();
    const char* TypeName() const override { return "ParticleSystem"; }

    // Emission.
    float EmissionRate() const { return emissionRate; } // particles a second while emitting
    void SetEmissionRate(float value) { emissionRate = std::max(0.0f, value); }
    bool Emitting() const { return emitting; }
    void SetEmitting(bool value) { emitting = value; }
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    /// Half angle of the emission cone in degrees (0: straight along forward; 180: all round).
    float ConeAngle() const { return coneAngle; }
    void SetConeAngle(float degrees) { coneAngle = Mathf::Clamp(degrees, 0.0f, 180.0f); }
    int MaxParticles() const { return maxParticles; }
    void SetMaxParticles(int value) { maxParticles = std::max(0, value); }
    // Each particle.
    float StartLifetime() const { return lifetime; }
    void SetStartLifetime(float seconds) { lifetime = std::max(0.01f, seconds); }
    float StartSpeed() const { return speed; }
    void SetStartSpeed(float value) { speed = value; }
    float StartSize() const { return size; }
    void SetStartSize(float value) { size = std::max(0.0f, value); }
    /// Size at the end of life as a fraction of the start size.
    float EndSizeScale() const { return endSizeScale; }
    void SetEndSizeScale(float value) { endSizeScale = std::max(0.0f, value); }
    Color StartColor() const { return startColor; }
    Color EndColor() const { return endColor; }
    /// Colour over life: from `start` at birth to `end` at death.
    void SetColorOverLifetime(Color start, Color end)
    {
        startColor = start;
        endColor = end;
    }
    /// Multiples of the world's gravity (9.81 down).
    float GravityModifier() const { return gravityModifier; }
    void SetGravityModifier(float value) { gravityModifier = value; }
    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value) { sprite = std::move(value); }
    void SetSeed(std::uint32_t seed) { random.seed(seed); }

    /// Starts emitting.
    void Play() { emitting = true; }
    /// Stops emitting; particles in flight live out their life.
    void Stop() { emitting = false; }
    /// Removes every particle now.
    void Clear();
    /// Emits `count` particles at once (bursts), emitting or not.
    void Emit(int count);
    /// Emitting, or particles still in flight.
    bool IsAlive() const { return emitting || !particles.empty(); }
    int AliveCount() const { return static_cast<int>(particles.size()); }
    /// Advances the particles by `seconds` (Update does it with the frame time).
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;
    Bounds WorldBounds() const override;
    void CollectDraws(const Camera& camera, DrawQueue& out) override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
    };
    float Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }
    void Spawn();

    float emissionRate = 10.0f;
    bool emitting = false;
    bool playOnAwake = true;
    float coneAngle = 25.0f;
    int maxParticles = 500;
    float lifetime = 1.0f;
    float speed = 3.0f;
    float size = 0.3f;
    float endSizeScale = 1.0f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0.0f;
    SpritePtr sprite;
    std::vector<Particle> particles;
    float emitDebt = 0.0f; // fractions of a particle owed from earlier frames
    std::minstd_rand random{12345u};
    MeshPtr mesh = std::make_shared<Mesh>();
};

} // namespace engine
