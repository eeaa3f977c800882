/*
 * Fires a salvo from the scene's rails for a single unit of stock. A press reads the stock, takes
 * the radar's current lock once, hands that same target to the copies it makes, and spends the
 * unit if at least one was made. The radar object is looked up only at creation, so its reference
 * is tested on each press.
 */
#include "missiles/KhordadBottonHandler.h"

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"
#include "missiles/TargetLock.h"
#include "missiles/khordadShooter.h"
#include "missiles/launcher_seams.h"
#include "missiles/launcher_stock.h"
#include "missiles/newHomin.h"

namespace missiles {

void KhordadBottonHandler::on_create() { RadarShower = world().find("RadarShower"); }

void KhordadBottonHandler::Shelik() {
    engine::World& w = world();
    const std::optional<int> n = shown_stock(w, kKhordads);
    if (!n) return;
    if (*n <= 0) return mark_empty(w, kKhordads);

    // Stays empty when the radar object or its TargetLock is missing; the missiles are launched
    // all the same.
    engine::Ref<engine::SceneObject> lock;
    if (engine::SceneObject* radar = RadarShower.get())
        if (auto* tl = radar->get_component<TargetLock>()) lock = tl->target_to_be_destroyed;

    // Static so that its memory is reused between presses, and cleared first so that rails from an
    // earlier press do not stay in it.
    static std::vector<khordadShooter*> rails;
    rails.clear();
    w.find_components(rails);
    bool launched = false;
    for (khordadShooter* rail : rails) {
        engine::SceneObject* tpl = rail->Missile.get();
        if (!tpl) continue;
        engine::Ref<engine::SceneObject> copy =
            w.instantiate(rail->Missile, rail->transform().position(), engine::look(rail->transform().forward()));
        engine::SceneObject* c = copy.get();
        if (!c) continue;
        c->set_tag(tpl->tag());
        // The counter is the handler's own, so the rails of a salvo draw from one number sequence.
        c->set_name(tpl->name() + std::to_string(next_number(missile_ctr)));
        // With no lock the copy's target is left as it was created, not overwritten with an empty
        // reference.
        if (auto* homing = c->get_component<newHomin>(); homing && lock) homing->target = lock;
        launched = true;
    }
    // One unit a press, and only when a missile left.
    if (launched && spend(w, kKhordads, *n) == 0) mark_empty(w, kKhordads);
}

void KhordadBottonHandler::describe(engine::Describe<KhordadBottonHandler>& d) {
    d.field("RadarShower", &KhordadBottonHandler::RadarShower)
        .field("missile_ctr", &KhordadBottonHandler::missile_ctr)
        .op("Shelik", &KhordadBottonHandler::Shelik);
}

}  // namespace missiles
