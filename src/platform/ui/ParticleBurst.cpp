/*
 * Keeps a list of moving particles: Play adds to it, OnUpdate ages and moves them, and those past
 * their lifetime are erased. An empty list means the burst is over.
 */
#include "platform/ui/ParticleBurst.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<ParticleBurst>("ParticleBurst");

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f.Field("count", &ParticleBurst::count);
    f.Field("lifetime", &ParticleBurst::lifetime);
    f.Field("speed", &ParticleBurst::speed);
    f.Field("unscaledTime", &ParticleBurst::unscaledTime);
    f.Field("sprite", &ParticleBurst::sprite);
}

void ParticleBurst::Play() {
    if (lifetime <= 0.0f) return;
    Random& rng = engine().Rng();
    // Particles are appended, so a second Play overlaps the first. The random vector is at most
    // one long, which makes `speed` the upper limit.
    for (int i = 0; i < count; ++i) _particles.push_back({glm::vec2(0.0f), rng.InsideUnitCircle() * speed, 0.0f});
}

void ParticleBurst::OnUpdate() {
    if (_particles.empty()) return;
    const FrameClock& clock = engine().Time();
    const float dt = unscaledTime ? clock.unscaledDelta : clock.deltaTime;
    for (Particle& p : _particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // The same tolerance as timed waits: 40 frames of 1/40 s make one second.
    std::erase_if(_particles, [this](const Particle& p) { return p.age + 1e-5f >= lifetime; });
}

}  // namespace platform
