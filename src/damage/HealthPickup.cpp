#include "damage/HealthPickup.h"

#include "damage/effects.h"
#include "engine/world.h"
#include "platform/fps_kit/PlayerHitPoints.h"

namespace damage {

void HealthPickup::on_create() {
    myTransform = &object();
    // Hand-over point: the player comes from CameraKick.playerObj on the main camera once the
    // first-person glue exists; until then the kit's player in the scene.
    if (!playerObj)
        if (auto* player = world().find_component<platform::PlayerHitPoints>()) playerObj = &player->object();
}

void HealthPickup::PickUpItem() {
    engine::SceneObject* player = playerObj.get();
    auto* hp = player ? player->get_component_in_children<platform::PlayerHitPoints>(true) : nullptr;
    if (!hp) return;
    const engine::Vec3 here = transform().position();
    if (hp->hitPoints < hp->maxHitPoints) {
        hp->HealPlayer(healthToAdd);
        play_at(world(), pickupSound, here, 0.75f);
        if (removeOnUse) world().remove(object());
    } else {
        play_at(world(), fullSound, here, 0.75f);
    }
}

void HealthPickup::describe(engine::Describe<HealthPickup>& d) {
    d.field("playerObj", &HealthPickup::playerObj)
        .field("myTransform", &HealthPickup::myTransform)
        .field("healthToAdd", &HealthPickup::healthToAdd)
        .field("removeOnUse", &HealthPickup::removeOnUse)
        .field("pickupSound", &HealthPickup::pickupSound)
        .field("fullSound", &HealthPickup::fullSound)
        .field("healthPickupReticle", &HealthPickup::healthPickupReticle)
        .op("PickUpItem", &HealthPickup::PickUpItem);
}

}  // namespace damage
