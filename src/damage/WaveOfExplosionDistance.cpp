#include "damage/WaveOfExplosionDistance.h"

#include <algorithm>

#include "damage/ExpController.h"
#include "damage/blast_seams.h"
#include "damage/effects.h"
#include "engine/math.h"
#include "hud/VibrateSetting.h"
#include "mission/TotalWeaponeFired.h"
#include "shared/counter_text.h"
#include "platform/device.h"

namespace damage {

namespace {

std::vector<engine::Collider*>& scratch() {
    static std::vector<engine::Collider*> v;
    return v;
}

}  // namespace

int WaveOfExplosionDistance::damage_at(float d, int power) const {
    const int k = std::max(power, 0) / 10 + 1;
    const float t = engine::clamp01(distance_ratio(d, distance) * static_cast<float>(k));
    const double damage = std::max(0.0, static_cast<double>(damageByDistance) * (1.0 - t) * k);
    // Whole points, fraction dropped; the nudge keeps float fuzz (119.99998 for 120) from
    // costing a point.
    return shared::to_int_clamped(damage + 1e-3);
}

// The fired-count component on the projectile tells the weapon kind, tested in this order;
// with none, the level is kept.
void WaveOfExplosionDistance::read_power() {
    engine::Store& store = world().store();
    if (get_component<mission::KheibarCounter>()) powerOfExplosion = store.get_int("KheibarPowerBar");
    else if (get_component<mission::RocketCounter>()) powerOfExplosion = store.get_int("RocketPowerBar");
    else if (get_component<mission::KhordadCounter>()) powerOfExplosion = store.get_int("KhordadPowerBar");
    else if (get_component<mission::DroneCounter>()) powerOfExplosion = store.get_int("dronesPowerBar");
}

// A projectile's components are all there when it is made; one built piece by piece in
// code gets its counter later, so the removal reads again while the counter is still there.
void WaveOfExplosionDistance::on_create() { read_power(); }

void WaveOfExplosionDistance::on_removed(engine::RemoveReason reason) {
    if (reason == engine::RemoveReason::Gameplay) Explode();
}

void WaveOfExplosionDistance::Explode() {
    if (exploded_) return;
    exploded_ = true;
    engine::World& w = world();
    const engine::Vec3 at = transform().position();
    std::vector<engine::Collider*>& found = scratch();
    colliders_near(w, at, distance, kDefaultQueryLayers, found);
    read_power();
    // Collect the receivers first: a message may remove objects and their colliders.
    static std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> hits;
    hits.clear();
    for (engine::Collider* c : found) {
        engine::SceneObject& victim = c->object();
        hits.emplace_back(victim.ref(), damage_at(engine::distance(at, victim.transform().position()), powerOfExplosion));
    }
    found.clear();
    for (auto& [victim, amount] : hits)
        if (engine::SceneObject* v = victim.get()) w.send_message(*v, "TakeDamageByExplosionWave", amount);
    hits.clear();
    if (contains(name(), "KheibarWarHead") && hud::VibrateSetting::VibrateAllowed(w)) platform::device(w).vibrate(300);
    if (!explosionHolder) make_fire_holder();
}

void WaveOfExplosionDistance::make_fire_holder() {
    engine::SceneObject& holder = world().create("ExpHolder");
    holder.transform().set_position(transform().position());
    auto& controller = world().add<ExpController>(holder);
    controller.distance = distance;
    controller.damageByDistance = damageByDistance;
    controller.Init(fire);
    explosionHolder = holder.ref();
}

void WaveOfExplosionDistance::describe(engine::Describe<WaveOfExplosionDistance>& d) {
    d.field("fire", &WaveOfExplosionDistance::fire)
        .field("distance", &WaveOfExplosionDistance::distance)
        .field("damageByDistance", &WaveOfExplosionDistance::damageByDistance)
        .field("targetMask", &WaveOfExplosionDistance::targetMask)
        .field("explosionHolder", &WaveOfExplosionDistance::explosionHolder)
        .field("powerOfExplosion", &WaveOfExplosionDistance::powerOfExplosion)
        .op("Explode", &WaveOfExplosionDistance::Explode);
}

}  // namespace damage
