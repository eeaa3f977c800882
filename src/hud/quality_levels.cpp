/*
 * Maps stored quality names to table rows and draws the buttons that switch the engine's level
 * directly.
 */
#include "hud/quality_levels.h"

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/scene/quality.h"

namespace hud {

// Returns an index into kQualityRows, not a level: "bala" gives row 2, whose level is 3. The match
// is exact, including case.
std::optional<size_t> quality_row(std::string_view stored) {
    for (size_t i = 0; i < kQualityRows.size(); ++i)
        if (kQualityRows[i].stored == stored) return i;
    return std::nullopt;
}

void quality_buttons(engine::Gui& gui, engine::World& world) {
    constexpr float kMargin = 10, kWidth = 150, kHeight = 34, kGap = 4;
    // Inside the safe area, where a notch cannot cover it.
    const engine::Input* input = world.service<engine::Input>();
    const engine::Vec2 corner = input ? input->safe_area().min() : engine::Vec2(0);
    const auto& names = engine::QualitySettings::names();
    for (size_t i = 0; i < names.size(); ++i) {
        // Rows are 38 pixels apart, so the second button starts 48 below the corner.
        const engine::Rect r{corner.x + kMargin, corner.y + kMargin + static_cast<float>(i) * (kHeight + kGap), kWidth,
                             kHeight};
        if (gui.button(r, names[i])) engine::quality_settings(world).set_level(static_cast<int>(i), true);
    }
}

}  // namespace hud
