#pragma once
// On "Btn_startLevel": loads the chosen stage. The pause operations of the stages join
// this class later (PauseGame / ResumeGame and friends); IsPaused is theirs too.
#include <string>

#include "engine/describe.h"

namespace state {

class PauseManagerOrvel : public engine::Component {
public:
    static bool IsPaused;

    std::string LevelToLoad;

    void LoadSelectedLevel();
    void LoadLevel(std::string LevelName);

    static void describe(engine::Describe<PauseManagerOrvel>& d);
};

}  // namespace state
