/*
 * Prepares a stage when it starts: weapon settings go from this component to the weapon selector,
 * and stored stocks go to the head-up counts. Rockets and missiles are topped up in the store
 * itself, so the raised numbers outlast the stage.
 */
#include "state/GamePrameter.h"

#include "engine/world.h"
#include "missiles/ChangeWeapon.h"
#include "state/keys.h"
#include "platform/RtlText.h"
#include "state/widgets.h"

namespace state {

void GamePrameter::configure_ChangeWeapon() {
    engine::SceneObject* handler = world().find("ChangeWeaponHandler");
    auto* selector = handler ? handler->get_component<missiles::ChangeWeapon>() : nullptr;
    // Without a handler or selector only the weapon settings are skipped; on_start still fills the
    // counts.
    if (!selector) return;
    selector->NumBullet = NumBullet;
    selector->BulletTogether = BulletTogether;
    selector->RocketSpeed = RocketSpeed;
}

void GamePrameter::on_start() {
    engine::World& w = world();
    engine::Store& store = w.store();
    auto show_stock = [&](std::string_view hud, std::string_view key) { ui::show(w.find(hud), store.get_int(key)); };

    configure_ChangeWeapon();
    show_stock("Bullet_number", keys::Bullets);
    // The raise comes before the display: 39 stored rockets become 50 and show as 50, while 40
    // stay as they are.
    if (store.get_int(keys::Rockets) < 40) store.set_int(keys::Rockets, 50);
    show_stock("Rocket_number", keys::Rockets);
    show_stock("drone_number", keys::drones);
    show_stock("Kheibar_number", keys::kheibarshekan);
    show_stock("Khordad_number", keys::Khordad);
    show_stock("Scud_number", keys::Missiles);
    // Life comes from this component's field and not from the store, unlike the stocks around it.
    if (platform::RtlText* life = ui::text_in_children(w.find("Life"))) life->set_number(Life);
    // The missile count was already shown above, so it is shown again after the raise: 12 stored
    // missiles first read 12, then 40.
    if (store.get_int(keys::Missiles) < 40) store.set_int(keys::Missiles, 40);
    show_stock("Scud_number", keys::Missiles);
}

void GamePrameter::describe(engine::Describe<GamePrameter>& d) {
    d.field("NumBullet", &GamePrameter::NumBullet)
        .field("BulletTogether", &GamePrameter::BulletTogether)
        .field("RocketSpeed", &GamePrameter::RocketSpeed)
        .field("Life", &GamePrameter::Life)
        .field("TotalBullet", &GamePrameter::TotalBullet)
        .field("TotalScud", &GamePrameter::TotalScud)
        .field("TotalRocket", &GamePrameter::TotalRocket)
        .field("Totaljoymissile", &GamePrameter::Totaljoymissile)
        .field("TankNumber", &GamePrameter::TankNumber)
        .field("TankSpeed", &GamePrameter::TankSpeed)
        .field("TankFireTime", &GamePrameter::TankFireTime)
        .field("HeliNumber", &GamePrameter::HeliNumber);
}

}  // namespace state
