#pragma once
// Hit counters of some stage screens: "ScoreOK" counts destroyed targets, "ScoreText" the
// total; PercentCalculate shows the share.
#include "engine/describe.h"

namespace engine {
class Gui;
}

namespace mission {

class ScoreCalculate : public engine::Component {
public:
    int number_of_bullet = 0;
    void add_one();  // saturating
    void on_gui(engine::Gui&);
    static void describe(engine::Describe<ScoreCalculate>& d) {
        d.field("number_of_bullet", &ScoreCalculate::number_of_bullet);
    }
};

class PercentCalculate : public engine::Component {
public:
    engine::Ref<engine::SceneObject> goTotal, goOk;  // "ScoreText" and "ScoreOK" when not set
    float a = 1, b = 1;  // rounds fired in all, rounds that hit
    float percent = 0;

    void on_start();
    void on_frame();
    void on_gui(engine::Gui&);
    static void describe(engine::Describe<PercentCalculate>& d);
};

}  // namespace mission
