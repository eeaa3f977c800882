/*
 * Draws its random factors once at creation, then hands start a function that scales them by the
 * mass it is given.
 */
#include "damage/ShockOnExplosionSangar.h"

#include "engine/world.h"

namespace damage {

void ShockOnExplosionSangar::on_create() {
    engine::Random& rnd = world().random();
    const float a = static_cast<float>(rnd.range(-1, 1));  // -1 or 0
    const float r1 = rnd.value(), r2 = rnd.value();
    start([&](float m) { return engine::Vec3(a * 1300 * m, r1 * 1010 * m, r2 * 1010 * m); });
}

}  // namespace damage
