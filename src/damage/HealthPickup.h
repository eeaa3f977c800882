#pragma once
// A health item of the first-person stages: the kit calls PickUpItem when the player uses it.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/ui/graphics.h"

namespace damage {

class HealthPickup : public engine::Component {
public:
    engine::Ref<engine::SceneObject> playerObj;
    engine::Ref<engine::SceneObject> myTransform;  // its own object
    float healthToAdd = 25;
    bool removeOnUse = true;
    engine::ClipRef pickupSound, fullSound;
    engine::Sprite healthPickupReticle;  // for the kit's crosshair

    void on_create();
    void PickUpItem();

    static void describe(engine::Describe<HealthPickup>& d);
};

}  // namespace damage
