#include "missiles/MissileMaker.h"

#include <string>

#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/world.h"
#include "missiles/launcher_seams.h"
#include "missiles/newHomingKheibarShekan.h"

namespace missiles {

void MissileMaker::on_frame() {
    engine::World& w = world();
    ti += w.time().delta();
    const engine::Input* in = w.service<engine::Input>();
    // The space key (a test key) ignores both the interval and the count limit.
    const bool forced = w.dev_keys() && in && in->get_key_down("space");
    if (forced || (ti >= MissileBuildTime && missile_ctr < NumberOfMissile)) make();
}

void MissileMaker::make() {
    engine::World& w = world();
    ti = 0;
    engine::SceneObject* tpl = Missile.get();
    if (!tpl) return;
    const engine::Quat up = engine::angle_axis(-90.0f, {1, 0, 0});  // forward axis straight up
    const engine::Quat rotation = engine::angle_axis(w.random().range(0.0f, 360.0f), {0, 1, 0}) * up;
    engine::Ref<engine::SceneObject> copy =
        w.instantiate(Missile, transform().position() + engine::Vec3(0, 5, 0), rotation);
    engine::SceneObject* c = copy.get();
    if (!c) return;
    c->set_tag(tpl->tag());
    c->set_name(tpl->name() + std::to_string(next_number(missile_ctr)));
    // The copy flies, not the template: a template switched on after its first copy would
    // leave that copy standing on the pad.
    if (auto* homing = c->get_component<newHomingKheibarShekan>()) {
        homing->set_enabled(true);
        light_smoke(*c);
    }
}

void MissileMaker::describe(engine::Describe<MissileMaker>& d) {
    d.field("NumberOfMissile", &MissileMaker::NumberOfMissile)
        .field("MissileBuildTime", &MissileMaker::MissileBuildTime)
        .field("Missile", &MissileMaker::Missile)
        .field("missile_ctr", &MissileMaker::missile_ctr)
        .field("ti", &MissileMaker::ti);
}

}  // namespace missiles
