/*
 * On start one of two routines runs, showing a value, waiting a second and stepping on. The
 * countdown also checks the stage outcome after each wait; on reaching MinCount it claims the
 * outcome, shows the failure screen and lets a separate routine leave the stage. Counting up ends
 * nothing.
 */
#include "mission/TimerDownCounter.h"

#include <climits>
#include <vector>

#include "engine/ui/canvas.h"
#include "shared/counter_text.h"
#include "platform/RtlText.h"

namespace mission {

void TimerDownCounter::on_start() {
    if (!timerTxt) timerTxt = get_component<engine::Text>();
    results_.find(world());
    controls_.find(world());
    start_routine(Is_Count_UP ? count_up() : count_down());
}

void TimerDownCounter::show(int value) {
    engine::Text* t = timerTxt.get();
    // The cast of a null text gives null, so a missing text falls through both branches.
    if (auto* rtl = dynamic_cast<platform::RtlText*>(t)) rtl->set_number(value);
    else if (t) t->text = std::to_string(value);
}

engine::Routine TimerDownCounter::count_down() {
    int value = MaxCount;
    while (value >= MinCount) {
        show(value);
        co_await engine::wait_seconds(1);
        // Under another outcome's screen the clock stands still: it neither restarts nor fails.
        const Outcome decided = stage_outcome(world());
        // TimeUp passes because this clock's own claim sets it while MinCount still has to be
        // shown. From 60 to 0, time_up runs after 60 waits and the next pass shows the 0.
        if (decided != Outcome::None && decided != Outcome::TimeUp) co_return;
        // Reached only when MinCount is INT_MIN, where the decrement would overflow.
        if (value == INT_MIN) co_return;
        --value;
        if (value == MinCount) time_up();
        if (value < StartRedNumber) {
            if (engine::Text* t = timerTxt.get()) {
                t->color = {1, 0, 0, 1};
                t->font_size = 45;
            }
        }
    }
}

void TimerDownCounter::time_up() {
    if (!claim_outcome(*this, Outcome::TimeUp)) return;
    std::vector<engine::SceneObject*> canvases;
    world().find_all_with_tag("Canvas", canvases);
    // Done before show(), which switches the results canvas on again; the other way round, a
    // results canvas tagged "Canvas" would be hidden.
    for (engine::SceneObject* c : canvases) set_canvas_enabled(c, false);
    results_.show(false);
    controls_.set_radar(false);
    controls_.set_target_lock(false);
    controls_.set_joystick(false);
    start_routine(return_to_stage_list());
}

engine::Routine TimerDownCounter::return_to_stage_list() {
    co_await engine::wait_seconds(2);
    leave_stage(world(), "stages_UI");
}

engine::Routine TimerDownCounter::count_up() {
    for (int value = MinCount; value <= MaxCount; ++value) {
        show(value);
        co_await engine::wait_seconds(1);
        // Leaves before the loop's increment, which would overflow when MaxCount is INT_MAX.
        if (value == INT_MAX) co_return;
    }
}

void TimerDownCounter::describe(engine::Describe<TimerDownCounter>& d) {
    d.field("timerTxt", &TimerDownCounter::timerTxt)
        .field("Is_Count_UP", &TimerDownCounter::Is_Count_UP)
        .field("MinCount", &TimerDownCounter::MinCount)
        .field("MaxCount", &TimerDownCounter::MaxCount)
        .field("StartRedNumber", &TimerDownCounter::StartRedNumber)
        .field("rang", &TimerDownCounter::rang);
}

}  // namespace mission
