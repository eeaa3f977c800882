/*
 * Handles an enemy bullet's touch: the bullet goes whatever it hit, and unless that was tagged
 * "Enemy" the surface picks which effect template is spawned in its place.
 */
#include "damage/damageHealthForBullet.h"

#include "damage/effects.h"
#include "engine/world.h"

namespace damage {

void damageHealthForBullet::contact(engine::SceneObject& other) {
    engine::World& w = world();
    // Requested before the tag test so that the early return also uses up the bullet. The
    // transform is still read below, so the object must stay usable until this method ends.
    w.remove(object());
    if (other.compare_tag("Enemy")) return;
    const Surface hit = surface_of(other);
    if (hit == Surface::Other) go = &other;
    // Binds to the chosen member itself; no Ref is copied.
    const engine::Ref<engine::SceneObject>& tpl = hit == Surface::Terrain ? bullet_on_terrain
                                                  : hit == Surface::Sea   ? bullet_on_sea
                                                  : hit == Surface::Player ? bullet_on_player
                                                                           : bullet_on_others;
    effect = spawn(w, tpl, transform().position(), transform().rotation(), 3);
}

void damageHealthForBullet::describe(engine::Describe<damageHealthForBullet>& d) {
    d.field("bullet_on_terrain", &damageHealthForBullet::bullet_on_terrain)
        .field("bullet_on_sea", &damageHealthForBullet::bullet_on_sea)
        .field("bullet_on_player", &damageHealthForBullet::bullet_on_player)
        .field("bullet_on_others", &damageHealthForBullet::bullet_on_others);
    describe_shared(d);
}

}  // namespace damage
