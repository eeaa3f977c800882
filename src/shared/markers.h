#pragma once
// Holders and placeholders without behaviour of their own.
#include "engine/describe.h"

namespace shared {

// On "ScudAI": the target lock writes each new lock here.
class TargetToBeDestroyed : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    static void describe(engine::Describe<TargetToBeDestroyed>& d) { d.field("target", &TargetToBeDestroyed::target); }
};

class Shoarha : public engine::Component {};

class setting_pause : public engine::Component {
public:
    void setaaaaaa_pause_int() {}
    static void describe(engine::Describe<setting_pause>& d) {
        d.op("setaaaaaa_pause_int", &setting_pause::setaaaaaa_pause_int);
    }
};

class NewBehaviourScript : public engine::Component {};

}  // namespace shared
