/*
 * Each frame PercentCalculate copies the counts of two ScoreCalculate components, found by name at
 * start unless already set, and turns them into a percentage. The gui pass then writes the plain
 * counts and the rounded percentage to each component's own object.
 */
#include "mission/ScoreCalculate.h"

#include <climits>
#include <cmath>

#include "engine/world.h"
#include "shared/counter_text.h"

namespace mission {

void ScoreCalculate::add_one() {
    // Tested before the increment, because overflowing a signed int is undefined; a full counter
    // stays at INT_MAX.
    if (number_of_bullet < INT_MAX) ++number_of_bullet;
}

void ScoreCalculate::on_gui(engine::Gui&) { shared::write_counter(&object(), number_of_bullet); }

void PercentCalculate::on_start() {
    if (!goTotal) goTotal = world().find("ScoreText");
    if (!goOk) goOk = world().find("ScoreOK");
}

void PercentCalculate::on_frame() {
    auto* total = goTotal ? goTotal->get_component<ScoreCalculate>() : nullptr;
    auto* ok = goOk ? goOk->get_component<ScoreCalculate>() : nullptr;
    if (!total || !ok) return;
    a = static_cast<float>(total->number_of_bullet);
    b = static_cast<float>(ok->number_of_bullet);
    // 1 hit of 8 gives 12.5, shown as 12, and 3 of 8 gives 37.5, shown as 38. A total of 0 gives 0
    // instead of a division by zero.
    percent = a > 0 ? b * 100 / a : 0;
}

void PercentCalculate::on_gui(engine::Gui&) {
    // Halves to the even number, as the default rounding mode does.
    shared::write_counter(&object(), shared::to_int_clamped(std::nearbyint(static_cast<double>(percent))));
}

void PercentCalculate::describe(engine::Describe<PercentCalculate>& d) {
    d.field("goTotal", &PercentCalculate::goTotal)
        .field("goOk", &PercentCalculate::goOk)
        .field("a", &PercentCalculate::a)
        .field("b", &PercentCalculate::b)
        .field("percent", &PercentCalculate::percent);
}

}  // namespace mission
