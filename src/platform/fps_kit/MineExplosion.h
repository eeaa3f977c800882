#pragma once
// The first-person kit's mine: a character walking into its trigger, or "Detonate", blows it
// once; what is within `radius` is hurt by its layer (as a barrel's blast hurts), less with
// distance, and pushed, and the mine goes.
#include <vector>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace engine {
class Collider;
}

namespace platform {

class MineExplosion : public engine::Component {
public:
    float explosionDamage = 200;  // hit points at the centre
    float radius = 5;             // units
    float blastForce = 10;        // units/s given to bodies at the centre
    engine::Ref<engine::SceneObject> explosionEffect;  // template, removed after `effectLifeTime`
    float effectLifeTime = 4;     // seconds
    engine::ClipRef explosionSound;
    bool detonated = false;

    void on_trigger_enter(engine::Collider& other);
    void Detonate();

    static void describe(engine::Describe<MineExplosion>& d);

private:
    std::vector<engine::Collider*> found_;
};

}  // namespace platform
