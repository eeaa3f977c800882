/*
 * Registers the drawing component types under their names, and installs a world's render system
 * along with the asset and quality services.
 */
#include <memory>

#include "engine/registry.h"
#include "engine/render/scene/rendering.h"

namespace engine {

void register_engine_rendering() {
    Registry& r = registry();
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<RenderSettings>("RenderSettings");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<LineRenderer>("LineRenderer");
    r.add<TrailRenderer>("TrailRenderer");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<Sea>("Sea");
}

RenderSystem& install_rendering(World& world) {
    render_assets(world);
    quality_settings(world);
    // A repeated call returns here, so the same system is not added to the world twice.
    if (RenderSystem* existing = world.service<RenderSystem>()) return *existing;
    RenderSystem& system = world.set_service(std::make_unique<RenderSystem>());
    world.add_system(&system);
    return system;
}

}  // namespace engine
