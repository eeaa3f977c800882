#pragma once
// A stage countdown that fails the stage when it runs out, or a count-up clock.
#include "engine/describe.h"
#include "engine/ui/graphics.h"
#include "mission/results.h"
#include "mission/stage.h"

namespace mission {

class TimerDownCounter : public engine::Component {
public:
    engine::Ref<engine::Text> timerTxt;  // the own text when not set
    bool Is_Count_UP = false;
    int MinCount = 0, MaxCount = 60;
    int StartRedNumber = 10;  // below this the numbers turn red
    engine::Color rang{1, 1, 1, 1};

    void on_start();
    static void describe(engine::Describe<TimerDownCounter>& d);

private:
    engine::Routine count_down();
    engine::Routine count_up();
    engine::Routine return_to_stage_list();
    void show(int value);
    void time_up();

    ResultsScreen results_;
    StageControls controls_;
};

}  // namespace mission
