#pragma once
// The success watcher of a stage: counts the targets (the LifeBars), shows the results
// 2 s after the last needed one falls, unlocks the next stage and loads Next_Level 5 s later.
#include <optional>
#include <string>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "mission/results.h"
#include "mission/stage.h"

namespace mission {

class ChangeLevel : public engine::Component {
public:
    int number_of_enemys = 0;
    int offsetEnemy = 0;
    engine::ClipRef winSound;
    float volume = 1;
    std::string Next_Level;
    int end = 0;
    float t = 0;         // game time (s) the current results step began
    int k = 0, kk = 0;   // targets at the start of the stage, targets now
    float time = 0;

    void on_start();
    void on_frame();
    void GotoLevel_Ui();

    static void describe(engine::Describe<ChangeLevel>& d);

private:
    int remaining() const;
    void show_win();
    void unlock_next_stage();
    void dev_keys();

    engine::Ref<engine::SceneObject> enemy_number_, life_, fire_buttons_;
    ResultsScreen results_;
    StageControls controls_;
};

// The stage number of a scene name: the digits left once "stage" is taken out.
std::optional<int> stage_number(std::string_view scene_name);

// What a won stage leaves in the store, as its results screen writes it: the next stage open.
void record_win(engine::Store& store, int stage);

}  // namespace mission
