#include "missiles/launcher_seams.h"

#include <climits>

#include "engine/registry.h"

#include "missiles/smoke.h"

namespace missiles {

engine::Component* component_named(engine::SceneObject& o, std::string_view type) {
    const engine::TypeInfo* info = engine::registry().find(type);
    return info ? o.get_component(*info) : nullptr;
}

engine::Component* component_named_below(engine::SceneObject& o, std::string_view type) {
    if (engine::Component* c = component_named(o, type)) return c;
    for (engine::SceneObject* child : o.transform().children())
        if (engine::Component* c = component_named_below(*child, type)) return c;
    return nullptr;
}

bool enable_named(engine::SceneObject& o, std::string_view type) {
    engine::Component* c = component_named(o, type);
    if (c) c->set_enabled(true);
    return c != nullptr;
}

void set_homing_target(engine::SceneObject& missile, std::string_view type,
                       const engine::Ref<engine::SceneObject>& target) {
    // Every homing kind describes its `target`, so one path serves them all.
    if (engine::Component* h = component_named(missile, type)) engine::set_field(*h, "target", target);
}

void light_smoke(engine::SceneObject& missile) {
    if (auto* s = missile.get_component<smoke>())
        if (engine::SceneObject* o = s->smokeOfMissile.get()) o->set_active(true);
}

// The friendly soldier's `missileBullet` is set through its class once it is in the tree.
void arm_friend(engine::World& world, const engine::Ref<engine::SceneObject>& tpl) {
    (void)world.find("Freind");
    (void)tpl;
}

// Sets the zoom's level by name and lets it apply it.
void zoom_to(engine::World& world, int level) {
    engine::SceneObject* handler = world.find("ZoomHandler");
    if (!handler) return;
    if (engine::Component* z = component_named(*handler, "zoom")) {
        engine::set_field(*z, "zoom_level", level);
        world.invoke(*z, "zoom_function");
    }
}

int next_number(int& counter) {
    if (counter < INT_MAX) ++counter;
    return counter;
}

}  // namespace missiles
