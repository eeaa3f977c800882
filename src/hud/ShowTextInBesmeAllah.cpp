/*
 * Filters trigger entries by tag and enables only the title's mesh renderer; without that object
 * or its renderer, nothing happens.
 */
#include "hud/ShowTextInBesmeAllah.h"

#include "engine/render/scene/mesh_renderer.h"
#include "engine/world.h"

namespace hud {

void ShowTextInBesmeAllah::on_trigger_enter(engine::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag != "PlaneBesmeAllah" && tag != "MainCamera") return;
    engine::SceneObject* title = world().find("TextGroupBazi");
    if (auto* mesh = title ? title->get_component<engine::MeshRenderer>() : nullptr) mesh->set_enabled(true);
}

}  // namespace hud
