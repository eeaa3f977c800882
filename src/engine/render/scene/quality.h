#pragma once
// The world's graphics quality level, 0 (lowest) to 5 (highest). What each level
// changes (resolution scale, sun shadows, particle budget) is render::quality_settings;
// collect_scene hands the level to the renderer and keeps particles within the budget.
#include <array>
#include <string_view>

#include "engine/render/render_frame.h"

namespace engine {

class World;

class QualitySettings {
public:
    static constexpr int kLevels = 6;
    static constexpr std::array<std::string_view, kLevels> kNames = {"Very Low", "Low",       "Medium",
                                                                     "High",     "Very High", "Ultra"};

    int level() const { return level_; }
    // Clamped to 0..5. Every change applies at once (the next collected frame), so the
    // flag of engines that defer expensive changes is accepted and changes nothing.
    void set_level(int level, bool apply_expensive_changes = true);
    void increase_level() { set_level(level_ + 1); }
    void decrease_level() { set_level(level_ - 1); }

    // The level names, lowest first, as the settings screens show them.
    static const std::array<std::string_view, kLevels>& names() { return kNames; }
    std::string_view name() const { return kNames[static_cast<size_t>(level_)]; }

    render::QualitySettings settings() const { return render::quality_settings(level_); }
    uint32_t particle_budget() const { return settings().particle_budget; }

private:
    int level_ = kLevels - 1;
};

// The world's quality settings, installed (at the highest level) on first use.
QualitySettings& quality_settings(World& world);

}  // namespace engine
