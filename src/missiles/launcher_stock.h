#pragma once
// The stock step every fire button shares: the head-up counter is the working value, the
// stored key follows it after every accepted press, and only "FullOption" = "False" spends.
#include <optional>
#include <string_view>

#include "engine/world.h"

namespace missiles {

struct Stock {
    std::string_view counter;  // head-up count object
    std::string_view key;      // stored stock key
};

inline constexpr Stock kBullets{"Bullet_number", "Bullets"};
inline constexpr Stock kRockets{"Rocket_number", "Rockets"};
inline constexpr Stock kDrones{"drone_number", "drones"};
inline constexpr Stock kScuds{"Scud_number", "Missiles"};
inline constexpr Stock kKheibars{"Kheibar_number", "kheibarshekan"};
inline constexpr Stock kKhordads{"Khordad_number", "Khordad"};

// The count shown; nothing when the counter is missing or its text is not a number.
std::optional<int> shown_stock(engine::World& world, const Stock& s);
// One accepted press with n > 0: n - 1 while "FullOption" reads "False", shown and
// stored either way. Returns the new count.
int spend(engine::World& world, const Stock& s, int n);
// The counter text in pure red (an empty stock).
void mark_empty(engine::World& world, const Stock& s);

}  // namespace missiles
