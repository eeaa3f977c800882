#pragma once
// On "Btn_startLevel": loads the chosen stage. Also the shared pause flag and the pause
// menu helpers of the stages; leaving through it always runs the next scene un-paused.
#include <string>

#include "engine/describe.h"
#include "engine/world.h"
#include "shared/pause.h"

namespace state {

class PauseManagerOrvel : public engine::Component {
public:
    // Read by the joystick and the target health bars, which draw nothing while it is set.
    static bool& IsPaused(engine::World& world) { return shared::is_paused(world); }

    std::string LevelToLoad;
    // Shown instead of loading when the build has no scene of that name (a stage not made yet).
    engine::Ref<engine::SceneObject> notOpenMessage;

    void LoadSelectedLevel();
    void LoadLevel(std::string LevelName);
    // Pause: the flag, time scale 0 and the menu object on (the listener is left as is).
    void showPauseMenu(engine::Ref<engine::SceneObject> go);
    // Resume: listener un-paused, flag clear, time scale 1, the menu object off.
    void HidePauseMenu(engine::Ref<engine::SceneObject> go);

    static void describe(engine::Describe<PauseManagerOrvel>& d);
};

}  // namespace state
