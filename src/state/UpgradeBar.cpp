/*
 * Draws an upgrade bar from Value and raises it by one for each successful purchase.
 * IncrementValue pays, redraws through UpgradeValue and then saves; UpgradeValue also works alone
 * when Value was set from outside. Child lookups are cached on first use, whichever of on_start
 * and UpgradeValue comes first.
 */
#include "state/UpgradeBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/world.h"
#include "state/BuyByCoin.h"
#include "state/CoinHolder.h"
#include "state/grants.h"
#include "state/widgets.h"

namespace state {

// Slot 0 holds child "1" and slot 7 child "8". The search counts as done even if children are
// missing, so ones added later are not picked up.
void UpgradeBar::find_segments() {
    for (int i = 0; i < Segments; ++i) bars_[static_cast<size_t>(i)] = transform().find(std::to_string(i + 1));
    price_ = transform().find("Price");
    buy_ = transform().find("Buy");
    found_ = true;
}

void UpgradeBar::show_price() {
    if (!price_) return;
    auto* buyer = buy_ ? buy_->get_component<BuyByCoin>() : nullptr;
    // A full bar needs no buyer to show its text. Below full, a missing "Buy" child or BuyByCoin
    // leaves the old text standing.
    if (Value >= Segments) ui::show(price_.get(), FullPrice);
    else if (buyer) ui::show(price_.get(), std::to_string(buyer->payment) + " سکه");
}

void UpgradeBar::on_start() {
    if (!found_) find_segments();
    UpgradeValue();
}

void UpgradeBar::IncrementValue() {
    // The order of the test matters: a full bar never reaches BuyResult. A full bar or a refused
    // purchase turns the button off instead.
    if (Value < Segments && CoinHolder::BuyResult(world())) ++Value;
    else ui::set_pressable(ui::button_in_children(&object()), false);
    UpgradeValue();
    save_all_on_screen(world());
}

void UpgradeBar::UpgradeValue() {
    if (!found_) find_segments();  // the stock manager may redraw before this bar starts
    int lit = std::clamp(Value, 0, Segments);  // a stored value out of range still draws
    for (int j = 0; j < Segments; ++j) {
        auto index = static_cast<size_t>(j);
        // Dividing by 7 puts the first segment at 0 and the eighth at exactly 1, the two ends of
        // the gradient.
        drawn_[index] = j < lit ? GetGradientColor(static_cast<float>(j) / 7.0f) : Grey;
        ui::set_image_color(bars_[index].get(), drawn_[index]);
    }
    show_price();
}

engine::Color UpgradeBar::GetGradientColor(float t) const {
    const size_t n = customColors.size();
    if (n == 0) return {1, 1, 1, 1};
    if (n == 1) return customColors[0];
    if (!(t >= 0)) t = 0;  // NaN too
    t = std::min(t, 1.0f);
    const float seg = 1.0f / static_cast<float>(n - 1);
    // With five colours seg is 0.25. The third segment has t = 2/7, about 0.286, so i = 1 and u is
    // about 0.14, a little past the second colour. At t = 1 the quotient is 4; the cap at n - 2 =
    // 3 keeps i + 1 inside the list and u = 1 gives the last colour.
    size_t i = std::min(static_cast<size_t>(t / seg), n - 2);
    float u = std::clamp((t - seg * static_cast<float>(i)) / seg, 0.0f, 1.0f);
    const engine::Color& a = customColors[i];
    const engine::Color& b = customColors[i + 1];
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

void UpgradeBar::describe(engine::Describe<UpgradeBar>& d) {
    d.field("Value", &UpgradeBar::Value)
        .field("customColors", &UpgradeBar::customColors)
        .op("IncrementValue", &UpgradeBar::IncrementValue)
        .op("UpgradeValue", &UpgradeBar::UpgradeValue);
}

}  // namespace state
