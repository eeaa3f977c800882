/*
 * Sets up a two-point line with its own material once, then each frame anchors it near the main
 * camera and casts a ray along the view to find its far end. The ray starts at the camera itself
 * while the drawn line starts at `offset` from it, so the two meet only at the end point.
 */
#include "missiles/KheibarTargetPointer.h"

#include <memory>

#include "engine/physics/components/physics_3d_system.h"
#include "engine/render/scene/camera.h"
#include "engine/world.h"

namespace missiles {

namespace {

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
// Clears bit 2 of an all-ones mask: 1u << 2 is 4, so layer 2 alone is left out of the cast.
constexpr uint32_t kDefaultQueryLayers = ~(1u << 2);  // all but "Ignore Raycast"

}  // namespace

void KheibarTargetPointer::on_create() {
    lineRenderer = get_component<engine::LineRenderer>();
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->set_position_count(2);
    line->start_width = 0.02f;
    line->end_width = 0.1f;
    // Each component builds a fresh material, because set_colour later writes into the material
    // and would recolour whatever else shared it.
    auto material = std::make_shared<engine::render::Material>();
    material->shader = engine::render::Shader::Unlit;
    material->color = kGreen;
    line->set_material(engine::MaterialRef(std::move(material)));
}

// Needs a live lineRenderer, which on_frame has tested before it calls this. A line without a
// material is left as it is.
void KheibarTargetPointer::set_colour(engine::Color c) {
    if (engine::render::Material* m = lineRenderer->shared_material()) m->color = c;
}

void KheibarTargetPointer::on_frame() {
    engine::LineRenderer* line = lineRenderer.get();
    const engine::Camera* cam = engine::Camera::main(world());
    if (!line || !cam) return;  // nothing to aim from: the line keeps its last state
    const engine::Vec3 from = cam->transform().position();
    const engine::Vec3 forward = cam->transform().forward();
    line->set_position(0, from + offset);
    const auto hit = engine::physics(world()).raycast(from, forward, engine::Physics3DSystem::kNoLimit,
                                                      kDefaultQueryLayers);
    if (!hit) {
        // The cast has no length limit but a drawn line needs an end, so a miss puts it 1000 units
        // ahead of the camera.
        line->set_position(1, from + forward * 1000.0f);
        return;
    }
    line->set_position(1, hit->point);
    // A hit may come without an object, so that is tested before the tag; such a hit counts as
    // green.
    set_colour(hit->object && hit->object->compare_tag("Enemy") ? kRed : kGreen);
}

void KheibarTargetPointer::describe(engine::Describe<KheibarTargetPointer>& d) {
    d.field("lineRenderer", &KheibarTargetPointer::lineRenderer).field("offset", &KheibarTargetPointer::offset);
}

}  // namespace missiles
