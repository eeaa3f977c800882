/*
 * Keeps the world's graphics level in range and installs its holder on first use.
 */
#include "engine/render/scene/quality.h"

#include <algorithm>
#include <memory>

#include "engine/world.h"

namespace engine {

void QualitySettings::set_level(int level, bool /*apply_expensive_changes*/) {
    // Raising from 5 asks for 6 and stays at 5.
    level_ = std::clamp(level, 0, kLevels - 1);
}

QualitySettings& quality_settings(World& world) {
    if (QualitySettings* q = world.service<QualitySettings>()) return *q;
    return world.set_service(std::make_unique<QualitySettings>());
}

}  // namespace engine
