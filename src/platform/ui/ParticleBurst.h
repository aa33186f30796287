#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace platform {

// A burst of small pictures drawn inside the screen overlay (a sparkle where money was earned).
// Each Play throws `count` particles out from the element's pivot in random directions, at up
// to `speed` pixels a second; each lives `lifetime` seconds (game time, or unscaled). The burst
// plays while any particle lives. Stop, or the element being disabled, clears them all.
class ParticleBurst : public Component {
public:
    struct Particle {
        glm::vec2 position{0.0f};  // local to the element, pixels
        glm::vec2 velocity{0.0f};
        float age = 0.0f;
    };

    int count = 12;
    float lifetime = 1.0f;
    float speed = 300.0f;
    bool unscaledTime = false;
    Sprite* sprite = nullptr;

    static void Describe(Fields<ParticleBurst>& f);

    void Play();
    void Stop() { _particles.clear(); }
    bool IsPlaying() const { return !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    void OnUpdate() override;
    void OnDisable() override { Stop(); }

private:
    std::vector<Particle> _particles;
};

}  // namespace platform
