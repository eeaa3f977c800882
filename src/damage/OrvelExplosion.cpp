#include "damage/OrvelExplosion.h"

#include "engine/time.h"
#include "engine/world.h"

namespace damage {

void OrvelExplosion::on_create() {
    particles = get_component<engine::ParticleSystem>();
    if (engine::ParticleSystem* ps = particles.get()) duration = ps->duration;
}

// The engine's particles have one start size, which stands for the smallest size here.
void OrvelExplosion::on_frame() {
    if (!(minSize < sizeTarget)) return;
    minSize += engine::Time::physics_step * sizeTarget;
    if (engine::ParticleSystem* ps = particles.get()) ps->start_size = minSize;
}

void OrvelExplosion::describe(engine::Describe<OrvelExplosion>& d) {
    d.field("duration", &OrvelExplosion::duration)
        .field("minSize", &OrvelExplosion::minSize)
        .field("sizeTarget", &OrvelExplosion::sizeTarget);
}

}  // namespace damage
