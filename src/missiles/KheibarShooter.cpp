/*
 * Lets one pressed rail fire for the whole scene: it gathers the rails, launches a copy of each
 * one's template from that rail's place, and names and tags the copies from its own template and
 * counter. Shelik wraps a stock check and a spend around each launch, while ShelikSimple uses the
 * same launch step alone.
 */
#include "missiles/KheibarShooter.h"

#include <string>
#include <vector>

#include "engine/world.h"
#include "missiles/launcher_seams.h"
#include "missiles/newHomingKheibarShekan.h"
#include "missiles/launcher_stock.h"

namespace missiles {

namespace {

// The rails of the scene in the engine's order; reused so a press allocates nothing.
std::vector<KheibarShooter*>& rails(engine::World& world) {
    // One list serves both launch methods and is refilled on each call, so the returned reference
    // holds its contents only until the next call.
    static std::vector<KheibarShooter*> all;
    all.clear();
    world.find_components(all);
    return all;
}

}  // namespace

void KheibarShooter::Shelik() {
    engine::World& w = world();
    for (KheibarShooter* rail : rails(w)) {
        const engine::SceneObject* tpl = rail->Missile.get();
        if (!tpl || tpl->name() == "Khordad") continue;
        // Read again for each rail because the previous launch may have used a unit: with 2 units
        // and 3 rails, the third finds none and is skipped.
        const std::optional<int> n = shown_stock(w, kKheibars);
        if (!n || *n <= 0) continue;  // a rail that finds no stock does nothing at all
        // Launching comes before spending, so a copy that could not be made costs nothing.
        if (!launch_from(*rail)) continue;
        if (spend(w, kKheibars, *n) == 0) mark_empty(w, kKheibars);
    }
}

void KheibarShooter::ShelikSimple() {
    for (KheibarShooter* rail : rails(world())) launch_from(*rail);
}

bool KheibarShooter::launch_from(KheibarShooter& rail) {
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(rail.Missile, rail.transform().position(), rail.transform().rotation());
    engine::SceneObject* c = copy.get();
    if (!c) return false;
    const int number = next_number(missile_ctr);
    // The pressed rail may have no template although `rail` has one; the copy then keeps the name
    // and tag it was created with.
    if (const engine::SceneObject* own = Missile.get()) {
        c->set_tag(own->tag());
        c->set_name(own->name() + std::to_string(number));
    }
    // Its target stays empty: it takes the lock.
    if (auto* homing = c->get_component<newHomingKheibarShekan>()) homing->set_enabled(true);
    return true;
}

void KheibarShooter::describe(engine::Describe<KheibarShooter>& d) {
    d.field("Missile", &KheibarShooter::Missile)
        .field("missile_ctr", &KheibarShooter::missile_ctr)
        .op("Shelik", &KheibarShooter::Shelik)
        .op("ShelikSimple", &KheibarShooter::ShelikSimple);
}

}  // namespace missiles
