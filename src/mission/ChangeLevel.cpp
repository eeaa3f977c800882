/*
 * Watches a stage until enough targets are gone, then steps through the win sequence. on_start
 * takes the first count, on_frame recounts about once a second, and remaining() turns the count
 * into what is still needed. The field end holds the step and t the time it is measured from, so
 * the results, the unlocking and the scene change happen in that order.
 */
#include "mission/ChangeLevel.h"

#include <algorithm>
#include <climits>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "mission/TotalWeaponeFired.h"
#include "shared/counter_text.h"
#include "shared/targets.h"
#include "platform/parse_int.h"

namespace mission {

// "stage12" leaves "12" and gives 12.
std::optional<int> stage_number(std::string_view scene_name) {
    std::string rest(scene_name);
    for (size_t at = rest.find("stage"); at != std::string::npos; at = rest.find("stage", at)) rest.erase(at, 5);
    return platform::first_int_in(rest);
}

void ChangeLevel::on_start() {
    engine::World& w = world();
    enemy_number_ = w.find("EnemyNumber");
    life_ = w.find("Life");
    fire_buttons_ = w.find("CanvasButton");
    results_.find(w);
    controls_.find(w);

    TotalWeaponeFired::Reset(w);
    number_of_enemys = shared::count_target_bars(w);
    shared::write_counter(enemy_number_.get(), number_of_enemys);
    // With 150 targets the offset is 20, so 150 - 20 - 10 = 120 must fall and the stage is won
    // with 30 left. With 40 and no offset it is won with 10 left.
    if (number_of_enemys > 130) offsetEnemy = number_of_enemys - 130;
    k = shared::count_live_targets(w);
}

int ChangeLevel::remaining() const {
    // Widened before subtracting, so extreme field values cannot overflow int.
    return shared::saturate(static_cast<long long>(number_of_enemys) - offsetEnemy - 10);
}

void ChangeLevel::on_frame() {
    engine::World& w = world();
    if (w.dev_keys()) dev_keys();

    time += w.time().delta();
    if (time > 1) {
        time = 0;
        number_of_enemys = shared::count_target_bars(w);
        shared::write_counter(enemy_number_.get(), std::max(0, remaining()));  // the last 10 are never asked for
    }

    const float now = static_cast<float>(w.time().time());
    // claim_outcome stays last: the short circuit keeps it from claiming the win while targets are
    // still needed. If the claim fails, end stays 0 and the win sequence does not start.
    if (end == 0 && remaining() <= 0 && claim_outcome(*this, Outcome::Won)) {
        end = 1;
        t = now;
    } else if (end == 1 && now - t > 2) {
        show_win();
        t = now;
        end = 2;
    } else if (end == 2 && now - t > 2) {
        // t is not renewed here, so the 5 s below run from the moment the results appeared, about
        // 7 s after the win.
        end = 4;
    } else if (end == 4 && now - t > 5) {
        // No branch matches 5, so leave_stage is called once from here.
        end = 5;
        leave_stage(w, Next_Level);
    }
}

void ChangeLevel::show_win() {
    engine::World& w = world();
    engine::AudioSystem& audio = engine::audio(w);
    // The scene's sound player takes this over once it exists; a 2D-like shot at the listener until then.
    audio.play_clip_at_point(winSound.resolve(w), audio.listener().position, volume);
    results_.show(true);
    controls_.set_joystick(false);
    controls_.set_target_lock(false);
    set_canvas_enabled(fire_buttons_.get(), false);
    // Counted before fill, which sets it against the count k from the start of the stage.
    kk = shared::count_live_targets(w);
    results_.fill(w, k, kk, true);
    // Written with the results, so leaving early through GotoLevel_Ui keeps it.
    unlock_next_stage();
}

void ChangeLevel::unlock_next_stage() {
    std::optional<int> n = stage_number(world().scene_name());
    // A scene name without a number unlocks nothing, and INT_MAX is refused because record_win
    // adds 1.
    if (!n || *n == INT_MAX) return;
    record_win(world().store(), *n);
}

// Winning stage 7 stores "UnLocked" under "stage8".
void record_win(engine::Store& store, int stage) { store.set_string("stage" + std::to_string(stage + 1), "UnLocked"); }

void ChangeLevel::GotoLevel_Ui() { leave_stage(world(), Next_Level); }

void ChangeLevel::dev_keys() {
    const auto* input = world().service<engine::Input>();
    if (!input) return;
    // Removing the targets does not win directly; the win follows from a later recount in
    // on_frame.
    if (input->get_key("h")) {
        shared::remove_targets(world());
    }
    if (input->get_key("j")) shared::write_counter_in_children(life_.get(), 0);
}

void ChangeLevel::describe(engine::Describe<ChangeLevel>& d) {
    d.field("number_of_enemys", &ChangeLevel::number_of_enemys)
        .field("offsetEnemy", &ChangeLevel::offsetEnemy)
        .field("winSound", &ChangeLevel::winSound)
        .field("volume", &ChangeLevel::volume)
        .field("Next_Level", &ChangeLevel::Next_Level)
        .field("end", &ChangeLevel::end)
        .field("t", &ChangeLevel::t)
        .field("k", &ChangeLevel::k)
        .field("kk", &ChangeLevel::kk)
        .field("time", &ChangeLevel::time)
        .op("GotoLevel_Ui", &ChangeLevel::GotoLevel_Ui);
}

}  // namespace mission
