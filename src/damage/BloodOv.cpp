#include "damage/BloodOv.h"

#include "shared/counter_text.h"
#include "shared/targets.h"

namespace damage {

void BloodOv::on_create() {
    ggg = world().find("EnemyNumber");
    Life = world().find("Life");
    blood = shared::read_counter_in_children(Life.get()).value_or(blood);
}

void BloodOv::on_start() {
    results_.find(world());
    controls_.find(world());
    fire_buttons_ = world().find("CanvasButton");
}

void BloodOv::on_frame() {
    engine::World& w = world();
    // The first frame runs after every component has started, the stage set-up included.
    if (!counted_) {
        counted_ = true;
        k = shared::count_live_targets(w);
    }
    std::optional<int> life = shared::read_counter_in_children(Life.get());
    if (!life) return;  // not a number this frame: no verdict
    blood = *life;
    if (blood > 0) return;
    if (!finish) {
        if (!mission::claim_outcome(*this, mission::Outcome::LifeLost)) return;
        finish = true;
        start_routine(load_final());  // first, so the way out never depends on the screen
        fail_stage();
    }
    kk = shared::count_live_targets(w);
    results_.fill(w, k, kk, /*with_time=*/false);
}

void BloodOv::fail_stage() {
    results_.show(false);
    controls_.set_joystick(false);
    controls_.set_target_lock(false);
    mission::set_canvas_enabled(fire_buttons_.get(), false);
    kk = shared::count_live_targets(world());
    results_.fill(world(), k, kk, /*with_time=*/true);
}

engine::Routine BloodOv::load_final() {
    co_await engine::wait_seconds(8);
    mission::leave_stage(world(), "StageBuy_Final");
}

void BloodOv::describe(engine::Describe<BloodOv>& d) {
    d.field("ggg", &BloodOv::ggg)
        .field("Life", &BloodOv::Life)
        .field("blood", &BloodOv::blood)
        .field("k", &BloodOv::k)
        .field("kk", &BloodOv::kk)
        .field("finish", &BloodOv::finish);
}

}  // namespace damage
