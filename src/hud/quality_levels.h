#pragma once
// The six graphics quality levels as the stored settings name them ("Quality"), and the
// engine's level list that the settings and test screens draw as buttons.
#include <array>
#include <optional>
#include <string_view>

namespace engine {
class Gui;
class World;
}  // namespace engine

namespace hud {

// The stored settings' key of the choice (the stored-settings table of the state folder,
// which sits above this one, spells it the same).
inline constexpr std::string_view kQualityKey = "Quality";

struct QualityRow {
    std::string_view stored;  // the value of "Quality"
    int level;                // the engine's quality level, 0..5
};
inline constexpr std::array<QualityRow, 6> kQualityRows{{{"Very_bala", 5},
                                                         {"Ali", 4},
                                                         {"bala", 3},
                                                         {"motavaset", 2},
                                                         {"Paeen", 1},
                                                         {"Very_paeen", 0}}};

// The row of a stored value; nothing for a value no row names (the empty one included).
std::optional<size_t> quality_row(std::string_view stored);

// A column of buttons at the top left of the safe area, one per engine level with its
// name; a press sets that level at once (nothing is stored).
void quality_buttons(engine::Gui& gui, engine::World& world);

}  // namespace hud
