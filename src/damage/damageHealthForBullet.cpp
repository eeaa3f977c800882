#include "damage/damageHealthForBullet.h"

#include "damage/effects.h"
#include "engine/world.h"

namespace damage {

void damageHealthForBullet::contact(engine::SceneObject& other) {
    engine::World& w = world();
    w.remove(object());
    if (other.compare_tag("Enemy")) return;
    const engine::Ref<engine::SceneObject>* tpl = &bullet_on_others;
    if (other.name() == "Terrain") tpl = &bullet_on_terrain;
    else if (other.name() == "sea") tpl = &bullet_on_sea;
    else if (other.name() == "ShooterTankPowerFire") tpl = &bullet_on_player;
    else go = &other;
    effect = spawn(w, *tpl, transform().position(), transform().rotation(), 3);
}

void damageHealthForBullet::describe(engine::Describe<damageHealthForBullet>& d) {
    d.field("bullet_on_terrain", &damageHealthForBullet::bullet_on_terrain)
        .field("bullet_on_sea", &damageHealthForBullet::bullet_on_sea)
        .field("bullet_on_player", &damageHealthForBullet::bullet_on_player)
        .field("bullet_on_others", &damageHealthForBullet::bullet_on_others)
        .field("j", &damageHealthForBullet::j)
        .field("effect", &damageHealthForBullet::effect)
        .field("shooterCamObject", &damageHealthForBullet::shooterCamObject)
        .field("startt", &damageHealthForBullet::startt)
        .field("go", &damageHealthForBullet::go);
}

}  // namespace damage
