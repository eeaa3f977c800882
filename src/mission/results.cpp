/*
 * Keeps a tally of targets met as a service of the world, and fills and shows the results canvas.
 * ResultsScreen::find has to run first, because show, showing and fill work through the references
 * it stores. fill combines the tally with the stage's fired counts; results_showing looks the
 * canvas up afresh and needs no ResultsScreen.
 */
#include "mission/results.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/ui/canvas.h"
#include "mission/TotalWeaponeFired.h"
#include "shared/counter_text.h"
#include "mission/stage.h"

namespace mission {

namespace {

struct TargetTally {
    int met = 0;
};

// Made on first use, so whichever target reports first needs no set-up before it.
TargetTally& tally(engine::World& world) {
    if (auto* t = world.service<TargetTally>()) return *t;
    return world.set_service(std::make_unique<TargetTally>());
}

}  // namespace

void target_came_into_play(engine::World& world) {
    TargetTally& t = tally(world);
    // Widened before the addition, so a tally at INT_MAX is clamped there instead of overflowing.
    t.met = shared::saturate(static_cast<long long>(t.met) + 1);
}

void targets_unloaded(engine::World& world) { tally(world).met = 0; }

// Reads through a const world and so creates nothing; without a tally the answer is 0.
int targets_met(const engine::World& world) {
    const TargetTally* t = world.service<TargetTally>();
    return t ? t->met : 0;
}

bool results_showing(const engine::World& world) {
    const engine::SceneObject* o = world.find("Canvas_Emtiazat");
    const auto* c = o ? o->get_component<engine::Canvas>() : nullptr;
    return c && c->is_active_and_enabled();
}

void ResultsScreen::find(engine::World& world) {
    // A name the scene lacks leaves its reference empty, which the canvas, image and radar
    // switches accept and skip.
    auto at = [&](const char* name) { return engine::Ref<engine::SceneObject>(world.find(name)); };
    canvas_ = at("Canvas_Emtiazat");
    passed_ = at("Passed_Mission");
    failed_ = at("Failed_Mission");
    bullet_ = at("textBullet");
    rocket_ = at("textRocket");
    drone_ = at("textDrone");
    khordad_ = at("textKhordad");
    kheibar_ = at("textKheibar");
    time_ = at("TimeResult");
    score_ = at("Emtiaz_Result");
    shots_ = at("TedadGluleha");
    targets_ = at("TedadTajhizat");
    destroyed_ = at("TedadMonhademShodeh");
    percent_ = at("Darsad_Ok");
    timer_title_ = at("TimerTitle");
    emtiaz_ = at("Emtiaz");
    next_label_ = at("Btn_NextLevelLabel");
    radar_ = at("RadarShower");
}

void ResultsScreen::show(bool passed) const {
    set_canvas_enabled(canvas_.get(), true);
    set_image_enabled(failed_.get(), !passed);
    set_image_enabled(passed_.get(), passed);
    set_radar_enabled(radar_.get(), false);
    shared::write_text(next_label_.get(), passed ? "مرحله بعد" : "بازگشت");
}

bool ResultsScreen::showing() const {
    auto* c = canvas_ ? canvas_->get_component<engine::Canvas>() : nullptr;
    return c && c->is_active_and_enabled();
}

void ResultsScreen::fill(engine::World& world, int targets_at_start, int targets_now, bool with_time) const {
    using T = TotalWeaponeFired;
    shared::write_counter(bullet_.get(), T::BulletPresses(world));
    shared::write_counter(rocket_.get(), T::RocketsFired(world));
    shared::write_counter(drone_.get(), T::DronesFired(world));
    shared::write_counter(khordad_.get(), T::KhordadsFired(world));
    shared::write_counter(kheibar_.get(), T::KheibarsFired(world));
    // Copied from the label as text, not computed, so it is whatever "TimerTitle" reads at the
    // moment of this call.
    if (with_time) shared::write_text(time_.get(), shared::text_of(timer_title_.get()));
    shared::write_text(score_.get(), shared::text_of(emtiaz_.get()));
    const int fired = T::TotalFired(world);
    shared::write_counter(shots_.get(), fired);
    // With 5 targets at start, 8 met and 2 standing, targets is 8 and destroyed is 6; 12 shots
    // then give 6 * 100 / 12 = 50 percent.
    const int targets = std::max(targets_at_start, targets_met(world));
    shared::write_counter(targets_.get(), targets);
    // The floor of 0 covers a caller whose targets_now is higher than both other counts.
    const long long destroyed = std::max(0LL, static_cast<long long>(targets) - targets_now);
    shared::write_counter(destroyed_.get(), shared::saturate(destroyed));
    // No shots gives 0 instead of a division by zero. The division truncates, so 2 destroyed with
    // 3 shots reads 66.
    shared::write_counter(percent_.get(), fired == 0 ? 0 : shared::saturate(destroyed * 100 / fired));
}

}  // namespace mission
