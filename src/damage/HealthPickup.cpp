/*
 * Heals the player when the item is used. The player is either set in the scene or found through
 * the camera rig, and PickUpItem then looks for its hit points. Whether these are below their
 * maximum decides between healing with one sound and refusing with another.
 */
#include "damage/HealthPickup.h"

#include "damage/effects.h"
#include "engine/render/scene/camera.h"
#include "engine/world.h"
#include "infantry/CameraKick.h"
#include "platform/fps_kit/PlayerHitPoints.h"

namespace damage {

namespace {

// The player of the camera rig: CameraKick on the main camera's object or on its parent.
engine::SceneObject* rig_player(engine::World& world) {
    engine::Camera* cam = engine::Camera::main(world);
    if (!cam) return nullptr;
    auto* kick = cam->object().get_component<infantry::CameraKick>();
    // The main camera's own object is tried first, its parent only if that has no CameraKick.
    if (!kick)
        if (engine::SceneObject* parent = cam->transform().parent()) kick = parent->get_component<infantry::CameraKick>();
    return kick ? kick->playerObj.get() : nullptr;
}

}  // namespace

void HealthPickup::on_create() {
    myTransform = &object();
    if (!playerObj) playerObj = rig_player(world());
}

void HealthPickup::PickUpItem() {
    if (!playerObj) playerObj = rig_player(world());  // the rig may come after the item
    engine::SceneObject* player = playerObj.get();
    auto* hp = player ? player->get_component_in_children<platform::PlayerHitPoints>(true) : nullptr;
    // Without a player or hit points the item does nothing and stays usable.
    if (!hp) return;
    const engine::Vec3 here = transform().position();
    // At full health the item is not spent: only fullSound plays. At 90 of 100, HealPlayer gets
    // the whole healthToAdd.
    if (hp->hitPoints < hp->maxHitPoints) {
        hp->HealPlayer(healthToAdd);
        // Played at a point in the world, not from the item, which may be removed on the next
        // line.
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
