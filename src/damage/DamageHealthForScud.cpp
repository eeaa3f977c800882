/*
 * Handles one contact from start to end: smoke, camera shake and soldier blast depend on the
 * projectile alone, then the object hit decides damage and effect, and the projectile is removed.
 * An "Enemy" tag is tested before the surface, so such an object is damaged and never classed as
 * ground or sea.
 */
#include "damage/DamageHealthForScud.h"

#include "damage/effects.h"
#include "damage/engine_seams.h"
#include "engine/world.h"

namespace damage {

void DamageHealthForScud::contact(engine::SceneObject& other, engine::Vec3 point) {
    engine::World& w = world();
    engine::SceneObject& own = object();
    // Bombs skip the search for smoke; for the rest, the first child named "smoke" is released and
    // the search stops.
    if (!contains(own.name(), "Bomb")) {
        for (engine::SceneObject* child : own.transform().children())
            if (child->name() == "smoke") {
                release_smoke(*child, 10);
                break;
            }
    }
    if (contains(own.name(), "KheibarWarHead")) start_camera_shake(w, 1.5f, 5);
    if (own.compare_tag("ScudTag") || own.compare_tag("Missile")) soldier_blast(own, 100);

    const engine::Vec3 here = transform().position();
    if (other.compare_tag("Enemy")) {
        hurt(other, own.tag());
        effect = spawn(w, scud_on_others, here, facing_up(), 8);
        go = &other;
    } else {
        switch (surface_of(other)) {
            case Surface::Terrain: effect = spawn(w, scud_on_terrain, here, facing_up(), 8); break;
            case Surface::Sea: {
                // The sea effect keeps its template's own rotation, with a fixed one if the
                // template is unset, and appears at the contact point.
                const engine::Quat stored =
                    scud_on_sea ? scud_on_sea->transform().rotation() : engine::Quat(1, 0, 0, 0);
                effect = spawn(w, scud_on_sea, point, stored, 5);
                break;
            }
            case Surface::Player: effect = spawn(w, scud_on_player, here, facing_up(), 5); break;
            case Surface::Other:
                effect = spawn(w, scud_on_others, here, facing_up(), 6);
                go = &other;
                break;
        }
    }
    // Comes last because the steps above still read the projectile's name, tag, children and
    // position.
    w.remove(own);
}

void DamageHealthForScud::describe(engine::Describe<DamageHealthForScud>& d) {
    d.field("scud_on_terrain", &DamageHealthForScud::scud_on_terrain)
        .field("scud_on_sea", &DamageHealthForScud::scud_on_sea)
        .field("scud_on_player", &DamageHealthForScud::scud_on_player)
        .field("scud_on_others", &DamageHealthForScud::scud_on_others);
    describe_shared(d);
}

}  // namespace damage
