/*
 * Orders a randomly picked helicopter to shoot at regular intervals. on_frame keeps the timer and
 * order does the rest: it gathers the current helicopters, picks one, chooses a target and writes
 * the order into that helicopter's fields. The helicopter's own code carries out the shot.
 */
#include "aircraft/HelicopterRandomShooter.h"

#include "engine/terrain/terrain_component.h"
#include "engine/world.h"
#include "vehicles/heliPathArray.h"

namespace aircraft {

void HelicopterRandomShooter::on_frame() {
    time += world().time().delta();
    if (time <= static_cast<float>(shootInterval)) return;
    time = 0;
    order();
}

void HelicopterRandomShooter::order() {
    // The list is rebuilt for each order, so no pointer to a helicopter is kept in use from one
    // order to the next.
    movers_.clear();
    world().find_components(movers_);
    if (movers_.empty()) return;
    ++ctr;
    const int pick = world().random().range(0, static_cast<int>(movers_.size()));
    vehicles::heliPathArray& heli = *movers_[static_cast<size_t>(pick)];
    // With shootToPlayerEvery 5, counts 1 to 4 go to the ground and the fifth goes to the player
    // and restarts the count. At 0 or less the count, which is at least 1 here when started from
    // 0, does not match and the player is not targeted.
    const bool at_player = ctr == shootToPlayerEvery;
    if (at_player) ctr = 0;
    // Two shots at once would each restore the helicopter's speed under the other.
    if (heli.shot_running()) return;
    if (at_player) {
        engine::SceneObject* player = world().find("ShooterTankPowerFire");
        if (!player) return;
        heli.target = player->ref();
        heli.errorPosition = kPlayerScatter;
    } else {
        engine::SceneObject* point = ground_point();
        if (!point) return;  // no terrain: only the player-aimed orders are given
        heli.target = point->ref();
        heli.errorPosition = 0;
    }
    // Set last, once the target and scatter are in place.
    heli.allowShoot = true;
}

// A point anywhere on the terrain's ground, gone 3 seconds later.
engine::SceneObject* HelicopterRandomShooter::ground_point() {
    engine::SceneObject* t = world().find("Terrain");
    const engine::Terrain* terrain = t ? t->get_component<engine::Terrain>() : nullptr;
    if (!terrain) return nullptr;
    engine::Random& rnd = world().random();
    const engine::Vec3 base = t->transform().position();
    // The terrain's position is its low corner: at x 100 with size 500, points fall between 100
    // and 600. The height is sampled afterwards because it depends on x and z.
    engine::Vec3 p(base.x + rnd.range(0.0f, terrain->size.x), 0, base.z + rnd.range(0.0f, terrain->size.z));
    p.y = base.y + terrain->sample_height(p);
    engine::SceneObject& point = world().create("HeliTargetPoint");
    point.transform().set_position(p);
    world().remove(point, kTargetPointLifetime);
    return &point;
}

void HelicopterRandomShooter::describe(engine::Describe<HelicopterRandomShooter>& d) {
    d.field("shootInterval", &HelicopterRandomShooter::shootInterval)
        .field("time", &HelicopterRandomShooter::time)
        .field("shootToPlayerEvery", &HelicopterRandomShooter::shootToPlayerEvery)
        .field("ctr", &HelicopterRandomShooter::ctr);
}

}  // namespace aircraft
