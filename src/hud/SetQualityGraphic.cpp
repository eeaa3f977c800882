/*
 * Looks up the stored quality string in kQualityRows and gives the engine that row's level; a
 * stored "Ali", for instance, ends at level 4.
 */
#include "hud/SetQualityGraphic.h"

#include "engine/render/scene/quality.h"
#include "engine/world.h"
#include "hud/quality_levels.h"

namespace hud {

void SetQualityGraphic::on_start() {
    engine::QualitySettings& quality = engine::quality_settings(world());
    quality.set_level(0, true);
    if (const std::optional<size_t> row = quality_row(world().store().get_string(kQualityKey)))
        quality.set_level(kQualityRows[*row].level, true);
}

}  // namespace hud
