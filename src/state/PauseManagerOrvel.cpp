#include "state/PauseManagerOrvel.h"

#include "engine/world.h"
#include "state/sound.h"

namespace state {

bool PauseManagerOrvel::IsPaused = false;

void PauseManagerOrvel::LoadSelectedLevel() { LoadLevel(LevelToLoad); }

void PauseManagerOrvel::LoadLevel(std::string LevelName) {
    // A stage not in the build yet is logged by the engine and the list stays.
    world().load_scene(LevelName);
    sound(world()).set_listener_paused(false);
    IsPaused = false;
    world().time().set_scale(1);
}

void PauseManagerOrvel::describe(engine::Describe<PauseManagerOrvel>& d) {
    d.field("LevelToLoad", &PauseManagerOrvel::LevelToLoad)
        .op("LoadSelectedLevel", &PauseManagerOrvel::LoadSelectedLevel)
        .op("LoadLevel", &PauseManagerOrvel::LoadLevel);
}

}  // namespace state
