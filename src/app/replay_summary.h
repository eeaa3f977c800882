#pragma once
// What a recorded or replayed run prints at its end, for the two to be compared: each
// stage's outcome with its time and score, and hashes of the scene (positions, health,
// stock) and of the stored settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/store.h"
#include "mission/stage.h"

namespace engine {
class World;
}

namespace app {

class RunSummary {
public:
    void after_frame(const engine::World& world);  // notes a stage's outcome once decided
    void print(engine::World& world) const;

private:
    struct Decided {
        std::string scene;
        mission::Outcome outcome;
        double at;
        std::optional<int> score;
    };
    std::vector<Decided> decided_;
};

uint64_t scene_state_hash(engine::World& world);
uint64_t store_hash(const engine::Store& store);

}  // namespace app
