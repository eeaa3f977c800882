/*
 * Keeps the engine's quality level, the stored choice and six toggles with their labels in step. A
 * row index from 0 to 5 ties them together: it selects both the toggle object and the entry of
 * kQualityRows. At start the stored text is turned into a row and goes through choose, the same
 * path the toggle handlers take, so a restored level and a picked one are applied alike.
 */
#include "hud/GraphicSetting.h"

#include "engine/render/scene/quality.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"
#include "hud/quality_levels.h"

namespace hud {

namespace {
constexpr engine::Color kChosen{0, 1, 0, 1};
constexpr engine::Color kOther{1, 1, 1, 1};

// A null object gives a null result, so callers need one test for both a missing object and a
// missing component.
engine::Toggle* toggle_of(engine::SceneObject* o) { return o ? o->get_component<engine::Toggle>() : nullptr; }
engine::Text* label_of(engine::SceneObject* o) {
    return o ? o->get_component_in_children<engine::Text>(true) : nullptr;
}
}  // namespace

// Changing this order alone would make a toggle apply another level: index 1 must be GAli here and
// its level in kQualityRows.
std::array<engine::SceneObject*, 6> GraphicSetting::toggles() const {
    return {GVerybala.get(), GAli.get(), GBala.get(), Gmotavaset.get(), GPaeen.get(), GVeryPaeen.get()};
}

// The stored row's toggle is ticked quietly first, so that its choice acts and the stored
// level shows green, whatever the scene left ticked.
void GraphicSetting::on_start() {
    const std::optional<size_t> row = quality_row(world().store().get_string(kQualityKey));
    // Without a row for the stored text, the scene's ticks and the engine's level stay as they
    // are.
    if (!row) return;
    if (engine::Toggle* t = toggle_of(toggles()[*row])) t->set_is_on_without_notify(true);
    choose(*row);
}

// The other toggles are set without their change events: raising them would run their
// own choices in a cascade and store a level the player did not pick.
void GraphicSetting::choose(size_t row) {
    const std::array<engine::SceneObject*, 6> all = toggles();
    engine::Toggle* chosen = toggle_of(all[row]);
    // A call for a toggle that is missing or off ends here, before the level, the store or a label
    // changes.
    if (!chosen || !chosen->is_on) return;
    engine::quality_settings(world()).set_level(kQualityRows[row].level, true);
    // on_start passes this text to quality_row, so each stored name must be one that it maps back
    // to the same row.
    world().store().set_string(kQualityKey, kQualityRows[row].stored);
    // For row 2, toggle 2 is left alone and its label turns green, while rows 0, 1, 3, 4 and 5 get
    // the quiet set and a white label.
    for (size_t i = 0; i < all.size(); ++i) {
        if (i != row)
            if (engine::Toggle* t = toggle_of(all[i])) t->set_is_on_without_notify(Checked_Tick_Ali);
        if (engine::Text* label = label_of(all[i])) label->color = i == row ? kChosen : kOther;
    }
}

void GraphicSetting::on_gui(engine::Gui& gui) { quality_buttons(gui, world()); }

void testQuality::on_gui(engine::Gui& gui) { quality_buttons(gui, world()); }

// The six ops differ only in the row they pass to choose, from 0 for Check_Graphic_Very_bala to 5
// for Check_Graphic_Very_paeen.
void GraphicSetting::describe(engine::Describe<GraphicSetting>& d) {
    d.field("GVerybala", &GraphicSetting::GVerybala)
        .field("GAli", &GraphicSetting::GAli)
        .field("GBala", &GraphicSetting::GBala)
        .field("Gmotavaset", &GraphicSetting::Gmotavaset)
        .field("GPaeen", &GraphicSetting::GPaeen)
        .field("GVeryPaeen", &GraphicSetting::GVeryPaeen)
        .field("Checked_Tick_Very_bala", &GraphicSetting::Checked_Tick_Very_bala)
        .field("Checked_Tick_Ali", &GraphicSetting::Checked_Tick_Ali)
        .field("Checked_Tick_bala", &GraphicSetting::Checked_Tick_bala)
        .field("Checked_Tick_motavaset", &GraphicSetting::Checked_Tick_motavaset)
        .field("Checked_Tick_paeen", &GraphicSetting::Checked_Tick_paeen)
        .field("Checked_Tick_Very_paeen", &GraphicSetting::Checked_Tick_Very_paeen)
        .op("Check_Graphic_Very_bala", &GraphicSetting::Check_Graphic_Very_bala)
        .op("check_graphic_Ali", &GraphicSetting::check_graphic_Ali)
        .op("check_graphic_bala", &GraphicSetting::check_graphic_bala)
        .op("check_graphic_motavaset", &GraphicSetting::check_graphic_motavaset)
        .op("check_graphic_Paeen", &GraphicSetting::check_graphic_Paeen)
        .op("Check_Graphic_Very_paeen", &GraphicSetting::Check_Graphic_Very_paeen);
}

}  // namespace hud
