#pragma once
// On the on-foot bullets: hitting a building dents it where it struck (when the building can
// be dented), leaves its dust there and goes; anything else it leaves to its other parts.
#include "engine/describe.h"
#include "engine/physics/components/contact.h"

namespace infantry {

class Bullet : public engine::Component {
public:
    engine::Ref<engine::SceneObject> dustEffectPrefab;   // removes itself
    engine::Ref<engine::SceneObject> debrisPiecePrefab;  // kept for the scenes; nothing reads it

    void on_contact_enter(const engine::Contact& c);
    static void describe(engine::Describe<Bullet>& d);
};

// Whether the primary button (or the first touch) is held: `Shooting`.
class ShootBullet : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Gun;       // kept for the scenes
    bool Shooting = false;
    engine::Ref<engine::SceneObject> particle;  // kept for the scenes

    void on_frame();
    static void describe(engine::Describe<ShootBullet>& d);
};

// Marks an object of the scene (a soldier's waypoint); no behaviour.
class WaypointForSoldier : public engine::Component {
public:
    static void describe(engine::Describe<WaypointForSoldier>&) {}
};

}  // namespace infantry
