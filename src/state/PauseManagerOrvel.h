#pragma once
// On "Btn_startLevel": loads the chosen stage. Also the shared pause flag and the pause
// menu helpers of the stages; leaving through it always runs the next scene un-paused.
#include <string>

#include "engine/describe.h"

namespace state {

class PauseManagerOrvel : public engine::Component {
public:
    static bool IsPaused;

    std::string LevelToLoad;

    void LoadSelectedLevel();
    void LoadLevel(std::string LevelName);
    // Pause: the flag, time scale 0 and the menu object on (the listener is left as is).
    void showPauseMenu(engine::Ref<engine::SceneObject> go);
    // Resume: listener un-paused, flag clear, time scale 1, the menu object off.
    void HidePauseMenu(engine::Ref<engine::SceneObject> go);

    static void describe(engine::Describe<PauseManagerOrvel>& d);
};

}  // namespace state
