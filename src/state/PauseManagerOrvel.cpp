#include "state/PauseManagerOrvel.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"

namespace state {

bool PauseManagerOrvel::IsPaused = false;

void PauseManagerOrvel::LoadSelectedLevel() { LoadLevel(LevelToLoad); }

void PauseManagerOrvel::LoadLevel(std::string LevelName) {
    // A stage not in the build yet is logged by the engine and the list stays.
    world().load_scene(LevelName);
    engine::audio(world()).set_listener_paused(false);
    IsPaused = false;
    world().time().set_scale(1);
}

void PauseManagerOrvel::showPauseMenu(engine::Ref<engine::SceneObject> go) {
    IsPaused = true;
    world().time().set_scale(0);
    if (go) go->set_active(true);
}

void PauseManagerOrvel::HidePauseMenu(engine::Ref<engine::SceneObject> go) {
    engine::audio(world()).set_listener_paused(false);
    IsPaused = false;
    world().time().set_scale(1);
    if (go) go->set_active(false);
}

void PauseManagerOrvel::describe(engine::Describe<PauseManagerOrvel>& d) {
    d.field("LevelToLoad", &PauseManagerOrvel::LevelToLoad)
        .op("LoadSelectedLevel", &PauseManagerOrvel::LoadSelectedLevel)
        .op("LoadLevel", &PauseManagerOrvel::LoadLevel)
        .op("showPauseMenu", &PauseManagerOrvel::showPauseMenu)
        .op("HidePauseMenu", &PauseManagerOrvel::HidePauseMenu);
}

}  // namespace state
