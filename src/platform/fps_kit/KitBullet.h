#pragma once
// On the kit's bullets: every physics step the path the bullet is about to fly is traced;
// the first thing on it that is not on the shooter's layer is hurt by its layer (the player,
// soldiers, breakables, barrels and mines, loose items) and the bullet goes. The trace, not
// the contact, decides: a bullet crosses a character's capsule within one step. Anything
// else it meets (walls, the ground, buildings, a comrade of the shooter) stops it there:
// it is set on the point it struck, where its own contact (dust, a dent, its removal) follows
// within the step. So the trace is the bullet's swept collision, and its body needs none of
// its own. Unspent, it goes after `lifeTime`.
#include "engine/describe.h"

namespace platform {

class KitBullet : public engine::Component {
public:
    float damage = 25;                      // hit points
    float lifeTime = 3;                     // seconds
    int shooterLayer = -1;                  // never hurt (-1: none)
    engine::Vec3 shooterPosition{0, 0, 0};  // where it was fired from
    engine::Ref<engine::SceneObject> shooter;  // never struck (its bullet may start inside it)
    bool spent = false;                     // it has hit something

    void on_create();
    void on_physics_step();

    static void describe(engine::Describe<KitBullet>& d);
};

}  // namespace platform
