/*
 * Simulates particles in world space and draws them as one mesh of quads facing the camera. Update
 * drives Simulate, which ages and moves the living, drops the expired and then spawns what the
 * emission rate owes. CollectDraws rebuilds the quads from the particle list for the camera it is
 * given.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteFactory.h"
#include "engine/time/Time.h"

namespace engine {

ParticleSystem::ParticleSystem() : sprite(SpriteFactory::SoftDot()) { SetCastShadows(false); }

void ParticleSystem::Awake()
{
    if (playOnAwake) emitting = true;
}

void ParticleSystem::Update()
{
    if (!particles.empty() || emitting) Simulate(Time::DeltaTime());
}

void ParticleSystem::Clear()
{
    particles.clear();
    emitDebt = 0.0f;
}

void ParticleSystem::Spawn()
{
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    // A direction in the cone: uniform over the cap's area around forward.
    const float cosMax = std::cos(coneAngle * Mathf::Deg2Rad);
    // Cap area grows with 1 - cos, so an even draw of the cosine spreads directions evenly. With a
    // 60 degree cone cosMax is 0.5, and a draw of 0.5 gives 0.75.
    const float cosTheta = 1.0f - Uniform() * (1.0f - cosMax);
    // The max stops rounding from putting a negative number under the root.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * Mathf::PI * Uniform();
    const Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    const Transform* t = GetTransform();
    particles.push_back({t->Position(), t->TransformDirection(local) * speed, 0.0f});
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float seconds)
{
    // Most systems rest most of the time: nothing to age and nothing to emit.
    if (seconds <= 0.0f || (particles.empty() && !emitting)) return;
    const Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : particles) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Expired particles go before emission, which frees room under maxParticles for this step's
    // new ones.
    std::erase_if(particles, [&](const Particle& p) { return p.age >= lifetime; });
    if (emitting) {
        // Carries the fraction of a particle between steps: at 10 per second and 0.016 s steps the
        // debt reaches 1.12 on the seventh, spawning one and leaving 0.12. Spawns refused at the
        // limit are still paid off, so no backlog builds up.
        emitDebt += emissionRate * seconds;
        const int due = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(due);
        Emit(due);
    }
}

Bounds ParticleSystem::WorldBounds() const
{
    Bounds b(GetTransform()->Position(), Vector3::Zero());
    for (const Particle& p : particles) b.Encapsulate(p.position);
    b.Expand(size * std::max(1.0f, endSizeScale));
    return b;
}

void ParticleSystem::CollectDraws(const Camera& camera, DrawQueue& out)
{
    if (particles.empty()) return;
    // Quads turned to this camera, built in world space.
    const Transform* view = camera.GetTransform();
    const Vector3 right = view->Right(), up = view->Up();
    mesh->Clear();
    for (const Particle& p : particles) {
        const float life = Mathf::Clamp01(p.age / lifetime);
        // With size 2, endSizeScale 0.5 and life 0.5, the scale is 0.75 and so is half.
        const float half = 0.5f * size * Mathf::LerpUnclamped(1.0f, endSizeScale, life);
        const Color c = Color::Lerp(startColor, endColor, life);
        const Vector3 r = right * half, u = up * half;
        mesh->AddQuad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, -view->Forward());
        // AddQuad appends no colours, so four go in here to keep one per vertex.
        mesh->colors.insert(mesh->colors.end(), {c, c, c, c});
    }
    // Needed after the loop because the last colours went in after AddQuad's own mark.
    mesh->MarkChanged();
    DrawItem item;
    item.mesh = mesh;
    item.surface.shader = ShaderKind::Transparent;
    item.surface.texture = sprite ? sprite->texture : nullptr;
    item.twoSided = true;
    item.model = Matrix4x4::Identity();
    item.sortPoint = WorldBounds().center;
    out.push_back(std::move(item));
}

} // namespace engine
