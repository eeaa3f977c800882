/*
 * Loads stages and pauses or resumes play. Pausing spans three things: the shared flag, the time
 * scale and the audio listener. Loading a level and hiding the menu reset all three, so a change
 * to one path usually belongs in the other.
 */
#include "state/PauseManagerOrvel.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"

namespace state {

void PauseManagerOrvel::LoadSelectedLevel() { LoadLevel(LevelToLoad); }

void PauseManagerOrvel::LoadLevel(std::string LevelName) {
    // A stage whose scene is not made yet says so, and the list stays as it is. Without
    // the message the engine logs the missing scene.
    engine::SceneObject* message = notOpenMessage.get();
    if (message && world().build_index_of(LevelName) < 0) {
        // Returning here leaves the flag, listener and time scale untouched, since no scene change
        // happens.
        message->set_active(true);
        return;
    }
    // The state below lives in the world, not in this component, so a paused stage would hand its
    // zero time scale to the next scene.
    world().load_scene(LevelName);
    engine::audio(world()).set_listener_paused(false);
    IsPaused(world()) = false;
    world().time().set_scale(1);
}

// An empty `go` still pauses; only the menu object is optional.
void PauseManagerOrvel::showPauseMenu(engine::Ref<engine::SceneObject> go) {
    IsPaused(world()) = true;
    world().time().set_scale(0);
    if (go) go->set_active(true);
}

void PauseManagerOrvel::HidePauseMenu(engine::Ref<engine::SceneObject> go) {
    engine::audio(world()).set_listener_paused(false);
    IsPaused(world()) = false;
    world().time().set_scale(1);
    if (go) go->set_active(false);
}

void PauseManagerOrvel::describe(engine::Describe<PauseManagerOrvel>& d) {
    d.field("LevelToLoad", &PauseManagerOrvel::LevelToLoad)
        .field("notOpenMessage", &PauseManagerOrvel::notOpenMessage)
        .op("LoadSelectedLevel", &PauseManagerOrvel::LoadSelectedLevel)
        .op("LoadLevel", &PauseManagerOrvel::LoadLevel)
        .op("showPauseMenu", &PauseManagerOrvel::showPauseMenu)
        .op("HidePauseMenu", &PauseManagerOrvel::HidePauseMenu);
}

}  // namespace state
